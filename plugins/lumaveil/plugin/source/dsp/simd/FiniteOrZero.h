#pragma once

#include <cmath>
#include <limits>

namespace simd
{
// x where it is finite, else 0: std::isfinite in a form loops take in whole vectors (NaN fails the comparison).
inline float finiteOrZero (float x)
{
    return std::abs (x) <= std::numeric_limits<float>::max() ? x : 0.0f;
}
} // namespace simd
