#pragma once
// Number rules shared by the calculations.

#include <cmath>

namespace zorvan {

// A double counts as zero when its absolute value is at most this.
inline constexpr double kZeroTolerance = 1e-12;

inline bool IsZero(double value)
{
    return std::fabs(value) <= kZeroTolerance;
}

} // namespace zorvan
