// Number texts: Format patterns, display rounding, FormatFloat patterns, general
// float texts, the two rounding rules and parsing.
#include <gtest/gtest.h>

#include <QString>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "platform/text_format.h"
#include "platform/text_parse.h"

// Readable failure output: gtest finds these through the argument's namespace.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zorvan {
namespace {

// NaN is unequal even to itself, so the tests below compare its text or ask std::isnan; an
// EXPECT_EQ on the number itself would fail for a correct result.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Lets the tables hold plain char literals with Cyrillic and other non-ASCII text and decodes them
// as UTF-8 at the point of use.
QString Str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// ---------------------------------------------------------------------------
// Format

struct FormatCase {
    // One row for Format: pattern, arguments and the exact result, or, in the table of errors, a
    // fragment of the message.
    const char* pattern;
    // The list is a view of an array the compiler builds for it. In a brace-initialised local
    // table that array lives as long as the table; a FormatCase returned from a function would be
    // left pointing at a dead one.
    std::initializer_list<FormatArg> args;
    const char* expected;
};

TEST(Format, ConversionsWidthsAndPrecisions)
{
    // Unindexed conversions go on from the last index used: "%1:s %s %0:s %s" over a, b, c takes
    // 1, 2, 0, 1 and gives "b c a b". Precision means least digits for integers, with the sign not
    // counted (-5 at 3 is "-005"), a cut for texts, decimals for %f, and significant digits for
    // %e, so 0.000125 at 2 is "1,3E-004". LLONG_MAX under %.1f must keep its last digit 7, which a
    // double could not hold. Rounding comes before grouping: -999999.96 at one decimal becomes "-1
    // 000 000,0".
    const FormatCase cases[] = {
        // integers
        {"%d", {42}, "42"}, {"%d", {-42}, "-42"}, {"%D", {7}, "7"}, {"%3d", {5}, "  5"}, {"%-3d|", {5}, "5  |"},
        {"%1d", {1234}, "1234"}, // width never cuts
        {"%.3d", {5}, "005"}, {"%.3d", {-5}, "-005"}, {"%.3d", {12345}, "12345"}, {"%.d", {1234}, "1234"},
        {"%.0d", {0}, "0"}, {"%5.3d", {-7}, " -007"}, {"%d", {LLONG_MIN}, "-9223372036854775808"}, {"%u", {42u}, "42"},
        {"%u", {4294967295u}, "4294967295"}, {"%x", {255}, "FF"}, {"%X", {255}, "FF"}, {"%.4x", {255}, "00FF"},
        {"%6x", {48879}, "  BEEF"},
        // texts
        {"%s", {"abc"}, "abc"}, {"%S", {"abc"}, "abc"}, {"%5s", {"abc"}, "  abc"}, {"%-5s|", {"abc"}, "abc  |"},
        {"%.2s", {"abcdef"}, "ab"}, {"[%s]", {""}, "[]"}, {"%s", {"Жилая комната"}, "Жилая комната"},
        // indexes
        {"%0:s", {"a"}, "a"}, {"%0:s-%0:s", {"a"}, "a-a"}, {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%2:4.2f", {1, 2, 3.14159}, "3,14"}, {"%2:4.2f|%s", {1, 2, 3.14159, "next"}, "3,14|next"},
        {"%1:s %s %0:s %s", {"a", "b", "c"}, "b c a b"}, {"%1:5d|", {1, 22}, "   22|"}, {"%1:-5d|", {1, 22}, "22   |"},
        // fixed
        {"%f", {1.5}, "1,50"}, {"%1f", {1.5}, "1,50"}, {"%2f", {1.5}, "1,50"}, {"%F", {1.5}, "1,50"},
        {"%2.f", {2.5}, " 3"}, {"%.f", {2.5}, "3"}, {"%1.f", {2.5}, "3"}, {"%4.0f", {2.5}, "   3"},
        {"%4.2f", {3.14159}, "3,14"}, {"%6.2f", {3.14159}, "  3,14"}, {"%-6.2f|", {3.14159}, "3,14  |"},
        {"x%6.2f|", {3.14159}, "x  3,14|"}, {"%9.1n", {12345.6}, " 12 345,6"}, {"%5.1f", {INFINITY}, "  INF"},
        {"%2.2F", {3.14159}, "3,14"}, {"%2.2f", {-3.14159}, "-3,14"}, {"%.3f", {2}, "2,000"}, {"%f", {3}, "3,00"},
        {"%.1f", {-7}, "-7,0"}, {"%.1f", {LLONG_MAX}, "9223372036854775807,0"}, {"%.2f", {1e-10}, "0,00"},
        {"%.12f", {1e-10}, "0,000000000100"}, {"%.2f", {1234567.891}, "1234567,89"}, {"%.2f", {1.5f}, "1,50"},
        {"%f", {kNaN}, "NAN"}, {"%f", {kInf}, "INF"}, {"%5f", {-kInf}, " -INF"},
        // scientific
        {"%e", {1000.0}, "1,00000000000000E+003"}, {"%E", {1000.0}, "1,00000000000000E+003"},
        {"%e", {0.0}, "0,00000000000000E+000"}, {"%.3e", {12345.0}, "1,23E+004"}, {"%.2e", {0.000125}, "1,3E-004"},
        {"%.2e", {-1.5}, "-1,5E+000"}, {"%.2e", {9.96}, "1,0E+001"}, {"%.1e", {9.96}, "1E+001"},
        {"%.3e", {1e300}, "1,00E+300"}, {"%.3e", {1234}, "1,23E+003"},
        // general
        {"%g", {0.1 + 0.2}, "0,3"}, {"%g", {1.5}, "1,5"}, {"%g", {1e15}, "1E15"}, {"%g", {1e-5}, "1E-5"},
        {"%g", {100}, "100"}, {"%G", {-0.25}, "-0,25"}, {"%.3g", {1234.0}, "1,23E3"}, {"%8g|", {1.5}, "     1,5|"},
        // thousands, money
        {"%n", {1234567.891}, "1 234 567,89"}, {"%n", {-1234.5}, "-1 234,50"}, {"%n", {123}, "123,00"},
        {"%n", {123456}, "123 456,00"}, {"%.0n", {999.5}, "1 000"}, {"%.1n", {-999999.96}, "-1 000 000,0"},
        {"%12.2n|", {1234.5}, "    1 234,50|"}, {"%m", {1234.5}, "1 234,50"}, {"%.0m", {1234.5}, "1 235"},
        // percent and plain text
        {"%%", {}, "%"}, {"100%%", {}, "100%"}, {"%d%%", {5}, "5%"}, {"no conversions", {}, "no conversions"},
        {"", {}, ""}, {"%s: %d шт.", {"Окна", 3}, "Окна: 3 шт."}, {"%d", {1, 2, 3}, "1"}, // unused arguments are fine
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Format(Str(c.pattern), c.args), Str(c.expected)) << "pattern " << c.pattern;
    }
}

TEST(Format, AppendsToABufferAsItWouldReturnAndReturnsNoSpareRoom)
{
    // A line is built in one buffer kept from line to line: each text follows what
    // the buffer holds, the padding of a right-aligned number included.
    const FormatCase cases[] = {
        {"%6.2f|", {3.14159}, "  3,14|"},
        {"%-6.2f|", {3.14159}, "3,14  |"},
        {"a%9.1n b %5d", {12345.6, 7}, "a 12 345,6 b     7"},
        {"%s = %4.2f Па", {"DPI", -0.125}, "DPI = -0,13 Па"},
        {"%5.1f%5s", {kInf, "x"}, "  INF    x"},
        {"%2.2f(площадь) * %.d", {18.0, 3}, "18,00(площадь) * 3"},
    };
    // The buffer starts with text in it, so padding measured from the start of the buffer instead
    // of the start of the field would show. In the first row "  3,14" must get its two spaces
    // although seven characters already stand before it.
    QString buffer = QStringLiteral("начало:");
    QString expected = buffer;
    for (const FormatCase& c : cases) {
        const QString text = Format(Str(c.pattern), c.args);
        EXPECT_EQ(text, Str(c.expected)) << "pattern " << c.pattern;
        // A returned text may be kept for long, so its capacity must equal its size; the buffer of
        // AppendFormat is under no such check, as it is meant to be reused.
        EXPECT_EQ(text.capacity(), text.size()) << "pattern " << c.pattern;
        AppendFormat(buffer, Str(c.pattern), c.args);
        expected += Str(c.expected);
        EXPECT_EQ(buffer, expected) << "pattern " << c.pattern;
    }
    buffer.truncate(0);
    AppendFormatFloat(buffer, QStringLiteral("0.0"), 2.85);
    buffer += QLatin1Char('x');
    // The negative number picks the second section, which has no comma and brings its own
    // brackets. The result therefore has neither the thousands space of the first section nor a
    // minus: "(1234,50)". The x before it shows that the append leaves earlier text alone.
    AppendFormatFloat(buffer, QStringLiteral("#,##0.00;(0.00)"), -1234.5);
    EXPECT_EQ(buffer, Str("2,9x(1234,50)"));
    const QString number = FormatFloat(QStringLiteral("0.0"), 2.85);
    EXPECT_EQ(number.capacity(), number.size());
}

TEST(Format, DecimalSeparatorArgument)
{
    // The argument replaces the decimal separator alone: the thousands of %n are still parted by a
    // space, as in "1 234.50".
    EXPECT_EQ(Format("%.2f", {3.14159}, QLatin1Char('.')), "3.14");
    EXPECT_EQ(Format("%n", {1234.5}, QLatin1Char('.')), "1 234.50");
    EXPECT_EQ(Format("%g", {1.5}, QLatin1Char('.')), "1.5");
    EXPECT_EQ(Format("%.2e", {1.5}, QLatin1Char('.')), "1.5E+000");
}

TEST(Format, VeryLargeValuesPrintAllDigits)
{
    // The double nearest to 1e300 is not exactly that power of ten, and its full binary expansion
    // has other digits after about the seventeenth. The row of zeros holds because the digits come
    // from the shortest form, here a single 1, and the rest is filled with zeros.
    EXPECT_EQ(Format("%.0f", {1e300}), QLatin1String("1") + QString(300, QLatin1Char('0')));
    EXPECT_EQ(Format("%.2f", {1e300}), QLatin1String("1") + QString(300, QLatin1Char('0')) + QLatin1String(",00"));
    // This value is above the 64-bit integer range, which ends near 9.22e18, so a path through
    // long long would not give these digits.
    EXPECT_EQ(Format("%.0f", {1.5e20}), "150000000000000000000");
    // One digit and 4000 zeros make 4001 characters. The literal needs a long double with a wider
    // exponent than a double, whose largest value is about 1.8e308.
    EXPECT_EQ(Format("%.0f", {1e4000L}).size(), 4001);
}

// Half away from zero, applied to the shortest decimal form of the argument.
TEST(Format, DisplayRoundingTies)
{
    // The double written 0.95 lies a little below 0.95, so rounding its binary value would give
    // "0,9"; its shortest form is a true tie and goes up to "1,0". Rounding happens once, at the
    // asked digit: 1.0049999 stays "1,00" and does not climb through 1.005. 0.49999999999999994
    // must give "0", although adding 0.5 to it in double arithmetic yields 1. A carry may lengthen
    // the number, as when 9.95 becomes "10,0".
    const FormatCase cases[] = {
        {"%.1f", {0.95}, "1,0"},
        {"%.1f", {2.85}, "2,9"},
        {"%.1f", {0.05}, "0,1"},
        {"%.1f", {0.15}, "0,2"},
        {"%.1f", {0.25}, "0,3"},
        {"%.1f", {0.35}, "0,4"},
        {"%.1f", {1.45}, "1,5"},
        {"%.2f", {0.125}, "0,13"},
        {"%.2f", {0.145}, "0,15"},
        {"%.2f", {0.155}, "0,16"},
        {"%.2f", {1.005}, "1,01"},
        {"%.2f", {1.015}, "1,02"},
        {"%.2f", {2.675}, "2,68"},
        {"%.2f", {1.0049999}, "1,00"},
        {"%.0f", {0.5}, "1"},
        {"%.0f", {1.5}, "2"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {0.49999999999999994}, "0"},
        {"%.0f", {-2.5}, "-3"},
        {"%.1f", {-0.95}, "-1,0"},
        {"%.2f", {-0.125}, "-0,13"},
        {"%.2f", {-1.005}, "-1,01"},
        {"%.1f", {9.95}, "10,0"},
        {"%.2f", {99.995}, "100,00"},
        {"%.3f", {0.0005}, "0,001"},
        {"%.1f", {0.04}, "0,0"},
        {"%.3e", {2.0005}, "2,00E+000"},
        {"%.4e", {2.0005}, "2,001E+000"},
        {"%.2n", {1234.565}, "1 234,57"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Format(Str(c.pattern), c.args), Str(c.expected)) << c.pattern << " " << c.expected;
    }
}

TEST(Format, ZeroAfterRoundingHasNoMinus)
{
    // The sign is settled after rounding: -0.4 becomes 0 and loses its minus, while -0.5 is a tie,
    // goes away from zero to -1 and keeps it.
    EXPECT_EQ(Format("%.2f", {-0.001}), "0,00");
    EXPECT_EQ(Format("%.2f", {-0.0}), "0,00");
    EXPECT_EQ(Format("%.0f", {-0.4}), "0");
    EXPECT_EQ(Format("%.1n", {-0.04}), "0,0");
    EXPECT_EQ(Format("%.2e", {-0.0}), "0,0E+000");
    EXPECT_EQ(Format("%g", {-0.0}), "0");
    EXPECT_EQ(Format("%.0f", {-0.5}), "-1");
}

// The shortest form belongs to the argument's own type.
TEST(Format, LongDoubleArgumentsUseTheirOwnShortestForm)
{
    // The same digits typed as long double have the shortest form 0.95, a tie that goes up. The
    // cast below keeps the double's error, which the wider type can show, so the value is under
    // the tie and gives "0,9". Converting arguments to one common type before finding the shortest
    // form would break one of these results.
    EXPECT_EQ(Format("%.1f", {0.95L}), "1,0");
    // The double 0.95 is 0.94999999999999995559... as a long double.
    EXPECT_EQ(Format("%.1f", {static_cast<long double>(0.95)}), "0,9");
    EXPECT_EQ(Format("%.1f", {0.95}), "1,0");
    EXPECT_EQ(Format("%.2f", {1.005L}), "1,01");
    EXPECT_EQ(Format("%.2f", {static_cast<long double>(1.005)}), "1,00");
    // %g stops at 15 significant digits even for a long double, which could show more.
    EXPECT_EQ(Format("%g", {1.0L / 3}), "0,333333333333333");
    // Single-precision values (climate data, layer values) round as typed.
    EXPECT_EQ(Format("%.1f", {0.95f}), "1,0");
    // As a float this is about 2.67499995, which would round to "2,67" once widened to double. The
    // float's own shortest form is 2.675, so the tie goes up to "2,68".
    EXPECT_EQ(Format("%.2f", {2.675f}), "2,68");
}

TEST(Format, MismatchesAndBadPatternsThrow)
{
    // Here expected is a piece of the error message. A missing argument is named by the position
    // it would have had: after "%1:s" the next conversion wants argument 2, although two arguments
    // were given. The order inside a conversion matters as well: the minus stands before the
    // width, so in "%5-d" it is taken for an unknown letter.
    const FormatCase cases[] = {
        {"%d", {1.5}, "needs an integer"},
        {"%d", {1.5L}, "needs an integer"},
        {"%d", {"12"}, "needs an integer"},
        {"%u", {"12"}, "needs an integer"},
        {"%x", {2.0}, "needs an integer"},
        {"%s", {5}, "needs a text"},
        {"%s", {5.0}, "needs a text"},
        {"%f", {"1,5"}, "needs a number"},
        {"%e", {"1,5"}, "needs a number"},
        {"%g", {"1,5"}, "needs a number"},
        {"%n", {"1,5"}, "needs a number"},
        {"%m", {"1,5"}, "needs a number"},
        {"%u", {-1}, "non-negative"},
        {"%x", {-1}, "non-negative"},
        {"%d", {}, "argument 0"},
        {"%d %d", {1}, "argument 1"},
        {"%3:d", {1, 2}, "argument 3"},
        {"%1:s %s", {"a", "b"}, "argument 2"},
        {"%", {1}, "lone '%'"},
        {"abc%", {1}, "lone '%'"},
        {"%5", {1}, "no conversion letter"},
        {"%5.2", {1.0}, "no conversion letter"},
        {"%q", {1}, "unknown conversion"},
        {"%5-d", {1}, "unknown conversion"},
        {"%:d", {1}, "unknown conversion"},
        {"%*d", {1}, "not supported"},
        {"%.*f", {2, 1.0}, "not supported"},
        {"%99999999d", {1}, "too large"},
    };
    for (const FormatCase& c : cases) {
        // The exception is caught by hand because its text is checked too, for the reason and for
        // the pattern that caused it. If Format returns, ADD_FAILURE reports the row and the loop
        // goes on with the next.
        try {
            const QString result = Format(Str(c.pattern), c.args);
            ADD_FAILURE() << "no FormatError for " << c.pattern << ", got " << result.toStdString();
        } catch (const FormatError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.pattern << ": " << message;
            EXPECT_NE(message.find(c.pattern), std::string::npos) << "the message names the pattern: " << message;
        }
    }
}

TEST(Format, FormatErrorIsARuntimeError)
{
    // Callers that catch std::runtime_error also get pattern errors, without knowing the type
    // FormatError.
    EXPECT_THROW(Format("%d", {"x"}), std::runtime_error);
}

// ---------------------------------------------------------------------------
// FormatFloat

struct PatternCase {
    const char* pattern;
    double value;
    const char* expected;
};

TEST(FormatFloat, Patterns)
{
    // A 0 is a digit that must appear, a # one that may drop out: 0.995 under "0.##" rounds to
    // 1.00, then loses both zeros and the separator. Sections are chosen after rounding, so with a
    // third section 0.004 prints "zero" and 0.005 prints "0,01". An empty second section falls
    // back to the first one with a minus. In scientific patterns the count of integer places sets
    // the exponent: 1234 under "00.0E+0" is "12,3E+2", and 9.999 that rounds up to 10 is rescaled
    // to "1,00E+01". Quoted text has no pattern meaning.
    const PatternCase cases[] = {
        {"0.0", 1.0, "1,0"},
        {"0.0", 0.95, "1,0"},
        {"0.0", 2.85, "2,9"},
        {"0.0", -0.05, "-0,1"},
        {"0.0", 12.34, "12,3"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2.0, "2"},
        {"0.##", 1.005, "1,01"},
        {"0.##", 1234.5678, "1234,57"},
        {"0.##", 0.001, "0"},
        {"0.##", -1.5, "-1,5"},
        {"0.##", 0.995, "1"},
        {"0.###", 0.0005, "0,001"},
        {"0.###", 1.2, "1,2"},
        {"0.###", 2.0, "2"},
        {"0.00", 1.0, "1,00"},
        {"0.00", 0.125, "0,13"},
        {"0.00", -0.125, "-0,13"},
        {"0.00", 1.0049999, "1,00"},
        {"0.#", 0.25, "0,3"},
        {"0.#", -0.25, "-0,3"},
        {"0.#", 3.0, "3"},
        {"0.0#", 1.0, "1,0"},
        {"0.0#", 1.234, "1,23"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.4, "0"},
        {"0", 1234567.0, "1234567"},
        {"000", 5.0, "005"},
        {"000.0", -5.0, "-005,0"},
        {"#,##0.00", 1234567.891, "1 234 567,89"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", -1234.5, "-1 234,50"},
        {"#,##0", 999.5, "1 000"},
        {"#,##0", 100.0, "100"},
        {"0,0", 1234.0, "1 234"},
        {"00-00", 1234.0, "12-34"},
        {"0.00E+00", 1234.0, "1,23E+03"},
        {"0.00E+00", 0.000125, "1,25E-04"},
        {"0.00E+00", 0.0001255, "1,26E-04"},
        {"0.00E+00", 0.0, "0,00E+00"},
        {"0.00E+00", -1234.0, "-1,23E+03"},
        {"0.00E+00", 9.999, "1,00E+01"},
        {"0.0E-0", 1234.0, "1,2E3"},
        {"0.0E-0", 0.00123, "1,2E-3"},
        {"0.##E+000", 1500.0, "1,5E+003"},
        {"00.0E+0", 1234.0, "12,3E+2"},
        {"0.0e+00", 1234.0, "1,2e+03"},
        {"0.0' m'", 1.25, "1,3 m"},
        {"0.0\" m\"", 1.25, "1,3 m"},
        {"\"≈\"0.0", 1.25, "≈1,3"},
        {"0.0 м²", 12.25, "12,3 м²"},
        {"'0.#;E+0' 0", 5.0, "0.#;E+0 5"},
        {"0.00 'кВт'", 1.005, "1,01 кВт"},
        {"0.00;(0.00)", -1.5, "(1,50)"},
        {"0.00;(0.00)", 1.5, "1,50"},
        {"0.00;(0.00)", -0.001, "0,00"},
        {"0.00;(0.00);'zero'", 0.0, "zero"},
        {"0.00;(0.00);'zero'", -0.001, "zero"},
        {"0.00;(0.00);'zero'", 0.004, "zero"},
        {"0.00;(0.00);'zero'", 0.005, "0,01"},
        {"0.0;;'—'", -1.5, "-1,5"},
        {"0.0;;'—'", 0.0, "—"},
        {"0.0;'minus '0.00", -1.5, "minus 1,50"},
        {"", 1.5, "1,5"},
        {"", 1e-5, "1E-5"},
        {"0.0", -0.0, "0,0"},
        {"0.0", -0.04, "0,0"},
        {"0.0", kNaN, "NAN"},
        {"0.0", kInf, "INF"},
        {"0.0", -kInf, "-INF"},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(FormatFloat(Str(c.pattern), c.value), Str(c.expected))
            << "pattern " << c.pattern << " value " << c.value;
    }
}

// The classic function's documented table (1234, -1234, 0.5, 0), here with the
// program's "," decimal separator and " " thousands separator.
TEST(FormatFloat, ClassicTable)
{
    // The expected texts stand in the order of values below, so a column added to one needs the
    // same place in the other. "#.##" has no required digit at all: 0.5 loses its leading zero and
    // gives ",5", and 0 gives an empty text.
    const struct {
        const char* pattern;
        const char* expected[4];
    } rows[] = {
        {"0", {"1234", "-1234", "1", "0"}},
        {"0.00", {"1234,00", "-1234,00", "0,50", "0,00"}},
        {"#.##", {"1234", "-1234", ",5", ""}},
        {"#,##0.00", {"1 234,00", "-1 234,00", "0,50", "0,00"}},
        {"#,##0.00;(#,##0.00)", {"1 234,00", "(1 234,00)", "0,50", "0,00"}},
        {"#,##0.00;;Zero", {"1 234,00", "-1 234,00", "0,50", "Zero"}},
        {"0.000E+00", {"1,234E+03", "-1,234E+03", "5,000E-01", "0,000E+00"}},
        {"#.###E-0", {"1,234E3", "-1,234E3", "5E-1", "0E0"}},
    };
    const double values[4] = {1234.0, -1234.0, 0.5, 0.0};
    for (const auto& row : rows) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(FormatFloat(Str(row.pattern), values[i]), Str(row.expected[i]))
                << "pattern " << row.pattern << " value " << values[i];
        }
    }
}

TEST(FormatFloat, DecimalSeparatorAndLargeValues)
{
    // Patterns are written with a point for decimals and a comma for thousands, whatever the
    // output uses. The argument changes the printed decimal separator, not the space between
    // thousands.
    EXPECT_EQ(FormatFloat("0.##", 1.5, QLatin1Char('.')), "1.5");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, QLatin1Char('.')), "1 234.50");
    EXPECT_EQ(FormatFloat("0", 1e300), QLatin1String("1") + QString(300, QLatin1Char('0')));
}

TEST(FormatFloat, LongDoubleUsesItsOwnShortestForm)
{
    // The long double keeps its type through FormatFloat as it does through Format: 0.95L is a tie
    // and goes up, while the widened double lies below the tie and gives "0,9".
    EXPECT_EQ(FormatFloat("0.0", 0.95L), "1,0");
    EXPECT_EQ(FormatFloat("0.0", static_cast<long double>(0.95)), "0,9");
    EXPECT_EQ(FormatFloat("0.##", 1.005L), "1,01");
    EXPECT_EQ(FormatFloat("0.##", -2.5L), "-2,5");
}

// ---------------------------------------------------------------------------
// FloatToStr

TEST(FloatToStr, GeneralForms)
{
    // The form changes to an exponent when the number is below 0.0001 or its integer part needs
    // more than 15 digits: 0.0001 and 123456789012345 stay plain, 0.00001 and 1e15 do not. The
    // choice follows the rounding, so 999999999999999.9, which rounds to 1000000000000000 at 15
    // digits, prints "1E15".
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {0.000015, "1,5E-5"},
        {-0.000015, "-1,5E-5"},
        {0.00012345, "0,00012345"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e15, "1,5E15"},
        {-1.5e15, "-1,5E15"},
        {999999999999999.9, "1E15"},
        {-0.5, "-0,5"},
        {0.0, "0"},
        {-0.0, "0"},
        {100.0, "100"},
        {1.0, "1"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3.0, "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667"},
        {1.23456789012345678, "1,23456789012346"},
        {1e100, "1E100"},
        {1e-300, "1E-300"},
        {2.5e-308, "2,5E-308"},
        {1.7976931348623157e308, "1,79769313486232E308"},
        {kNaN, "NAN"},
        {kInf, "INF"},
        {-kInf, "-INF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStr(c.value), Str(c.expected)) << c.expected;
        // Widening a double to long double is exact, and 15 digits are too few to show the
        // difference between the two shortest forms, so both overloads must agree on every row.
        EXPECT_EQ(FloatToStr(static_cast<long double>(c.value)), Str(c.expected)) << c.expected;
    }
}

TEST(FloatToStr, PrecisionAndSeparator)
{
    EXPECT_EQ(FloatToStr(1.5, QLatin1Char('.')), "1.5");
    // The digit count also moves the limit for plain output: at 3 digits 1234 has one integer
    // digit too many and becomes "1,23E3", while 123 still fits.
    EXPECT_EQ(FloatToStr(1234.0, QLatin1Char(','), 3), "1,23E3");
    EXPECT_EQ(FloatToStr(123.0, QLatin1Char(','), 3), "123");
    // Seventeen digits bring out the error of the double 0.1. The long double below is close
    // enough to 0.1 to read "0,1" at 18.
    EXPECT_EQ(FloatToStr(0.1, QLatin1Char(','), 17), "0,10000000000000001");
    EXPECT_EQ(FloatToStr(0.1L, QLatin1Char(','), 18), "0,1");
    EXPECT_EQ(FloatToStr(1e4000L), "1E4000");
    // The C library rounds correctly: 0.125 is exact, so the tie goes to even.
    EXPECT_EQ(FloatToStr(0.125, QLatin1Char(','), 2), "0,12");
}

// ---------------------------------------------------------------------------
// RoundDisplay

TEST(RoundDisplay, HalfAwayOnTheShortestForm)
{
    // Results are compared exactly, without a tolerance: RoundDisplay has to return the very
    // double that the rounded decimal text stands for, which a multiply, round and divide does not
    // guarantee.
    EXPECT_EQ(RoundDisplay(0.95, 1), 1.0);
    EXPECT_EQ(RoundDisplay(2.85, 1), 2.9);
    EXPECT_EQ(RoundDisplay(1.005, 2), 1.01);
    EXPECT_EQ(RoundDisplay(0.125, 2), 0.13);
    EXPECT_EQ(RoundDisplay(2.5, 0), 3.0);
    EXPECT_EQ(RoundDisplay(-2.5, 0), -3.0);
    EXPECT_EQ(RoundDisplay(-0.125, 2), -0.13);
    EXPECT_EQ(RoundDisplay(1.0049999, 2), 1.0);
    // Negative digits round to the left of the separator: -2 means hundreds, so 1234.5 gives 1200,
    // and the tie 1250 goes away from zero to 1300.
    EXPECT_EQ(RoundDisplay(1234.5, -2), 1200.0);
    EXPECT_EQ(RoundDisplay(1250.0, -2), 1300.0);
    // The shortest form has fewer decimals than asked for, so the value must come back unchanged.
    EXPECT_EQ(RoundDisplay(1.23, 5), 1.23);
    EXPECT_EQ(RoundDisplay(0.1 + 0.2, 15), 0.3);
    // 0.0 and -0.0 compare equal, so the EXPECT_EQ on the next line could not see a leftover
    // minus; the sign bit has to be asked for.
    EXPECT_FALSE(std::signbit(RoundDisplay(-0.001, 2)));
    EXPECT_EQ(RoundDisplay(-0.001, 2), 0.0);
    EXPECT_TRUE(std::isnan(RoundDisplay(kNaN, 2)));
    EXPECT_EQ(RoundDisplay(kInf, 2), kInf);
    // The largest finite double must survive the trip: printed at 0 decimals and read back, it may
    // not turn into infinity.
    EXPECT_EQ(RoundDisplay(1.7976931348623157e308, 0), 1.7976931348623157e308);

    EXPECT_EQ(RoundDisplay(0.95L, 1), 1.0L);
    EXPECT_EQ(RoundDisplay(static_cast<long double>(0.95), 1), 0.9L);
    EXPECT_EQ(RoundDisplay(1.005L, 2), 1.01L);
}

// ---------------------------------------------------------------------------
// RoundHalfEven

TEST(RoundHalfEven, TiesToEven)
{
    // Ties go to the even neighbour, unlike in RoundDisplay: 2.5 gives 2 and 3.5 gives 4. A value
    // just past the tie, such as 2.5000001, goes to the nearer one. LLONG_MAX as a long double
    // needs a 64-bit mantissa to be held exactly.
    const struct {
        long double value;
        long long expected;
    } cases[] = {
        {2.5L, 2},
        {3.5L, 4},
        {-2.5L, -2},
        {-3.5L, -4},
        {0.5L, 0},
        {-0.5L, 0},
        {1.5L, 2},
        {2.4L, 2},
        {2.6L, 3},
        {-2.6L, -3},
        {2.4999L, 2},
        {2.5000001L, 3},
        {0.0L, 0},
        {7.0L, 7},
        {1e18L, 1000000000000000000LL},
        {-9223372036854775808.0L, LLONG_MIN},
        {9223372036854775807.0L, LLONG_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << static_cast<double>(c.value);
    }
    EXPECT_EQ(RoundHalfEven32(2.5L), 2);
    EXPECT_EQ(RoundHalfEven32(-3.5L), -4);
    // The range is judged after rounding: 2147483647.4 is above INT_MAX as it stands but rounds
    // down to it and is accepted.
    EXPECT_EQ(RoundHalfEven32(2147483647.4L), INT_MAX);
    EXPECT_EQ(RoundHalfEven32(-2147483648.5L), INT_MIN); // tie to the even -2147483648
}

TEST(RoundHalfEven, RangeErrors)
{
    // NaN, the infinities and values outside the 64-bit range throw instead of giving some
    // integer. 9223372036854775808 is one past LLONG_MAX. The 32-bit function has to refuse all of
    // them as well.
    const long double bad64[] = {
        std::numeric_limits<long double>::quiet_NaN(),
        std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
        1e19L,
        -1e19L,
        9223372036854775808.0L,
        -9223372036854775810.0L,
    };
    for (long double v : bad64) {
        EXPECT_THROW(RoundHalfEven(v), std::range_error) << static_cast<double>(v);
        EXPECT_THROW(RoundHalfEven32(v), std::range_error) << static_cast<double>(v);
    }
    // 2147483647.5 is a tie whose even neighbour is 2147483648, one past INT_MAX, so it throws,
    // while the matching tie at the negative end lands on INT_MIN and passes. -2147483648.6 is no
    // tie and rounds to a value below the range.
    const long double bad32[] = {2147483647.5L, 2147483648.0L, -2147483649.0L, -2147483648.6L, 1e10L};
    for (long double v : bad32) {
        EXPECT_THROW(RoundHalfEven32(v), std::range_error) << static_cast<double>(v);
    }
    try {
        RoundHalfEven32(1e10L);
        ADD_FAILURE() << "no range_error";
    } catch (const std::range_error& e) {
        EXPECT_NE(std::string(e.what()).find("32-bit"), std::string::npos) << e.what();
    }
    try {
        RoundHalfEven(std::numeric_limits<long double>::quiet_NaN());
        ADD_FAILURE() << "no range_error";
    } catch (const std::range_error& e) {
        EXPECT_NE(std::string(e.what()).find("NaN"), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------------------
// ParseFloat

TEST(ParseFloat, AcceptedTexts)
{
    // Blanks around the number, a plus and a missing digit on one side of the separator are
    // accepted. The results must be the same doubles the compiler makes of the literals. A zero
    // with a huge exponent is still 0, so the exponent may not be rejected before the digits are
    // known.
    const struct {
        const char* text;
        DecimalSeparators accepted;
        double expected;
    } cases[] = {
        {"1,5", DecimalSeparators::Both, 1.5},
        {"1.5", DecimalSeparators::Both, 1.5},
        {"1,5", DecimalSeparators::Comma, 1.5},
        {"1.5", DecimalSeparators::Point, 1.5},
        {".5", DecimalSeparators::Both, 0.5},
        {",5", DecimalSeparators::Comma, 0.5},
        {"5.", DecimalSeparators::Both, 5.0},
        {"5,", DecimalSeparators::Both, 5.0},
        {"1E-5", DecimalSeparators::Both, 1e-5},
        {"1e5", DecimalSeparators::Both, 1e5},
        {"1,5E+3", DecimalSeparators::Both, 1500.0},
        {"  -2,5  ", DecimalSeparators::Both, -2.5},
        {"\t1,5\r\n", DecimalSeparators::Both, 1.5},
        {"+3", DecimalSeparators::Both, 3.0},
        {"-0", DecimalSeparators::Both, -0.0},
        {"007", DecimalSeparators::Both, 7.0},
        {"0,1", DecimalSeparators::Both, 0.1},
        {"2,675", DecimalSeparators::Both, 2.675},
        {"1,7976931348623157E308", DecimalSeparators::Both, 1.7976931348623157e308},
        {"4,9E-324", DecimalSeparators::Both, 4.9e-324},
        {"1E-400", DecimalSeparators::Both, 0.0}, // below the smallest double: zero
        {"0E999999999999999999", DecimalSeparators::Both, 0.0},
        {"123456789012345678901234567890", DecimalSeparators::Both, 1.2345678901234568e29},
    };
    for (const auto& c : cases) {
        const auto value = ParseFloat(Str(c.text), c.accepted);
        // A refused text ends the test here, because the next line dereferences the optional.
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.expected) << c.text;
    }
    // The table cannot tell -0.0 from 0.0, as they compare equal, so the sign is checked apart.
    EXPECT_TRUE(std::signbit(*ParseFloat("-0")));
}

TEST(ParseFloat, RejectedTexts)
{
    // Thousands are not understood: a space, a no-break space or a second separator makes the text
    // invalid, even where one separator is a comma and the other a point. Overflow is refused,
    // unlike underflow, which reads as zero. An exponent too long for an integer, as in the last
    // row, must end as a refusal too.
    const struct {
        const char* text;
        DecimalSeparators accepted;
    } cases[] = {
        {"", DecimalSeparators::Both},
        {" ", DecimalSeparators::Both},
        {"1,2,3", DecimalSeparators::Both},
        {"1,000.5", DecimalSeparators::Both},
        {"1.5", DecimalSeparators::Comma},
        {"1,5", DecimalSeparators::Point},
        {"abc", DecimalSeparators::Both},
        {"1e", DecimalSeparators::Both},
        {"1e+", DecimalSeparators::Both},
        {"e5", DecimalSeparators::Both},
        {"-", DecimalSeparators::Both},
        {"+", DecimalSeparators::Both},
        {",", DecimalSeparators::Both},
        {"-,", DecimalSeparators::Both},
        {"1 000", DecimalSeparators::Both},
        {"1 000,5", DecimalSeparators::Both},
        {"1\u00A0000", DecimalSeparators::Both},
        {"1,5x", DecimalSeparators::Both},
        {"1 ,5", DecimalSeparators::Both},
        {"--1", DecimalSeparators::Both},
        {"+-1", DecimalSeparators::Both},
        {"0x10", DecimalSeparators::Both},
        {"inf", DecimalSeparators::Both},
        {"nan", DecimalSeparators::Both},
        {"1e5.5", DecimalSeparators::Both},
        {"1e 5", DecimalSeparators::Both},
        {"١٢", DecimalSeparators::Both}, // Arabic-Indic digits
        {"1E400", DecimalSeparators::Both},
        {"-1E400", DecimalSeparators::Both},
        {"1E99999999999999999999", DecimalSeparators::Both},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseFloat(Str(c.text), c.accepted).has_value()) << "\"" << c.text << "\"";
    }
}

TEST(ParseFloat, LongDouble)
{
    // The limits are those of long double: 1E400, refused by ParseFloat, is a value here, 1E5000
    // is too large, and 1E-5000 falls to zero without being refused.
    EXPECT_EQ(ParseLongDouble("0,1"), 0.1L);
    EXPECT_EQ(ParseLongDouble(" -2.5 "), -2.5L);
    EXPECT_EQ(ParseLongDouble("1E400"), 1e400L); // fits a long double
    EXPECT_FALSE(ParseLongDouble("1E5000").has_value());
    EXPECT_FALSE(ParseLongDouble("1.5", DecimalSeparators::Comma).has_value());
    EXPECT_FALSE(ParseLongDouble("").has_value());
    EXPECT_EQ(ParseLongDouble("1E-5000"), 0.0L);
}

// ---------------------------------------------------------------------------
// ParseInt

TEST(ParseInt, Texts)
{
    // Leading blanks are skipped but a trailing one spoils the number. Hexadecimal is marked by $
    // or 0x, after the sign if there is one. The limits apply to the signed value, so "-$80000000"
    // is INT_MIN while "$80000000" is refused, and "$FFFFFFFF" is not wrapped to -1.
    const struct {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"42", 42},
        {"  42", 42},
        {"\t42", 42},
        {"-42", -42},
        {"+7", 7},
        {"0", 0},
        {"00012", 12},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {" $7FFFFFFF", INT_MAX},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-$80000000", INT_MIN},
        {"42 ", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"$FFFFFFFF", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12a", std::nullopt},
        {"FF", std::nullopt},
        {"1.0", std::nullopt},
        {"1,0", std::nullopt},
        {"1 000", std::nullopt},
        {"- 1", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInt(Str(c.text)), c.expected) << "\"" << c.text << "\"";
    }
}

// The XML reader parses numbers straight from the attribute's UTF-8 bytes: every text
// must read exactly as through QString, whatever it holds (blanks, signs, both
// separators, exponents, letters, Cyrillic, overflow and underflow).
TEST(ParseFloatUtf8, ReadsEveryTextAsTheQStringParser)
{
    // The no-break space and the 1 after it are two literals because a hex escape takes every hex
    // digit that follows: written together, \xa01 would be read as one escape.
    const char* const fixed[] = {"", " ", "0", "-0", "+0", "1,5", "1.5", " 1,5\t", "1,5,5", "1.2.3", ".5", ",5", "5.",
        "-.5", "1e3", "1E+3", "1e-3", "1e", "1e+", "e3", "+-1", "--1", "1 2", "1e400", "-1e400", "1e-400", "-1e-400",
        "0e999999", "INF", "NAN", "-NAN", "1Ж", "Ж1",
        "\xc2\xa0"
        "1",
        "00000000000000000000000000000001.5",
        "123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890,25"};
    for (const char* text : fixed) {
        const std::optional<double> expected = ParseFloat(QString::fromUtf8(text));
        const std::optional<double> actual = ParseFloatUtf8(text);
        // Both parsers have to agree on refusing before the values are compared; ParseFloat serves
        // as the reference, so no expected numbers are written down here.
        ASSERT_EQ(actual.has_value(), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(*actual, *expected) << text;
            EXPECT_EQ(std::signbit(*actual), std::signbit(*expected)) << text;
        }
    }

    // The letters are strings, not chars, because Ж takes two bytes in UTF-8. They are chosen to
    // collide: digits, both separators, exponent letters, signs and blanks often form texts that
    // are almost numbers.
    const std::string alphabet[] = {"0", "1", "5", "9", ",", ".", "e", "E", "+", "-", " ", "\t", "Ж", "x"};
    // A fixed seed repeats the same texts on each run with the same library, so a failure can be
    // reproduced.
    std::mt19937 random(36);
    std::uniform_int_distribution<int> length(0, 10);
    // The upper bound is included in the distribution, hence the size less one: 14 entries give
    // picks from 0 to 13.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(alphabet)) - 1);
    for (int n = 0; n < 200000; ++n) {
        std::string text;
        // The length is drawn once, when the loop starts, and a draw of 0 leaves the text empty.
        // It counts letters, so a text with Ж has more bytes than that.
        for (int i = length(random); i > 0; --i)
            text += alphabet[pick(random)];
        for (const DecimalSeparators accepted :
            {DecimalSeparators::Both, DecimalSeparators::Comma, DecimalSeparators::Point}) {
            const std::optional<double> expected = ParseFloat(QString::fromStdString(text), accepted);
            const std::optional<double> actual = ParseFloatUtf8(text, accepted);
            // ASSERT is used for the random texts, so the first difference ends the test and names
            // its text, instead of one fault being reported thousands of times.
            ASSERT_EQ(actual.has_value(), expected.has_value()) << text;
            if (expected) {
                ASSERT_EQ(*actual, *expected) << text;
                ASSERT_EQ(std::signbit(*actual), std::signbit(*expected)) << text;
            }
        }
    }
}

} // namespace
} // namespace zorvan
