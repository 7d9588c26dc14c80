// The general float text (FloatToStr, "1E-5") and the shortest decimal form of a float.
#include "platform/text_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

#include "platform/text_format_digits.h"

namespace zorvan {

using namespace text_format_internal;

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

} // namespace zorvan
