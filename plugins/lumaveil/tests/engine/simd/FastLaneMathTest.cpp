#include "dsp/simd/FastLaneMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using simd::Double2;

// The worst relative error of fastExp against the library over n + 1 points from `from` to `to`, two at a time.
double worstError (double from, double to, int n)
{
    double worst = 0.0;
    for (int i = 0; i <= n; i += 2)
    {
        const double x[2] = { from + (to - from) * i / n, from + (to - from) * std::min (i + 1, n) / n };
        const Double2 y = simd::fastExp (Double2::make (x[0], x[1]));
        for (int lane = 0; lane < 2; ++lane)
            worst = std::max (worst, std::abs ((lane == 0 ? y.left() : y.right()) / std::exp (x[lane]) - 1.0));
    }
    return worst;
}
} // namespace

TEST (FastLaneMath, ExpStaysWithinItsRelativeBound)
{
    EXPECT_LT (worstError (-690.0, 690.0, 2000000), 1.1e-8);
    EXPECT_LT (worstError (-1.0, 1.0, 200000), 1.1e-8);
    // The drive's Gaussian for shaper inputs up to 30, and the ducker's gains for reductions of 0 to 36 dB.
    EXPECT_LT (worstError (-450.0, 0.0, 200000), 1.1e-8);
    EXPECT_LT (worstError (-4.2, 0.0, 200000), 1.1e-8);
}

TEST (FastLaneMath, ExpClampsItsArgumentAndPassesNaN)
{
    const auto clamped = simd::fastExp (Double2::make (-1000.0, 1000.0));
    EXPECT_EQ (clamped.left(), std::ldexp (1.0, -1000));
    EXPECT_EQ (clamped.right(), std::ldexp (1.0, 1000));

    const auto nan = simd::fastExp (Double2::broadcast (std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE (std::isnan (nan.left()) && std::isnan (nan.right()));
}
