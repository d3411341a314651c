/*
 * Checks the vectorised arctangent, sine, cosine, rounding and phase wrapping against the standard
 * library or an exact property of the result. Inputs are packed four at a time into one vector,
 * and each lane is read back and compared as a scalar. The tests share no state, and the random
 * inputs come from a fixed seed.
 */
#include "dsp/pitch/PhaseMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

// Each lane of the four-bin phase maths against the library, in the ranges the layer uses.
namespace
{
constexpr double twoPi = 6.283185307179586;

// Stores all four lanes to pick one, so lane must be 0 to 3.
float laneOf (simd::Float4 x, int lane)
{
    float lanes[4];
    x.store (lanes);
    return lanes[lane];
}
} // namespace

// Within one float ulp of pi, for the signed zeros and axes as for random bins.
TEST (PhaseMath, Atan2MatchesTheLibraryWithinFloatPrecision)
{
    const float special[] = { 0.0f, -0.0f, 1.0e-30f, -3.0e-20f, 1.0e-3f, 0.3f, -0.41421f, 0.41422f, 1.0f, -1.0f,
                              2.4142f, -7.5f, 1.0e3f, -4.0e6f, 1.0e20f };
    // All 225 ordered pairs of the special values come first, so both arguments meet zeros of
    // either sign, including both at once.
    std::vector<std::pair<float, float>> cases;
    for (float y : special)
        for (float x : special)
            cases.emplace_back (y, x);
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> distribution (-2.0f, 2.0f);
    // 400000 is a multiple of four, so the loop below drops no pair at its end.
    while (cases.size() < 400000)
        cases.emplace_back (distribution (generator), distribution (generator));

    for (size_t i = 0; i + 4 <= cases.size(); i += 4)
    {
        float ys[4], xs[4];
        for (int lane = 0; lane < 4; ++lane)
            std::tie (ys[lane], xs[lane]) = cases[i + (size_t) lane];
        const auto result = phasemath::atan2 (simd::Float4::load (ys), simd::Float4::load (xs));
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_NEAR (laneOf (result, lane), std::atan2 (ys[lane], xs[lane]), 2.4e-7f) << "y " << ys[lane] << " x " << xs[lane];
    }
}

TEST (PhaseMath, SinCosMatchTheLibraryWithinFloatPrecisionOverWrappedPhases)
{
    float worstSine = 0.0f, worstCosine = 0.0f;
    for (int i = -65440; i <= 65440; i += 4)
    {
        float x[4];
        // 65440 * 6.0e-5 is about 3.926, so the sweep runs past pi on both sides.
        for (int lane = 0; lane < 4; ++lane)
            x[lane] = (float) (i + lane) * 6.0e-5f;
        simd::Float4 s, c;
        phasemath::sinCos (simd::Float4::load (x), s, c);
        for (int lane = 0; lane < 4; ++lane)
        {
            worstSine = std::max (worstSine, std::abs (laneOf (s, lane) - std::sin (x[lane])));
            worstCosine = std::max (worstCosine, std::abs (laneOf (c, lane) - std::cos (x[lane])));
        }
    }
    EXPECT_LT (worstSine, 1.5e-7f);
    EXPECT_LT (worstCosine, 1.5e-7f);
}

TEST (PhaseMath, RoundAndWrapKeepTheExactMaths)
{
    // 0.49999997 must give 0, though adding 0.5 to it in float rounds up to 1. Ties leave zero:
    // -2.5 gives -3.
    for (float x : { 0.0f, 0.49999997f, 0.5f, -0.5f, 1.5f, -2.5f, 2.4999998f, 511.5f, -1023.49994f, 8.0e6f })
        EXPECT_EQ (laneOf (phasemath::roundHalfAway (simd::Float4::broadcast (x)), 0), std::round (x)) << x;

    for (double x = -4000.0; x < 4000.0; x += 0.37)
    {
        const float wrapped = laneOf (phasemath::wrap (simd::Float4::broadcast ((float) x)), 0);
        EXPECT_LE (std::abs (wrapped), 3.1416f);
        // The wrapped value may differ from x only by whole turns: -4000 plus 637 turns is about
        // 2.389. Subtracting the float x keeps its conversion error out of the result.
        EXPECT_NEAR (std::remainder ((double) wrapped - (double) (float) x, twoPi), 0.0, 1.0e-6) << x;
    }
}
