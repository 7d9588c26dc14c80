// Numbers read from text: ParseFloat, ParseLongDouble, ParseInt and, from UTF-8 bytes,
// ParseFloatUtf8.
#include "platform/text_parse.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

namespace {

// Decimal order of magnitude of a validated "[-]digits[.digits][e[-]digits]" text
// whose digits are not all zero; saturates instead of overflowing.
long long DecimalOrder(std::string_view text)
{
    // Returns the power of ten of the first nonzero digit: 2 for "123.4", -3 for "0.00123". A
    // minus sign falls through both branches below, so it never shifts the index. Text of zeros
    // alone must not come here, since firstNonZero would stay at -1 and spoil the result.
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
            // The cap applies after each digit, so the next step reaches at most ten times the cap
            // plus nine, well inside long long, however many exponent digits the text has.
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000000000LL);
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    // Traced for "0.00123": intCount is 1, the digit 1 has index 3, so 1 - 3 - 1 + 0 gives -3.
    return intCount - firstNonZero - 1 + exponent;
}

// The characters of a text as UTF-16 code units: a QString, or the UTF-8 bytes of an XML
// attribute. A byte of a multi-byte UTF-8 sequence is 0x80 or above, so it is no digit,
// sign, separator, exponent or blank, exactly as the character it belongs to: both
// forms of one text read alike.
struct Utf16Chars {
    // Held by reference, so the string has to outlive the adapter; the callers below build it just
    // for the one call.
    const QString& text;
    qsizetype size() const { return text.size(); }
    char16_t operator[](qsizetype i) const { return text[i].unicode(); }
};
struct ByteChars {
    std::string_view text;
    qsizetype size() const { return static_cast<qsizetype>(text.size()); }
    // Where char is signed, a byte from 0x80 up would widen to a negative number and come out as
    // 0xFFxx; the cast keeps it between 0x80 and 0xFF.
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

// Checks the grammar itself while copying the text into a plain ASCII form with '.' as separator
// and no '+', then lets from_chars compute the value. Malformed, empty and overflowing text gives
// nullopt; a value too small for F gives a zero that keeps its sign.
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

    // Both leaves the two flags true, so "1,5" and "1.5" read alike; the other two settings reject
    // the foreign separator.
    const bool commaOk = accepted != DecimalSeparators::Point;
    const bool pointOk = accepted != DecimalSeparators::Comma;
    // Each input character adds at most one output character, so the trimmed length is enough.
    AsciiBuffer ascii(end - begin);
    qsizetype i = begin;
    bool negative = false;
    // The plus is swallowed because from_chars accepts no leading '+'.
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
            // One separator per number, whichever character it is: "1,234.5" is rejected, not read
            // as a grouped number.
            if (seenSeparator)
                return std::nullopt;
            seenSeparator = true;
            ascii.push('.');
        } else {
            break;
        }
    }
    // One digit on either side of the separator will do, so ".5" and "5." pass while "-", "." and
    // "e5" fail. Words such as "inf" and "nan" also stop here, before from_chars could accept
    // them.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < end) {
        if (text[i] != u'e' && text[i] != u'E')
            return std::nullopt;
        ascii.push('e');
        ++i;
        // Dropping the plus keeps the form DecimalOrder expects: it knows only '-' there and would
        // count a '+' as a digit.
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
        // Rejects a bare "1e" as well as anything left after the exponent, as in "1e5x".
        if (exponentDigits == 0 || i != end)
            return std::nullopt;
    }

    const std::string_view digits = ascii.view();
    F value {};
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars reports overflow and underflow with the same error, so the order of magnitude
    // tells them apart: "1e400" has order 400 and is refused, "-1e-400" has order -400 and becomes
    // -0. The nonZero test upholds DecimalOrder's precondition.
    if (result.ec == std::errc::result_out_of_range && nonZero) {
        if (DecimalOrder(digits) > 0)
            return std::nullopt; // overflow: no such number
        return negative ? -F(0) : F(0); // underflow: the nearest value is zero
    }
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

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

// Takes an optional sign, then an optional "$" or "0x" for hexadecimal, then digits up to the very
// end. Only leading blanks are skipped: "12 " gives nullopt, unlike in ParseImpl.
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
    // The prefix follows the sign, so "-$1F" is -31. A prefix without digits, such as "$" or "0x",
    // fails at the digit count below.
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
        // Checked at every digit, so magnitude cannot overflow on long input. The bound is 2^31,
        // not INT_MAX, to let "-2147483648" through.
        if (magnitude > 2147483648LL)
            return std::nullopt;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    // Catches the one magnitude the loop lets by for negatives only: "2147483648" without a minus.
    // Hexadecimal gets no wraparound either, so "$FFFFFFFF" is refused, not read as -1.
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace zorvan
