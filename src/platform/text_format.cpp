#include "platform/text_format.h"
#include "platform/text_parse.h"
#include "platform/text_rules.h"

#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Decisions this file makes where the classic functions were vague or unwanted:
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

namespace zorvan {

namespace {

// ShortestAsDouble without writing the digits, for the usual protocol values (a float
// of a few decimals between 1e-4 and 2^23): the shortest decimal form is n / 10^d for
// the fewest decimals d at which the whole number n nearest value * 10^d reads back as
// the same float, and n / 10^d is then the double nearest that form. Where the margins
// leave a doubt (near a half-way point, at a power of two or of ten) it answers
// nothing and the digits decide.
std::optional<double> QuickShortestAsDouble(float value)
{
    const double x = std::fabs(static_cast<double>(value));
    if (!(x >= 1e-4 && x < 8388608.0))
        return std::nullopt;
    // The reals that read back as this float lie between the midpoints to its
    // neighbours (a normal positive float: the neighbours are one bit pattern away).
    const auto bits = std::bit_cast<std::uint32_t>(std::fabs(value));
    const double below = (x - static_cast<double>(std::bit_cast<float>(bits - 1))) / 2;
    const double above = (static_cast<double>(std::bit_cast<float>(bits + 1)) - x) / 2;
    constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr double kMargin = 1e-7;
    for (int d = 0; d < static_cast<int>(std::size(kPowers)); ++d) {
        const double scaled = x * kPowers[d];
        // Nine digits tell every float apart; below 1e9 the product is off by far less
        // than the margin to a half.
        if (scaled >= 1e9)
            return std::nullopt;
        const auto n = static_cast<double>(static_cast<std::int64_t>(scaled + 0.5));
        if (std::fabs(std::fabs(scaled - n) - 0.5) < 1e-6)
            return std::nullopt;
        const double candidate = n / kPowers[d];
        const double off = candidate - x;
        const double limit = off < 0 ? below : above;
        if (std::fabs(std::fabs(off) - limit) <= limit * kMargin)
            return std::nullopt;
        if (std::fabs(off) < limit) {
            // Just above a power of ten a form one digit shorter may lie just below it.
            double power = 1;
            while (power * 10 <= n)
                power *= 10;
            if (off != 0 && n - power < power * 1e-5)
                return std::nullopt;
            return value < 0 ? -candidate : candidate;
        }
        if (below != above)
            return std::nullopt; // a power of two: the farther neighbour may read back
    }
    return std::nullopt;
}

} // namespace

double ShortestAsDouble(float value)
{
    if (!std::isfinite(value))
        return static_cast<double>(value);
    if (const std::optional<double> quick = QuickShortestAsDouble(value))
        return *quick;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, result);
    return result;
}

namespace {

constexpr int kMaxWidthOrPrecision = 100000;
constexpr int kMaxGeneralPrecision = 40;
const QChar kThousandsSeparator = QLatin1Char(' ');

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

void Normalise(Decimal& d)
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
Decimal ParseScientific(const char* begin, const char* end)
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

Decimal IntegerDecimal(long long value)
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
bool RoundAt(Decimal& d, long long keep)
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

bool RoundToDecimals(Decimal& d, long long decimals)
{
    if (d.isZero())
        return false;
    return RoundAt(d, d.pointPos + decimals);
}

// Digits before the point, without leading zeros (empty when |value| < 1).
std::string IntegerDigits(const Decimal& d)
{
    if (d.pointPos <= 0)
        return {};
    const auto count = static_cast<size_t>(d.pointPos);
    std::string s(d.digits, std::min(count, static_cast<size_t>(d.size)));
    s.append(count - s.size(), '0');
    return s;
}

// Exactly `count` digits after the point (the value must already be rounded).
std::string FractionDigits(const Decimal& d, long long count)
{
    std::string s;
    s.reserve(static_cast<size_t>(std::max(0LL, count)));
    for (long long i = 0; i < count; ++i)
        s.push_back(d.digitAt(d.pointPos + i));
    return s;
}

// The length of the fixed notation of a rounded decimal, as WriteFixed writes it.
long long FixedLength(const Decimal& rounded, long long decimals, bool group)
{
    const long long intCount = std::max(rounded.pointPos, 0LL);
    const bool minus = rounded.negative && !rounded.isZero();
    const long long separators = group && intCount > 3 ? (intCount - 1) / 3 : 0;
    return (minus ? 1 : 0) + std::max(intCount, 1LL) + separators + (decimals > 0 ? decimals + 1 : 0);
}

// Fixed notation of a rounded decimal: "-1 234,50". No minus sign on zero. Writes
// FixedLength characters at `p` and returns the end.
char16_t* WriteFixed(char16_t* p, const Decimal& rounded, long long decimals, QChar decimalSeparator, bool group)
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
void AppendFixed(QString& out, const Decimal& rounded, long long decimals, QChar decimalSeparator, bool group)
{
    const qsizetype start = out.size();
    out.resize(start + static_cast<qsizetype>(FixedLength(rounded, decimals, group)));
    WriteFixed(reinterpret_cast<char16_t*>(out.data() + start), rounded, decimals, decimalSeparator, group);
}

QString FixedText(const Decimal& rounded, long long decimals, QChar decimalSeparator, bool group)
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
// Format

[[noreturn]] void Fail(const QString& pattern, const QString& what)
{
    throw FormatError(QStringLiteral("Format(\"%1\"): %2").arg(pattern, what).toStdString());
}

const char* KindName(const FormatArg::Value& value)
{
    switch (value.index()) {
    case 0: return "an integer";
    case 1: return "a double";
    case 2: return "a long double";
    default: return "a text";
    }
}

// Reads decimal digits at `i`; no value when there are none.
std::optional<int> ReadNumber(const QString& pattern, qsizetype& i)
{
    long long number = 0;
    const qsizetype start = i;
    while (i < pattern.size() && pattern[i] >= QLatin1Char('0') && pattern[i] <= QLatin1Char('9')) {
        number = number * 10 + (pattern[i].unicode() - '0');
        if (number > kMaxWidthOrPrecision)
            Fail(pattern,
                QStringLiteral("number at position %1 is too large (at most %2)")
                    .arg(start + 1)
                    .arg(kMaxWidthOrPrecision));
        ++i;
    }
    if (i == start)
        return std::nullopt;
    return static_cast<int>(number);
}

struct Spec {
    // Where the whole specifier stands in the pattern; its text is made only for a
    // message, never for a number that formats well.
    qsizetype begin = 0;
    qsizetype end = 0;
    QString Text(const QString& pattern) const { return pattern.mid(begin, end - begin); }
    int width = 0;
    bool leftAlign = false;
    std::optional<int> precision;
    char type = 0; // lower case
};

QString IntegerText(const Spec& spec, unsigned long long magnitude, bool negative, int base)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
    std::string digits(buffer, result.ptr);
    if (base == 16)
        std::transform(digits.begin(), digits.end(), digits.begin(),
            [](char c) { return c >= 'a' && c <= 'f' ? char(c - 'a' + 'A') : c; });
    QString out;
    if (negative)
        out += QLatin1Char('-');
    const int precision = spec.precision.value_or(0);
    if (precision > static_cast<int>(digits.size()))
        out += QString(precision - static_cast<qsizetype>(digits.size()), QLatin1Char('0'));
    out += QLatin1String(digits.data(), static_cast<qsizetype>(digits.size()));
    return out;
}

// The decimals of fixed notation that the quick rounding below handles: 10^d is an
// exact double and the scaled value keeps whole numbers exact.
constexpr int kQuickMaxDecimals = 15;
constexpr double kQuickMaxScaled = 4e15; // below 2^52
constexpr double kPowersOfTen[kQuickMaxDecimals + 1]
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
bool QuickScaledRound(double value, int decimals, unsigned long long& rounded)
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

bool QuickFixedDecimal(double value, int decimals, Decimal& d)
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

// Decimal digits of a numeric argument, or its NAN/INF text.
bool NumericDecimal(const FormatArg::Value& value, Decimal& d, QString& nonFinite)
{
    if (const auto* i = std::get_if<long long>(&value)) {
        d = IntegerDecimal(*i);
        return true;
    }
    if (const auto* v = std::get_if<double>(&value)) {
        if (!std::isfinite(*v)) {
            nonFinite = NonFiniteText(*v);
            return false;
        }
        d = ShortestDecimal(*v);
        return true;
    }
    const long double v = std::get<long double>(value);
    if (!std::isfinite(v)) {
        nonFinite = NonFiniteText(v);
        return false;
    }
    d = ShortestDecimal(v);
    return true;
}

QString ExponentText(Decimal d, int precision, QChar decimalSeparator)
{
    precision = std::max(precision, 1);
    long long exponent = 0;
    if (!d.isZero()) {
        RoundAt(d, precision);
        exponent = d.pointPos - 1;
    }
    QString out;
    if (d.negative && !d.isZero())
        out += QLatin1Char('-');
    Decimal mantissa = d;
    mantissa.negative = false;
    mantissa.pointPos = 1;
    out += d.isZero() ? QLatin1Char('0') : QLatin1Char(d.digits[0]);
    if (precision > 1) {
        out += decimalSeparator;
        const std::string frac = FractionDigits(mantissa, precision - 1);
        out += QLatin1String(frac.data(), static_cast<qsizetype>(frac.size()));
    }
    out += QLatin1Char('E');
    out += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
    QString digits = QString::number(exponent < 0 ? -exponent : exponent);
    if (digits.size() < 3)
        digits.prepend(QString(3 - digits.size(), QLatin1Char('0')));
    out += digits;
    return out;
}

[[noreturn]] void Mismatch(
    const QString& pattern, const Spec& spec, int argIndex, const FormatArg::Value& value, const char* wanted)
{
    Fail(pattern,
        QStringLiteral("\"%1\" (argument %2) needs %3, got %4")
            .arg(spec.Text(pattern))
            .arg(argIndex)
            .arg(QLatin1String(wanted), QLatin1String(KindName(value))));
}

QString Convert(
    const QString& pattern, const Spec& spec, int argIndex, const FormatArg::Value& value, QChar decimalSeparator)
{
    switch (spec.type) {
    case 'd':
    case 'u':
    case 'x': {
        const auto* integer = std::get_if<long long>(&value);
        if (!integer)
            Mismatch(pattern, spec, argIndex, value, "an integer");
        if (spec.type != 'd' && *integer < 0)
            Fail(pattern,
                QStringLiteral("\"%1\" (argument %2) needs a non-negative integer, got %3")
                    .arg(spec.Text(pattern))
                    .arg(argIndex)
                    .arg(*integer));
        const bool negative = *integer < 0;
        const unsigned long long magnitude
            = negative ? 0ULL - static_cast<unsigned long long>(*integer) : static_cast<unsigned long long>(*integer);
        return IntegerText(spec, magnitude, negative, spec.type == 'x' ? 16 : 10);
    }
    case 'f':
    case 'n':
    case 'm':
    case 'e':
    case 'g': {
        if (std::holds_alternative<QString>(value))
            Mismatch(pattern, spec, argIndex, value, "a number");
        if (spec.type == 'g') {
            const int precision = spec.precision.value_or(15);
            if (const auto* v = std::get_if<double>(&value))
                return GeneralText(*v, decimalSeparator, precision);
            if (const auto* v = std::get_if<long double>(&value))
                return GeneralText(*v, decimalSeparator, precision);
            // Every 64-bit integer is exact as a long double.
            return GeneralText(static_cast<long double>(std::get<long long>(value)), decimalSeparator, precision);
        }
        Decimal d;
        QString nonFinite;
        if (!NumericDecimal(value, d, nonFinite))
            return nonFinite;
        if (spec.type == 'e')
            return ExponentText(d, spec.precision.value_or(15), decimalSeparator);
        const int decimals = spec.precision.value_or(2);
        RoundToDecimals(d, decimals);
        return FixedText(d, decimals, decimalSeparator, spec.type != 'f');
    }
    case 's': {
        const auto* text = std::get_if<QString>(&value);
        if (!text)
            Mismatch(pattern, spec, argIndex, value, "a text");
        if (spec.precision && *spec.precision < text->size()) {
            qsizetype keep = *spec.precision;
            if (keep > 0 && text->at(keep - 1).isHighSurrogate())
                --keep; // never cut a character in half
            return text->left(keep);
        }
        return *text;
    }
    default: break;
    }
    Fail(pattern, QStringLiteral("unknown conversion in \"%1\"").arg(spec.Text(pattern)));
}

// ---------------------------------------------------------------------------
// FormatFloat

struct Token {
    enum Kind { Literal, IntPlace, Point, FracPlace, Exponent };
    Kind kind = Literal;
    QString literal;
    QChar expChar;
    bool expPlus = false;
    int expDigits = 0;
};

struct Layout {
    std::vector<Token> tokens;
    bool thousands = false;
    bool scientific = false;
    int intPlaces = 0; // placeholders before the point
    int minIntDigits = 0; // placeholders from the first '0' before the point on
    int maxDecimals = 0; // placeholders after the point
    int minDecimals = 0; // up to the last '0' after the point
};

// Splits at ';' outside quotes.
std::vector<QStringView> SplitSections(QStringView pattern)
{
    std::vector<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.push_back(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.mid(start));
    return sections;
}

Layout ParseSection(QStringView section)
{
    Layout layout;
    bool seenPoint = false;
    bool seenExponent = false;
    int firstZeroInt = -1;
    const auto addLiteral = [&](QStringView text) {
        if (!layout.tokens.empty() && layout.tokens.back().kind == Token::Literal)
            layout.tokens.back().literal += text;
        else
            layout.tokens.push_back(Token {Token::Literal, text.toString(), {}, false, 0});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = section.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? section.size() : close;
            addLiteral(section.mid(i + 1, end - i - 1));
            i = end;
            continue;
        }
        if (seenExponent) {
            addLiteral(QStringView(&c, 1));
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (seenPoint) {
                ++layout.maxDecimals;
                if (c == QLatin1Char('0'))
                    layout.minDecimals = layout.maxDecimals;
                layout.tokens.push_back(Token {Token::FracPlace, {}, {}, false, 0});
            } else {
                if (c == QLatin1Char('0') && firstZeroInt < 0)
                    firstZeroInt = layout.intPlaces;
                ++layout.intPlaces;
                layout.tokens.push_back(Token {Token::IntPlace, {}, {}, false, 0});
            }
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            layout.tokens.push_back(Token {Token::Point, {}, {}, false, 0});
        } else if (c == QLatin1Char(',')) {
            layout.thousands = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size()
            && (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            Token token {Token::Exponent, {}, c, section[i + 1] == QLatin1Char('+'), 0};
            i += 2;
            while (i < section.size() && section[i] == QLatin1Char('0')) {
                ++token.expDigits;
                ++i;
            }
            --i;
            layout.tokens.push_back(token);
            layout.scientific = true;
            seenExponent = true;
        } else {
            addLiteral(QStringView(&c, 1));
        }
    }
    layout.minIntDigits = firstZeroInt < 0 ? 0 : layout.intPlaces - firstZeroInt;
    return layout;
}

void RoundForLayout(Decimal& d, const Layout& layout)
{
    if (d.isZero())
        return;
    if (layout.scientific)
        RoundAt(d, std::max(layout.intPlaces, 1) + layout.maxDecimals);
    else
        RoundToDecimals(d, layout.maxDecimals);
}

// Writes a rounded value (sign handled by `minus`) into the section's layout, at the
// end of `text`.
void Render(QString& text, const Layout& layout, const Decimal& r, bool minus, QChar decimalSeparator)
{
    std::string intDigits;
    std::string frac;
    long long exponent = 0;
    if (!layout.scientific) {
        intDigits = IntegerDigits(r);
        frac = FractionDigits(r, layout.maxDecimals);
    } else if (!r.isZero()) {
        const int places = std::max(layout.intPlaces, 1);
        exponent = r.pointPos - places;
        Decimal shifted = r;
        shifted.pointPos = places;
        intDigits = IntegerDigits(shifted);
        frac = FractionDigits(shifted, layout.maxDecimals);
    } else {
        // Zero in exponent form: "0E0", "0,000E+00", "00,0E+0".
        intDigits.assign(static_cast<size_t>(std::max(layout.intPlaces, 1)), '0');
        frac.assign(static_cast<size_t>(layout.maxDecimals), '0');
    }
    if (static_cast<int>(intDigits.size()) < layout.minIntDigits)
        intDigits.insert(0, static_cast<size_t>(layout.minIntDigits) - intDigits.size(), '0');
    while (static_cast<int>(frac.size()) > layout.minDecimals && frac.back() == '0')
        frac.pop_back();

    // Written into a buffer of the stack and made a text once: the grids print tens of
    // thousands of numbers, and a character-by-character append costs a call each.
    QVarLengthArray<char16_t, 96> out;
    const auto put = [&out](QChar c) { out.push_back(c.unicode()); };
    const auto putText
        = [&out](const QString& text) { out.append(reinterpret_cast<const char16_t*>(text.constData()), text.size()); };
    if (minus)
        put(QLatin1Char('-'));

    const auto length = static_cast<long long>(intDigits.size());
    long long emitted = 0;
    const auto emitIntDigits = [&](long long upTo) {
        for (; emitted < upTo; ++emitted) {
            if (layout.thousands && emitted > 0 && (length - emitted) % 3 == 0)
                put(kThousandsSeparator);
            put(QLatin1Char(intDigits[static_cast<size_t>(emitted)]));
        }
    };
    int intPlace = 0;
    size_t fracPlace = 0;
    for (const Token& token : layout.tokens) {
        switch (token.kind) {
        case Token::Literal: putText(token.literal); break;
        case Token::IntPlace:
            // The first placeholder takes every digit the later ones leave over.
            ++intPlace;
            emitIntDigits(length - (layout.intPlaces - intPlace));
            break;
        case Token::Point:
            emitIntDigits(length);
            if (!frac.empty())
                put(decimalSeparator);
            break;
        case Token::FracPlace:
            emitIntDigits(length);
            if (fracPlace < frac.size())
                put(QLatin1Char(frac[fracPlace]));
            ++fracPlace;
            break;
        case Token::Exponent: {
            emitIntDigits(length);
            put(token.expChar);
            if (exponent < 0)
                put(QLatin1Char('-'));
            else if (token.expPlus)
                put(QLatin1Char('+'));
            QString digits = QString::number(exponent < 0 ? -exponent : exponent);
            if (digits.size() < token.expDigits)
                digits.prepend(QString(token.expDigits - digits.size(), QLatin1Char('0')));
            putText(digits);
            break;
        }
        }
    }
    text.append(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

// The layout of a one-section pattern ("0.##"), taken apart once per thread; the cache
// keeps the pattern's data alive, so its address names the same text while cached.
const Layout& CachedLayout(const QString& pattern)
{
    struct Known {
        QString pattern;
        Layout layout;
    };
    constexpr size_t kMaxKnown = 256;
    thread_local std::unordered_map<const QChar*, Known> known;
    if (const auto found = known.find(pattern.constData());
        found != known.end() && found->second.pattern.size() == pattern.size())
        return found->second.layout;
    if (known.size() >= kMaxKnown)
        known.clear();
    Known entry {pattern, ParseSection(pattern)};
    const QChar* key = entry.pattern.constData();
    return known.insert_or_assign(key, std::move(entry)).first->second.layout;
}

template <class F> void AppendFormatFloatImpl(QString& out, const QString& pattern, F value, QChar decimalSeparator)
{
    if (!std::isfinite(value)) {
        out += NonFiniteText(value);
        return;
    }
    if constexpr (std::is_same_v<F, double>) {
        // The grids' usual case: one fixed section, rounded without the digit string
        // unless the value lies at a half.
        if (!pattern.isEmpty() && !pattern.contains(QLatin1Char(';'))) {
            const Layout& layout = CachedLayout(pattern);
            Decimal rounded;
            if (!layout.scientific && QuickFixedDecimal(value, layout.maxDecimals, rounded)) {
                if (rounded.isZero())
                    return Render(out, layout, Decimal {}, false, decimalSeparator);
                return Render(out, layout, rounded, rounded.negative, decimalSeparator);
            }
        }
    }
    const std::vector<QStringView> sections = SplitSections(pattern);
    const Decimal d = ShortestDecimal(value);
    const bool negative = d.negative && !d.isZero();
    const bool hasZeroSection = sections.size() > 2 && !sections[2].isEmpty();
    const size_t index = negative && sections.size() > 1 && !sections[1].isEmpty() ? 1 : 0;

    if (sections[index].isEmpty()) {
        if (d.isZero() && hasZeroSection)
            return Render(out, ParseSection(sections[2]), Decimal {}, false, decimalSeparator);
        out += GeneralText(value, decimalSeparator, 15);
        return;
    }
    const Layout layout = ParseSection(sections[index]);
    Decimal rounded = d;
    RoundForLayout(rounded, layout);
    if (rounded.isZero()) {
        // Zero after rounding: the zero section, else the positive one, never a minus.
        if (hasZeroSection)
            return Render(out, ParseSection(sections[2]), Decimal {}, false, decimalSeparator);
        if (index == 1 && !sections[0].isEmpty())
            return Render(out, ParseSection(sections[0]), Decimal {}, false, decimalSeparator);
        return Render(out, layout, Decimal {}, false, decimalSeparator);
    }
    // A negative section writes its own sign (if any); only the positive one gets "-".
    return Render(out, layout, rounded, negative && index == 0, decimalSeparator);
}

// ---------------------------------------------------------------------------
// Rounding and parsing

template <class F> F DecimalToFloat(const Decimal& d)
{
    if (d.isZero())
        return F(0);
    std::string text;
    text.reserve(static_cast<size_t>(d.size) + 32);
    if (d.negative)
        text += '-';
    text += "0.";
    text.append(d.digits, static_cast<size_t>(d.size));
    text += 'e';
    text += std::to_string(d.pointPos);
    F value {};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Only reachable by rounding the largest values up (negative decimals).
        const F big = d.pointPos > 0 ? std::numeric_limits<F>::infinity() : F(0);
        return d.negative ? -big : big;
    }
    return value;
}

template <class F> F RoundDisplayImpl(F value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    Decimal d = ShortestDecimal(value);
    if (d.isZero())
        return F(0);
    if (!RoundToDecimals(d, decimals))
        return value;
    return DecimalToFloat<F>(d); // a zero result is +0
}

// Decimal order of magnitude of a validated "[-]digits[.digits][e[-]digits]" text
// whose digits are not all zero; saturates instead of overflowing.
long long DecimalOrder(std::string_view text)
{
    long long intCount = 0;
    long long firstNonZero = -1; // index among the mantissa digits
    long long index = 0;
    bool afterPoint = false;
    size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        const char c = text[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (firstNonZero < 0 && c != '0')
                firstNonZero = index;
            if (!afterPoint)
                ++intCount;
            ++index;
        }
    }
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && text[i] == '-') {
            negativeExponent = true;
            ++i;
        }
        for (; i < text.size(); ++i) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000000000LL);
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    return intCount - firstNonZero - 1 + exponent;
}

// The characters of a text as UTF-16 code units: a QString, or the UTF-8 bytes of an XML
// attribute. A byte of a multi-byte UTF-8 sequence is 0x80 or above, so it is no digit,
// sign, separator, exponent or blank, exactly as the character it belongs to: both
// forms of one text read alike.
struct Utf16Chars {
    const QString& text;
    qsizetype size() const { return text.size(); }
    char16_t operator[](qsizetype i) const { return text[i].unicode(); }
};
struct ByteChars {
    std::string_view text;
    qsizetype size() const { return static_cast<qsizetype>(text.size()); }
    char16_t operator[](qsizetype i) const { return static_cast<unsigned char>(text[static_cast<size_t>(i)]); }
};

// The ASCII form handed to from_chars: on the stack for the short texts of numbers.
class AsciiBuffer {
public:
    explicit AsciiBuffer(qsizetype capacity)
    {
        if (capacity > static_cast<qsizetype>(sizeof m_small))
            m_large.reserve(static_cast<size_t>(capacity));
    }
    void push(char c)
    {
        if (m_large.capacity() > 0)
            m_large += c;
        else
            m_small[m_size++] = c;
    }
    std::string_view view() const
    {
        return m_large.capacity() > 0 ? std::string_view(m_large) : std::string_view(m_small, m_size);
    }

private:
    char m_small[64];
    size_t m_size = 0;
    std::string m_large;
};

template <class F, class Chars> std::optional<F> ParseImpl(const Chars& text, DecimalSeparators accepted)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(QChar(text[begin])))
        ++begin;
    while (end > begin && IsBlank(QChar(text[end - 1])))
        --end;
    if (begin == end)
        return std::nullopt;

    const bool commaOk = accepted != DecimalSeparators::Point;
    const bool pointOk = accepted != DecimalSeparators::Comma;
    AsciiBuffer ascii(end - begin);
    qsizetype i = begin;
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        if (negative)
            ascii.push('-');
        ++i;
    }
    int mantissaDigits = 0;
    bool nonZero = false;
    bool seenSeparator = false;
    for (; i < end; ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            ascii.push(static_cast<char>(c));
            ++mantissaDigits;
            nonZero = nonZero || c != u'0';
        } else if ((c == u',' && commaOk) || (c == u'.' && pointOk)) {
            if (seenSeparator)
                return std::nullopt;
            seenSeparator = true;
            ascii.push('.');
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < end) {
        if (text[i] != u'e' && text[i] != u'E')
            return std::nullopt;
        ascii.push('e');
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            if (text[i] == u'-')
                ascii.push('-');
            ++i;
        }
        int exponentDigits = 0;
        for (; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            ascii.push(static_cast<char>(text[i]));
            ++exponentDigits;
        }
        if (exponentDigits == 0 || i != end)
            return std::nullopt;
    }

    const std::string_view digits = ascii.view();
    F value {};
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range && nonZero) {
        if (DecimalOrder(digits) > 0)
            return std::nullopt; // overflow: no such number
        return negative ? -F(0) : F(0); // underflow: the nearest value is zero
    }
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

long double RoundHalfEvenWhole(long double value, const char* function)
{
    if (std::isnan(value))
        throw std::range_error(std::string(function) + ": NaN has no whole-number value");
    if (std::isinf(value))
        throw std::range_error(
            std::string(function) + ": " + (value > 0 ? "+infinity" : "-infinity") + " has no whole-number value");
    const long double floor = std::floor(value);
    const long double fraction = value - floor; // exact
    if (fraction > 0.5L)
        return floor + 1;
    if (fraction < 0.5L)
        return floor;
    return std::fmod(floor, 2.0L) == 0 ? floor : floor + 1;
}

[[noreturn]] void ThrowOutOfRange(long double value, const char* function, const char* range)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    throw std::range_error(std::string(function) + ": " + buffer + " does not fit into " + range);
}

} // namespace

// ---------------------------------------------------------------------------

namespace {

// A Format pattern taken apart once: literal runs and specifiers in order, each
// specifier with the argument it takes. A pattern error becomes the last piece, so
// that it is raised where the pattern reaches it, after the argument errors of the
// specifiers before it, exactly as a left-to-right reading raises them.
struct PatternPiece {
    qsizetype literalBegin = 0;
    qsizetype literalLength = 0; // a literal run of the pattern when no specifier
    bool isSpec = false;
    Spec spec;
    qsizetype argIndex = 0;
    std::optional<QString> error; // the FormatError's text
};

struct ParsedPattern {
    QString pattern; // holds the text's data, so its address names it while cached
    std::vector<PatternPiece> pieces;
};

std::vector<PatternPiece> ParsePattern(const QString& pattern)
{
    std::vector<PatternPiece> pieces;
    const auto literal = [&pieces](qsizetype begin, qsizetype length) {
        if (length <= 0)
            return;
        PatternPiece piece;
        piece.literalBegin = begin;
        piece.literalLength = length;
        pieces.push_back(piece);
    };
    const qsizetype n = pattern.size();
    qsizetype next = 0;
    qsizetype i = 0;
    try {
        while (i < n) {
            const qsizetype percent = pattern.indexOf(QLatin1Char('%'), i);
            if (percent < 0) {
                literal(i, n - i);
                break;
            }
            literal(i, percent - i);
            i = percent + 1;
            if (i >= n)
                Fail(pattern, QStringLiteral("the pattern ends with a lone '%'"));
            if (pattern[i] == QLatin1Char('%')) {
                literal(i, 1);
                ++i;
                continue;
            }

            Spec spec;
            std::optional<int> number = ReadNumber(pattern, i);
            if (number && i < n && pattern[i] == QLatin1Char(':')) {
                next = *number;
                number.reset();
                ++i;
            }
            if (!number) {
                if (i < n && pattern[i] == QLatin1Char('-')) {
                    spec.leftAlign = true;
                    ++i;
                }
                number = ReadNumber(pattern, i);
            }
            spec.width = number.value_or(0);
            if (i < n && pattern[i] == QLatin1Char('.')) {
                ++i;
                spec.precision = ReadNumber(pattern, i).value_or(0); // "%.d": precision 0
            }
            if (i >= n)
                Fail(
                    pattern, QStringLiteral("the specifier \"%1\" has no conversion letter").arg(pattern.mid(percent)));
            spec.begin = percent;
            spec.end = i + 1;
            const QChar letter = pattern[i].toLower();
            ++i;
            if (letter == QLatin1Char('*'))
                Fail(pattern,
                    QStringLiteral("\"%1\": '*' widths and precisions are not supported").arg(spec.Text(pattern)));
            if (letter.unicode() > 0x7f
                || std::string_view("duxefgnms").find(char(letter.unicode())) == std::string_view::npos)
                Fail(pattern, QStringLiteral("\"%1\": unknown conversion '%2'").arg(spec.Text(pattern), letter));
            spec.type = static_cast<char>(letter.unicode());

            PatternPiece piece;
            piece.isSpec = true;
            piece.spec = spec;
            piece.argIndex = next++;
            pieces.push_back(piece);
        }
    } catch (const FormatError& e) {
        PatternPiece piece;
        piece.error = QString::fromStdString(e.what());
        pieces.push_back(piece);
    }
    return pieces;
}

// The protocols format the same few hundred patterns hundreds of thousands of times:
// each is taken apart once per thread. A cached pattern keeps its text's data alive,
// so the data's address (with the length) can only ever name that same text.
const ParsedPattern& Parsed(const QString& pattern)
{
    struct Key {
        const QChar* data;
        qsizetype size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return std::hash<const void*>()(key.data) ^ (static_cast<size_t>(key.size) * 0x9E3779B97F4A7C15ULL);
        }
    };
    constexpr size_t kMaxKnown = 2048;
    thread_local std::unordered_map<Key, ParsedPattern, KeyHash> known;
    const Key key {pattern.constData(), pattern.size()};
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    if (known.size() >= kMaxKnown)
        known.clear();
    ParsedPattern parsed {pattern, ParsePattern(pattern)};
    // The copy shares the caller's data; the key must be the address the copy keeps.
    const Key kept {parsed.pattern.constData(), parsed.pattern.size()};
    return known.insert_or_assign(kept, std::move(parsed)).first->second;
}

} // namespace

namespace {

// A text built by `build` (which appends to the text it is given) in a buffer kept for
// the thread, copied out at its exact size: a text grown by appending keeps up to as
// much again in spare room, and the protocols keep a hundred thousand of them.
template <class Build> QString ExactText(Build&& build)
{
    thread_local QString buffer;
    thread_local bool busy = false;
    if (busy) {
        QString own;
        build(own);
        return QString(own.constData(), own.size());
    }
    struct Release {
        ~Release()
        {
            busy = false;
            constexpr qsizetype kMaxKept = 1 << 16;
            if (buffer.capacity() > kMaxKept)
                buffer = QString();
        }
    } release;
    busy = true;
    buffer.truncate(0);
    build(buffer);
    return QString(buffer.constData(), buffer.size());
}

} // namespace

namespace {

// Fixed notation straight from a value rounded at its scale (QuickScaledRound): the
// digits of the whole number split at `decimals` from the right, as WriteFixed
// writes the same number from its Decimal.
struct QuickFixed {
    char digits[24];
    int count = 0; // digits of the scaled whole number ("0" for zero)
    int intCount = 0; // of them before the point
    bool minus = false;
    bool group = false;
    qsizetype total = 0; // characters written
};

QuickFixed QuickFixedLength(double value, unsigned long long scaled, int decimals, bool group)
{
    QuickFixed q;
    q.count = static_cast<int>(std::to_chars(q.digits, q.digits + sizeof q.digits, scaled).ptr - q.digits);
    q.intCount = q.count > decimals ? q.count - decimals : 0;
    q.minus = std::signbit(value) && scaled != 0;
    q.group = group && q.intCount > 3;
    const int separators = q.group ? (q.intCount - 1) / 3 : 0;
    q.total = (q.minus ? 1 : 0) + std::max(q.intCount, 1) + separators + (decimals > 0 ? decimals + 1 : 0);
    return q;
}

char16_t* WriteQuickFixed(char16_t* p, const QuickFixed& q, int decimals, QChar decimalSeparator)
{
    if (q.minus)
        *p++ = u'-';
    if (q.intCount == 0)
        *p++ = u'0';
    int untilSeparator = q.intCount % 3 == 0 ? 3 : q.intCount % 3;
    for (int i = 0; i < q.intCount; ++i) {
        if (untilSeparator == 0) {
            if (q.group)
                *p++ = kThousandsSeparator.unicode();
            untilSeparator = 3;
        }
        --untilSeparator;
        *p++ = static_cast<char16_t>(q.digits[i]);
    }
    if (decimals > 0) {
        *p++ = decimalSeparator.unicode();
        for (int i = q.count; i < decimals; ++i)
            *p++ = u'0';
        for (int i = std::max(q.count - decimals, 0); i < q.count; ++i)
            *p++ = static_cast<char16_t>(q.digits[i]);
    }
    return p;
}

// The text of one Format call gathered on the stack and handed to its QString in one
// append: the QString's own bookkeeping per append cost more than the formatting of
// a short protocol line. A piece that does not fit goes to the text directly.
class LineBuffer {
public:
    explicit LineBuffer(QString& out)
        : m_out(out)
    {
    }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    QString& Out() { return m_out; }

    // Room for `count` characters in the buffer, or null (with the buffer handed
    // over) when they do not fit in it at all.
    char16_t* Room(qsizetype count)
    {
        if (count > kCapacity - m_used) {
            Flush();
            if (count > kCapacity)
                return nullptr;
        }
        char16_t* room = m_buffer + m_used;
        m_used += count;
        return room;
    }
    void Append(const QChar* data, qsizetype count)
    {
        if (char16_t* room = Room(count))
            std::memcpy(room, data, static_cast<size_t>(count) * sizeof(char16_t));
        else
            m_out.append(data, count);
    }
    void Pad(qsizetype count)
    {
        if (count <= 0)
            return;
        if (char16_t* room = Room(count))
            std::fill(room, room + count, u' ');
        else
            m_out.resize(m_out.size() + count, QLatin1Char(' '));
    }
    void Flush()
    {
        if (m_used > 0)
            m_out.append(reinterpret_cast<const QChar*>(m_buffer), m_used);
        m_used = 0;
    }
    // The whole text at its exact size.
    QString Exact()
    {
        if (m_out.isEmpty())
            return QString(reinterpret_cast<const QChar*>(m_buffer), m_used);
        Flush();
        return QString(m_out.constData(), m_out.size());
    }

private:
    static constexpr qsizetype kCapacity = 512;
    QString& m_out;
    qsizetype m_used = 0;
    char16_t m_buffer[kCapacity];
};

void FormatInto(LineBuffer& line, const QString& pattern, std::initializer_list<FormatArg> args, QChar decimalSeparator)
{
    const ParsedPattern& parsed = Parsed(pattern);
    for (const PatternPiece& piece : parsed.pieces) {
        if (piece.error)
            throw FormatError(piece.error->toStdString());
        if (!piece.isSpec) {
            line.Append(pattern.constData() + piece.literalBegin, piece.literalLength);
            continue;
        }
        const Spec& spec = piece.spec;
        const qsizetype next = piece.argIndex;
        if (next >= static_cast<qsizetype>(args.size()))
            Fail(pattern,
                QStringLiteral("\"%1\" needs argument %2, but only %3 given")
                    .arg(spec.Text(pattern))
                    .arg(next)
                    .arg(args.size()));
        const FormatArg& arg = *(args.begin() + next);
        // The numbers of the protocols: fixed notation straight into the line.
        if ((spec.type == 'f' || spec.type == 'n' || spec.type == 'm')
            && !std::holds_alternative<QString>(arg.value())) {
            const int decimals = spec.precision.value_or(2);
            const auto* number = std::get_if<double>(&arg.value());
            const bool group = spec.type != 'f';
            unsigned long long scaled = 0;
            if (number && QuickScaledRound(*number, decimals, scaled)) {
                const auto length = QuickFixedLength(*number, scaled, decimals, group);
                const qsizetype padding = std::max<qsizetype>(0, spec.width - length.total);
                if (char16_t* room = line.Room(length.total + padding)) {
                    if (!spec.leftAlign)
                        room = std::fill_n(room, padding, u' ');
                    room = WriteQuickFixed(room, length, decimals, decimalSeparator);
                    if (spec.leftAlign)
                        std::fill_n(room, padding, u' ');
                    continue;
                }
            }
            Decimal d;
            QString nonFinite;
            if ((number && QuickFixedDecimal(*number, decimals, d)) || NumericDecimal(arg.value(), d, nonFinite)) {
                RoundToDecimals(d, decimals);
                const auto length = static_cast<qsizetype>(FixedLength(d, decimals, group));
                const qsizetype padding = std::max<qsizetype>(0, spec.width - length);
                if (char16_t* room = line.Room(length + padding)) {
                    if (!spec.leftAlign)
                        room = std::fill_n(room, padding, u' ');
                    room = WriteFixed(room, d, decimals, decimalSeparator, group);
                    if (spec.leftAlign)
                        std::fill_n(room, padding, u' ');
                    continue;
                }
                // Too long for the buffer (which is handed over by now): into the text.
                QString& out = line.Out();
                if (!spec.leftAlign)
                    out.resize(out.size() + padding, QLatin1Char(' '));
                AppendFixed(out, d, decimals, decimalSeparator, group);
                if (spec.leftAlign)
                    out.resize(out.size() + padding, QLatin1Char(' '));
                continue;
            }
        }
        const QString text = Convert(pattern, spec, static_cast<int>(next), arg.value(), decimalSeparator);
        const qsizetype padding = std::max<qsizetype>(0, spec.width - text.size());
        if (!spec.leftAlign)
            line.Pad(padding);
        line.Append(text.constData(), text.size());
        if (spec.leftAlign)
            line.Pad(padding);
    }
}

} // namespace

void AppendFormat(QString& out, const QString& pattern, std::initializer_list<FormatArg> args, QChar decimalSeparator)
{
    LineBuffer line(out);
    try {
        FormatInto(line, pattern, args, decimalSeparator);
    } catch (...) {
        line.Flush(); // the part made so far, as documented
        throw;
    }
    line.Flush();
}

QString Format(const QString& pattern, std::initializer_list<FormatArg> args, QChar decimalSeparator)
{
    QString out;
    LineBuffer line(out);
    FormatInto(line, pattern, args, decimalSeparator);
    return line.Exact();
}

QString FormatFloat(const QString& pattern, long double value, QChar decimalSeparator)
{
    return ExactText([&](QString& out) { AppendFormatFloatImpl(out, pattern, value, decimalSeparator); });
}

QString FormatFloat(const QString& pattern, double value, QChar decimalSeparator)
{
    return ExactText([&](QString& out) { AppendFormatFloatImpl(out, pattern, value, decimalSeparator); });
}

void AppendFormatFloat(QString& out, const QString& pattern, double value, QChar decimalSeparator)
{
    AppendFormatFloatImpl(out, pattern, value, decimalSeparator);
}

QString FloatToStr(double value, QChar decimalSeparator, int precision)
{
    return GeneralText(value, decimalSeparator, precision);
}

int FloatToChars(char* out, double value, char decimalSeparator, int precision)
{
    return GeneralChars<char>(out, value, decimalSeparator, precision);
}

QString FloatToStr(long double value, QChar decimalSeparator, int precision)
{
    return GeneralText(value, decimalSeparator, precision);
}

double RoundDisplay(double value, int decimals)
{
    return RoundDisplayImpl(value, decimals);
}

long double RoundDisplay(long double value, int decimals)
{
    return RoundDisplayImpl(value, decimals);
}

long long RoundHalfEven(long double value)
{
    const long double whole = RoundHalfEvenWhole(value, "RoundHalfEven");
    // -2^63 and 2^63 are exact in long double.
    if (whole < -9223372036854775808.0L || whole >= 9223372036854775808.0L)
        ThrowOutOfRange(value, "RoundHalfEven", "a 64-bit integer");
    return static_cast<long long>(whole);
}

int RoundHalfEven32(long double value)
{
    const long double whole = RoundHalfEvenWhole(value, "RoundHalfEven32");
    if (whole < static_cast<long double>(INT_MIN) || whole > static_cast<long double>(INT_MAX))
        ThrowOutOfRange(value, "RoundHalfEven32", "a 32-bit integer");
    return static_cast<int>(whole);
}

std::optional<double> ParseFloat(const QString& text, DecimalSeparators accepted)
{
    return ParseImpl<double>(Utf16Chars {text}, accepted);
}

std::optional<double> ParseFloatUtf8(std::string_view text, DecimalSeparators accepted)
{
    return ParseImpl<double>(ByteChars {text}, accepted);
}

std::optional<long double> ParseLongDouble(const QString& text, DecimalSeparators accepted)
{
    return ParseImpl<long double>(Utf16Chars {text}, accepted);
}

std::optional<int> ParseInt(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0')
        && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    long long magnitude = 0;
    int digits = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > 2147483648LL)
            return std::nullopt;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace zorvan
