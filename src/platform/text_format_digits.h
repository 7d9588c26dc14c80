#pragma once
// What the number formats share (text_format.cpp, text_format_float.cpp,
// text_format_general.cpp, text_round.cpp) and no caller sees: numbers as decimal digit
// strings, their rounding and fixed notation, the general text, and the quick rounding
// of the usual protocol values. Defined here, inline, so that each format keeps its
// calls as quick as when they were one file.

#include <QChar>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/text_format.h"

// Decisions the number formats make where the classic functions were vague or unwanted:
//  * A result that is zero after rounding never carries a minus sign: -0.001 at two
//    decimals prints "0,00", -0.0 prints "0" (the classic Format could print "-0,00";
//    an engineer reads that as a sign error, so it is not reproduced).
//  * Display rounding (Format %f %n %m %e, FormatFloat, RoundDisplay) rounds half away
//    from zero on the argument's shortest round-trip decimal form, done on the digit
//    string. FloatToStr and %g round correctly (C library) to significant digits.
//  * Very large values in fixed notation print all their digits (the shortest form
//    padded with zeros): 1e300 at "%.0f" is "1" followed by 300 zeros, never "1E300".
//  * %u and %x refuse negative integers (FormatError): the argument's original bit
//    width is not known, so no two's complement text is guessed.
//  * %n, %m and the "," flag of FormatFloat group thousands with a plain space " ".
//  * %m is %n without a currency symbol; an explicit precision is honoured.

namespace zorvan::text_format_internal {

inline constexpr int kMaxGeneralPrecision = 40;
inline const QChar kThousandsSeparator = QLatin1Char(' ');

// ---------------------------------------------------------------------------
// Decimal digits

// A finite number as decimal digits: |value| = 0.d1 d2 ... dn * 10^pointPos. The
// digits live in the object: the longest form is a general text of 40 significant
// digits, and rounding only ever shortens a form.
struct Decimal {
    static constexpr int kCapacity = 48;

    bool negative = false;
    int size = 0; // no leading or trailing zeros; 0 for zero
    long long pointPos = 0;
    char digits[kCapacity];

    bool isZero() const { return size == 0; }
    char digitAt(long long index) const { return index >= 0 && index < size ? digits[index] : '0'; }
};

inline void Normalise(Decimal& d)
{
    int lead = 0;
    while (lead < d.size && d.digits[lead] == '0')
        ++lead;
    if (lead == d.size) {
        d.size = 0;
        d.pointPos = 0;
        return;
    }
    if (lead > 0) {
        std::memmove(d.digits, d.digits + lead, static_cast<size_t>(d.size - lead));
        d.size -= lead;
        d.pointPos -= lead;
    }
    while (d.digits[d.size - 1] == '0')
        --d.size;
}

// Reads "[-]d[.ddd]e[+-]xx" as written by std::to_chars. Characters other than digits
// before the 'e' are skipped.
inline Decimal ParseScientific(const char* begin, const char* end)
{
    Decimal d;
    const char* p = begin;
    if (p < end && *p == '-') {
        d.negative = true;
        ++p;
    }
    while (p < end && *p != 'e' && *p != 'E') {
        if (*p >= '0' && *p <= '9' && d.size < Decimal::kCapacity)
            d.digits[d.size++] = *p;
        ++p;
    }
    long long exponent = 0;
    if (p < end) {
        ++p; // 'e'
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    d.pointPos = exponent + 1;
    Normalise(d);
    return d;
}

// The shortest decimal text that reads back as the same value of type F.
template <class F> Decimal ShortestDecimal(F value)
{
    char buffer[80];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return ParseScientific(buffer, result.ptr);
}

// `significant` digits of the exact binary value, rounded correctly (ties to even on
// the exact value, as the C library prints).
template <class F> Decimal SignificantDecimal(F value, int significant)
{
    char buffer[128];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significant - 1);
    return ParseScientific(buffer, result.ptr);
}

inline Decimal IntegerDecimal(long long value)
{
    Decimal d;
    d.negative = value < 0;
    const unsigned long long magnitude
        = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const auto result = std::to_chars(d.digits, d.digits + Decimal::kCapacity, magnitude);
    d.size = static_cast<int>(result.ptr - d.digits);
    d.pointPos = d.size;
    Normalise(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit string.
// Returns false when nothing had to be cut.
inline bool RoundAt(Decimal& d, long long keep)
{
    if (keep >= d.size)
        return false;
    if (keep < 0) {
        d.size = 0;
        d.pointPos = 0;
        return true;
    }
    const bool up = d.digits[keep] >= '5';
    d.size = static_cast<int>(keep);
    if (up) {
        int i = d.size - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i;
        if (i < 0) {
            // All nines: the carry makes a one in front of zeros.
            d.digits[0] = '1';
            d.size = 1;
            d.pointPos += 1;
            return true;
        }
        ++d.digits[i];
        d.size = i + 1; // the nines after it became zeros
    }
    Normalise(d);
    return true;
}

inline bool RoundToDecimals(Decimal& d, long long decimals)
{
    if (d.isZero())
        return false;
    return RoundAt(d, d.pointPos + decimals);
}

// Digits before the point, without leading zeros (empty when |value| < 1).
inline std::string IntegerDigits(const Decimal& d)
{
    if (d.pointPos <= 0)
        return {};
    const auto count = static_cast<size_t>(d.pointPos);
    std::string s(d.digits, std::min(count, static_cast<size_t>(d.size)));
    s.append(count - s.size(), '0');
    return s;
}

// Exactly `count` digits after the point (the value must already be rounded).
inline std::string FractionDigits(const Decimal& d, long long count)
{
    std::string s;
    s.reserve(static_cast<size_t>(std::max(0LL, count)));
    for (long long i = 0; i < count; ++i)
        s.push_back(d.digitAt(d.pointPos + i));
    return s;
}

// The length of the fixed notation of a rounded decimal, as WriteFixed writes it.
inline long long FixedLength(const Decimal& rounded, long long decimals, bool group)
{
    const long long intCount = std::max(rounded.pointPos, 0LL);
    const bool minus = rounded.negative && !rounded.isZero();
    const long long separators = group && intCount > 3 ? (intCount - 1) / 3 : 0;
    return (minus ? 1 : 0) + std::max(intCount, 1LL) + separators + (decimals > 0 ? decimals + 1 : 0);
}

// Fixed notation of a rounded decimal: "-1 234,50". No minus sign on zero. Writes
// FixedLength characters at `p` and returns the end.
inline char16_t* WriteFixed(char16_t* p, const Decimal& rounded, long long decimals, QChar decimalSeparator, bool group)
{
    const long long intCount = std::max(rounded.pointPos, 0LL);
    const bool minus = rounded.negative && !rounded.isZero();
    const bool separators = group && intCount > 3;
    if (minus)
        *p++ = u'-';
    if (intCount == 0)
        *p++ = u'0';
    for (long long i = 0; i < intCount; ++i) {
        if (separators && i > 0 && (intCount - i) % 3 == 0)
            *p++ = kThousandsSeparator.unicode();
        *p++ = static_cast<char16_t>(rounded.digitAt(i));
    }
    if (decimals > 0) {
        *p++ = decimalSeparator.unicode();
        for (long long i = 0; i < decimals; ++i)
            *p++ = static_cast<char16_t>(rounded.digitAt(rounded.pointPos + i));
    }
    return p;
}

// The fixed notation appended to `out` in one piece.
inline void AppendFixed(QString& out, const Decimal& rounded, long long decimals, QChar decimalSeparator, bool group)
{
    const qsizetype start = out.size();
    out.resize(start + static_cast<qsizetype>(FixedLength(rounded, decimals, group)));
    WriteFixed(reinterpret_cast<char16_t*>(out.data() + start), rounded, decimals, decimalSeparator, group);
}

inline QString FixedText(const Decimal& rounded, long long decimals, QChar decimalSeparator, bool group)
{
    QString out;
    AppendFixed(out, rounded, decimals, decimalSeparator, group);
    return out;
}

template <class F> QString NonFiniteText(F value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// ---------------------------------------------------------------------------
// General format (FloatToStr)

// The general text into `out` (room for kFloatTextCapacity characters) with the
// given separator; returns the count. Rounds correctly to `precision` significant
// digits, then drops trailing zeros.
// `precision` significant digits of a finite value, rounded correctly. A double of
// normal magnitude whose shortest decimal form has no more digits than that is this
// form: the gap between two doubles is under a quarter of the step of 15 significant
// digits, so the nearest number of 15 or fewer digits to the value is the shortest form
// itself. A whole number below 10^15 is its own digits. Both are far quicker to find
// than the correctly rounded digits.
template <class F> Decimal GeneralDecimal(F value, int precision)
{
    if constexpr (std::is_same_v<F, double>) {
        if (precision <= 15) {
            const double magnitude = std::fabs(value);
            if (magnitude < 1e15 && value == std::trunc(value)) {
                const Decimal whole = IntegerDecimal(static_cast<long long>(value));
                if (whole.size <= precision)
                    return whole;
            }
            if (magnitude >= std::numeric_limits<double>::min()) {
                const Decimal shortest = ShortestDecimal(value);
                if (shortest.size <= precision)
                    return shortest;
            }
        }
    }
    return SignificantDecimal(value, precision);
}

template <class C, class F> int GeneralChars(C* out, F value, C decimalSeparator, int precision)
{
    C* p = out;
    const auto put = [&p](const char* text) {
        while (*text)
            *p++ = static_cast<C>(*text++);
    };
    if (!std::isfinite(value)) {
        put(std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF");
        return static_cast<int>(p - out);
    }
    precision = std::clamp(precision, 1, kMaxGeneralPrecision);
    const Decimal d = GeneralDecimal(value, precision);
    if (d.isZero()) {
        *p++ = static_cast<C>('0');
        return 1;
    }

    const long long exponent = d.pointPos - 1; // value = d.ddd * 10^exponent
    const int n = d.size;
    if (d.negative)
        *p++ = static_cast<C>('-');
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            for (long long i = 0; i <= exponent; ++i)
                *p++ = static_cast<C>(d.digitAt(i));
            if (n > exponent + 1) {
                *p++ = decimalSeparator;
                for (long long i = exponent + 1; i < n; ++i)
                    *p++ = static_cast<C>(d.digits[i]);
            }
        } else {
            *p++ = static_cast<C>('0');
            *p++ = decimalSeparator;
            for (long long i = 0; i < -exponent - 1; ++i)
                *p++ = static_cast<C>('0');
            for (int i = 0; i < n; ++i)
                *p++ = static_cast<C>(d.digits[i]);
        }
    } else {
        *p++ = static_cast<C>(d.digits[0]);
        if (n > 1) {
            *p++ = decimalSeparator;
            for (int i = 1; i < n; ++i)
                *p++ = static_cast<C>(d.digits[i]);
        }
        *p++ = static_cast<C>('E');
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, exponent);
        for (const char* c = buffer; c < result.ptr; ++c)
            *p++ = static_cast<C>(*c);
    }
    return static_cast<int>(p - out);
}

template <class F> QString GeneralText(F value, QChar decimalSeparator, int precision)
{
    char16_t buffer[kFloatTextCapacity];
    const int length = GeneralChars<char16_t>(buffer, value, decimalSeparator.unicode(), precision);
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}

// ---------------------------------------------------------------------------
// Quick fixed rounding

// The decimals of fixed notation that the quick rounding below handles: 10^d is an
// exact double and the scaled value keeps whole numbers exact.
inline constexpr int kQuickMaxDecimals = 15;
inline constexpr double kQuickMaxScaled = 4e15; // below 2^52
inline constexpr double kPowersOfTen[kQuickMaxDecimals + 1]
    = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// `value` rounded half away from zero at `decimals` places, as RoundToDecimals does on
// the shortest decimal form, without writing that form: |value| * 10^decimals is off
// the exact product by half a unit in the last place at most, and the shortest form by
// as little again, so unless the scaled value lies within a tiny margin of a half the
// shortest form and the value round to the same whole number. Near a half (where the
// decimal form decides, "0,95" at one place) and outside the range it answers false
// and the digit-string rounding does the work.
// |value| * 10^decimals rounded as QuickFixedDecimal describes, or false where the
// digit-string rounding must decide.
inline bool QuickScaledRound(double value, int decimals, unsigned long long& rounded)
{
    if (decimals < 0 || decimals > kQuickMaxDecimals)
        return false;
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (!(scaled < kQuickMaxScaled)) // NaN and infinities too
        return false;
    // Below 2^52 and not negative: the conversion truncates, which is the floor (a
    // signed one, which the processor does in one step).
    const auto truncated = static_cast<long long>(scaled);
    const double fraction = scaled - static_cast<double>(truncated); // exact below 2^52
    if (std::fabs(fraction - 0.5) <= scaled * 1e-13)
        return false;
    rounded = static_cast<unsigned long long>(truncated) + (fraction > 0.5 ? 1U : 0U);
    return true;
}

inline bool QuickFixedDecimal(double value, int decimals, Decimal& d)
{
    unsigned long long rounded = 0;
    if (!QuickScaledRound(value, decimals, rounded))
        return false;
    // The digits go straight into d (a Decimal built elsewhere and copied in stalled on
    // the copy: this runs for every number of a protocol).
    d.negative = std::signbit(value);
    if (rounded == 0) {
        d.size = 0;
        d.pointPos = 0;
        return true;
    }
    const auto written = std::to_chars(d.digits, d.digits + Decimal::kCapacity, rounded);
    int size = static_cast<int>(written.ptr - d.digits);
    d.pointPos = size - decimals;
    while (d.digits[size - 1] == '0')
        --size;
    d.size = size;
    return true;
}

} // namespace zorvan::text_format_internal
