#pragma once
// Numbers as text, the way the program has always printed and parsed them:
// "," as the decimal separator, Format-style patterns ("%2.2f", "%.d", "%2:4.2f"),
// FormatFloat patterns ("0.0", "0.##"), general float texts ("1E-5") and the two
// rounding rules (half away from zero for display, half to even for Round).
//
// Display rounding works on the number's shortest decimal form: a value typed as
// 0.95 is the decimal 0.95 to the user, so it prints "1,0" at one decimal even
// though the binary double lies a hair below 0.95.

#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <variant>

namespace zorvan {

// A wrong pattern or an argument of the wrong kind for its conversion.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The double nearest to a float's shortest decimal form: a single-precision value
// typed as 0.95 stays 0.95 to the user, not 0.949999988.
double ShortestAsDouble(float value);

// One argument of Format. Remembers whether a float came as double or long double,
// because the shortest decimal form (and so the display rounding) depends on it.
class FormatArg {
public:
    FormatArg(int v)
        : m_value(static_cast<long long>(v))
    {
    }
    FormatArg(unsigned v)
        : m_value(static_cast<long long>(v))
    {
    }
    FormatArg(long v)
        : m_value(static_cast<long long>(v))
    {
    }
    FormatArg(long long v)
        : m_value(v)
    {
    }
    FormatArg(float v)
        : m_value(ShortestAsDouble(v))
    {
    }
    FormatArg(double v)
        : m_value(v)
    {
    }
    FormatArg(long double v)
        : m_value(v)
    {
    }
    FormatArg(const QString& v)
        : m_value(v)
    {
    }
    FormatArg(const char* utf8)
        : m_value(QString::fromUtf8(utf8))
    {
    }

    using Value = std::variant<long long, double, long double, QString>;
    const Value& value() const { return m_value; }

private:
    Value m_value;
};

// Format with the conversions %s %d %u %x %f %e %g %n %m (letters in any case),
// optional index "N:", "-" for left alignment, width and precision ("*" not used).
// "%f" without precision prints two decimals; "%.d" prints a whole number unpadded.
// Throws FormatError on a bad pattern or a mismatched argument.
// The result is allocated at its exact size.
QString Format(
    const QString& pattern, std::initializer_list<FormatArg> args, QChar decimalSeparator = QLatin1Char(','));
// The text of Format appended to `out`, for callers that build a line in a buffer of
// their own and reuse it. On a FormatError `out` may hold part of the text.
void AppendFormat(QString& out, const QString& pattern, std::initializer_list<FormatArg> args,
    QChar decimalSeparator = QLatin1Char(','));

// FormatFloat with "0", "#", ".", "," (thousands), "E+"/"E-" and ";" sections.
QString FormatFloat(const QString& pattern, long double value, QChar decimalSeparator = QLatin1Char(','));
QString FormatFloat(const QString& pattern, double value, QChar decimalSeparator = QLatin1Char(','));
// The text of FormatFloat appended to `out`.
void AppendFormatFloat(QString& out, const QString& pattern, double value, QChar decimalSeparator = QLatin1Char(','));

// General float text with up to `precision` significant digits: fixed notation,
// exponent notation below 1E-4 and from 10^precision on ("1E-5", "1,5E15").
QString FloatToStr(double value, QChar decimalSeparator = QLatin1Char(','), int precision = 15);
QString FloatToStr(long double value, QChar decimalSeparator = QLatin1Char(','), int precision = 15);

// The text of FloatToStr as bytes, for writers that need no QString: writes at most
// kFloatTextCapacity characters at `out` (no terminating zero) and returns the count.
inline constexpr int kFloatTextCapacity = 64;
int FloatToChars(char* out, double value, char decimalSeparator = ',', int precision = 15);

// Half away from zero at `decimals` places, applied to the shortest decimal form.
double RoundDisplay(double value, int decimals);
long double RoundDisplay(long double value, int decimals);

// Round to the nearest whole number, ties to even. Throws std::range_error when
// the value (or a NaN/infinity) does not fit 64 bits.
long long RoundHalfEven(long double value);
// Same, into 32 bits: throws std::range_error outside the int range.
int RoundHalfEven32(long double value);

// Which decimal separators a parse accepts.
enum class DecimalSeparators { Comma, Point, Both };

// Text to float as the program reads numbers: surrounding blanks ignored,
// optional sign, digits with one decimal separator, optional exponent.
// No value for anything else (an empty text included).
std::optional<double> ParseFloat(const QString& text, DecimalSeparators accepted = DecimalSeparators::Both);
std::optional<long double> ParseLongDouble(const QString& text, DecimalSeparators accepted = DecimalSeparators::Both);

// Text to a 32-bit integer: leading blanks, optional sign, decimal digits, or "$"/"0x"
// followed by hex digits. No value when it does not fit or has anything else.
std::optional<int> ParseInt(const QString& text);

} // namespace zorvan
