// The digit core of the number texts against the texts as they were printed before
// (text_format_reference.cpp): the same text for every pattern on a fixed sample of
// random and edge values — ties at every decimal place and values a few units in the
// last place off them, subnormals, the largest and smallest exponents, negative zero —
// as double and as long double. The sample's size keeps the suite quick;
// ZORVAN_TEXT_DIFF_VALUES raises it for a longer run.
#include <gtest/gtest.h>

#include <QString>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/text_format.h"
#include "platform/text_format_reference.h"

namespace zorvan {
namespace {

template <class F> std::vector<F> EdgeValues()
{
    using L = std::numeric_limits<F>;
    std::vector<F> values = {F(0), -F(0), L::denorm_min(), L::min(), L::max(), L::lowest(), L::epsilon(), L::min() / 2,
        L::min() - L::denorm_min(), L::infinity(), -L::infinity(), L::quiet_NaN(), F(0.95), F(2.85), F(1.005), F(9.995),
        F(99.995), F(0.125), F(-0.125), F(2.5), F(-2.5), F(0.5), F(-0.5), F(1e-5), F(1e-4), F(9.99999e-5), F(1e15),
        F(1e16), F(999999999999999.5), F(123456789012345678.0), F(0.1) + F(0.2), F(1) / F(3), F(2) / F(3), F(-1e-300),
        F(1e300), F(4.35), F(1.45), F(-0.0005), F(0.0049999999)};
    for (int e = -30; e <= 30; ++e) {
        const F power = std::pow(F(10), F(e));
        values.push_back(power);
        values.push_back(F(5) * power);
        values.push_back(F(9.5) * power);
        values.push_back(-F(0.15) * power);
    }
    return values;
}

// Random values of every kind: any bit pattern (every exponent, subnormals, NaNs),
// decimals with a few places (ties of the display rounding), binary fractions (exact
// ties) and ordinary engineering magnitudes.
class Sampler {
public:
    double Double()
    {
        switch (m_random() % 5) {
        case 0: return std::bit_cast<double>(m_random());
        case 4: {
            // A few units in the last place around a half at 0..6 decimals: where
            // rounding the binary value and rounding its decimal form part ways.
            const double places = std::pow(10.0, static_cast<double>(m_random() % 7));
            double value = (static_cast<double>(m_random() % 2000000) - 1000000 + 0.5) / places;
            for (int step = static_cast<int>(m_random() % 9) - 4; step != 0; step += step > 0 ? -1 : 1)
                value = std::nextafter(value, step > 0 ? HUGE_VAL : -HUGE_VAL);
            return value;
        }
        case 1: {
            const double whole = static_cast<double>(m_random() % 2000000) - 1000000;
            return whole / std::pow(10.0, static_cast<double>(m_random() % 7));
        }
        case 2: return static_cast<double>(static_cast<std::int64_t>(m_random() % 200001) - 100000) / 1024.0;
        default:
            return std::ldexp(
                static_cast<double>(m_random() % 1000000) - 500000, static_cast<int>(m_random() % 60) - 40);
        }
    }
    long double LongDouble()
    {
        switch (m_random() % 3) {
        case 0: return static_cast<long double>(Double());
        case 1: {
            const long double whole = static_cast<long double>(m_random() % 2000000) - 1000000;
            return whole / std::pow(10.0L, static_cast<long double>(m_random() % 9));
        }
        default:
            return std::ldexp(static_cast<long double>(m_random() >> 1) * (m_random() % 2 ? 1 : -1),
                static_cast<int>(m_random() % 400) - 200);
        }
    }

private:
    std::mt19937_64 m_random {20240521};
};

std::size_t SampleSize()
{
    if (const char* text = std::getenv("ZORVAN_TEXT_DIFF_VALUES"))
        return static_cast<std::size_t>(std::strtoull(text, nullptr, 10));
    return 40000;
}

const char* const kFormatPatterns[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%.6f", "%.15f", "%.16f", "%f", "%8.2f",
    "%-7.1f|", "%2.f", "%.2n", "%.0m", "%.3e", "%e", "%g", "%.4g", "%.20g"};
const char* const kFloatPatterns[]
    = {"0.##", "0.0", "#,##0.00", "0.00E+00", "0.###E-0", "#.#;(#.#);'zero'", "", "00.000", "#"};

// Every text of one value, old and new side by side; the first difference fails.
template <class F> bool SameTexts(F value, std::string& difference)
{
    const auto check = [&](const QString& what, const QString& now, const QString& before) {
        if (now == before)
            return true;
        difference = what.toStdString() + " of " + std::to_string(static_cast<long double>(value)) + ": \""
            + now.toStdString() + "\", before \"" + before.toStdString() + "\"";
        return false;
    };
    for (const char* pattern : kFormatPatterns) {
        const QString p = QString::fromLatin1(pattern);
        if (!check(p, Format(p, {value}), reference::Format(p, {value})))
            return false;
    }
    for (const char* pattern : kFloatPatterns) {
        const QString p = QString::fromLatin1(pattern);
        if (!check(p, FormatFloat(p, value), reference::FormatFloat(p, value)))
            return false;
    }
    for (const int precision : {15, 7, 1, 18, 40}) {
        if (!check(QStringLiteral("FloatToStr %1").arg(precision), FloatToStr(value, QLatin1Char('.'), precision),
                reference::FloatToStr(value, QLatin1Char('.'), precision)))
            return false;
    }
    for (const int decimals : {0, 1, 2, 3}) {
        const F now = RoundDisplay(value, decimals);
        const F before = reference::RoundDisplay(value, decimals);
        if (!(now == before || (std::isnan(now) && std::isnan(before))) || std::signbit(now) != std::signbit(before)) {
            difference
                = "RoundDisplay " + std::to_string(decimals) + " of " + std::to_string(static_cast<long double>(value));
            return false;
        }
    }
    return true;
}

template <class F> bool SameBytes(F value, std::string& difference)
{
    if constexpr (std::is_same_v<F, double>) {
        char bytes[kFloatTextCapacity];
        const QString before = reference::FloatToStr(value, QLatin1Char('.'));
        const QString now = QString::fromLatin1(bytes, FloatToChars(bytes, value, '.'));
        if (now != before) {
            difference = "FloatToChars: \"" + now.toStdString() + "\", before \"" + before.toStdString() + "\"";
            return false;
        }
    }
    return true;
}

TEST(TextFormatDifferential, EdgeValuesPrintAsBefore)
{
    std::string difference;
    for (const double value : EdgeValues<double>()) {
        ASSERT_TRUE(SameTexts(value, difference) && SameBytes(value, difference)) << difference;
    }
    for (const long double value : EdgeValues<long double>())
        ASSERT_TRUE(SameTexts(value, difference)) << "long double " << difference;
}

TEST(TextFormatDifferential, RandomDoublesPrintAsBefore)
{
    Sampler sample;
    std::string difference;
    const std::size_t count = SampleSize();
    for (std::size_t i = 0; i < count; ++i) {
        const double value = sample.Double();
        ASSERT_TRUE(SameTexts(value, difference) && SameBytes(value, difference)) << difference;
    }
}

TEST(TextFormatDifferential, RandomLongDoublesPrintAsBefore)
{
    Sampler sample;
    std::string difference;
    const std::size_t count = SampleSize() / 4;
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_TRUE(SameTexts(sample.LongDouble(), difference)) << "long double " << difference;
}

} // namespace
} // namespace zorvan

namespace zorvan {
namespace {

// The double of a float's shortest decimal form, the way the digits give it.
double ShortestByDigits(float value)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, result);
    return result;
}

// ShortestAsDouble takes a shortcut for the usual values; it must give the very double
// the digits give, for floats of every exponent (a stride through all of them, both
// signs) and for the decimals of a few places that protocols are full of.
TEST(TextFormatDifferential, FloatsReadAsTheirShortestDecimalForm)
{
    int mismatches = 0;
    const auto check = [&mismatches](float value) {
        const double quick = ShortestAsDouble(value);
        const double digits = ShortestByDigits(value);
        if (std::bit_cast<std::uint64_t>(quick) != std::bit_cast<std::uint64_t>(digits) && ++mismatches <= 5)
            ADD_FAILURE() << "float " << value << ": " << quick << " instead of " << digits;
    };
    for (std::uint32_t bits = 0; bits < 0x7F800000U; bits += 4099) {
        check(std::bit_cast<float>(bits));
        check(-std::bit_cast<float>(bits));
    }
    for (const double scale : {1.0, 10.0, 100.0, 1000.0, 10000.0})
        for (int k = -200000; k <= 200000; ++k)
            check(static_cast<float>(k / scale));
    for (const float edge : {1.0F, 10.0F, 1e6F, 0.1F, 1e-4F, 9.99999e-5F, 8388607.5F, 8388608.0F, 0.5F, 2.0F, 1024.0F})
        check(edge);
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace zorvan
