// The two rounding rules: half away from zero on the shortest decimal form for display,
// half to even for the whole numbers of the calculations.
#include "platform/text_format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/text_format_digits.h"

namespace zorvan {

using namespace text_format_internal;

namespace {

// Spells the digits as a fraction scaled by pointPos and reads that back, which yields the nearest
// F: digits "125" with pointPos 1 become "0.125e1", that is 1.25.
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
    // value is still 0 at this point, so the sign of pointPos has to decide between infinity and
    // zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Only reachable by rounding the largest values up (negative decimals).
        const F big = d.pointPos > 0 ? std::numeric_limits<F>::infinity() : F(0);
        return d.negative ? -big : big;
    }
    return value;
}

// Rounds the shortest decimal digits, not the binary value: 1.005 is stored slightly below its
// decimal form, yet two decimals give 1.01. NaN and infinities pass through unchanged, and -0
// comes back as +0.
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

long double RoundHalfEvenWhole(long double value, const char* function)
{
    // NaN has to stop here: it compares false with every bound, so it would slip through the
    // callers' range checks into an undefined cast.
    if (std::isnan(value))
        throw std::range_error(std::string(function) + ": NaN has no whole-number value");
    if (std::isinf(value))
        throw std::range_error(
            std::string(function) + ": " + (value > 0 ? "+infinity" : "-infinity") + " has no whole-number value");
    // floor goes downwards for negatives too, so fraction lies in [0, 1) for either sign.
    const long double floor = std::floor(value);
    const long double fraction = value - floor; // exact
    if (fraction > 0.5L)
        return floor + 1;
    if (fraction < 0.5L)
        return floor;
    // At an exact half the even neighbour wins: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3,
    // which is odd, so it gives -2.
    return std::fmod(floor, 2.0L) == 0 ? floor : floor + 1;
}

// Reports the value as passed in, before rounding.
[[noreturn]] void ThrowOutOfRange(long double value, const char* function, const char* range)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    throw std::range_error(std::string(function) + ": " + buffer + " does not fit into " + range);
}

} // namespace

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
    // The rounded number is tested, not the input: 2147483647.4 still fits, while 2147483647.5
    // rounds to 2147483648 and throws.
    if (whole < static_cast<long double>(INT_MIN) || whole > static_cast<long double>(INT_MAX))
        ThrowOutOfRange(value, "RoundHalfEven32", "a 32-bit integer");
    return static_cast<int>(whole);
}

} // namespace zorvan
