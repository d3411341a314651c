/*
 * Measures the lane versions of tanh, x / tanh x, exp, log and sin against the scalar standard
 * library, once for each lane type. An Approximation pairs an input grid with its reference and
 * limit; evaluate pushes the grid through the lanes in groups, and expectWithinLimit keeps the
 * worst error of the run. A second test covers the values a grid cannot judge by error:
 * infinities, saturation and NaN.
 */
#include "dsp/simd/LaneMath.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>
#include <vector>

namespace
{
// Dense linear grids over the ranges plus logarithmic runs of tiny and huge magnitudes of both signs.
std::vector<double> grid (double from, double to, int points, bool withMagnitudes)
{
    std::vector<double> x;
    // Gives points + 1 values, so both ends of the range are included.
    for (int i = 0; i <= points; ++i)
        x.push_back (from + (to - from) * i / points);
    // The quarter steps of the exponent are exact in binary, so the run lands on 0 and 300 exactly
    // and adds 1 and -1 among its values.
    if (withMagnitudes)
        for (double e = -300.0; e <= 300.0; e += 0.25)
            for (double sign : { -1.0, 1.0 })
                x.push_back (sign * std::pow (10.0, e));
    return x;
}

// f applied to x through one lane type, two or four inputs at a time (the last group padded with 1).
template <typename Lanes, typename Function>
std::vector<double> evaluate (std::vector<double> x, Function&& f)
{
    // Double4 and Double4Halves both take four inputs at a time.
    constexpr size_t width = std::is_same_v<Lanes, simd::Double2> ? 2 : 4;
    const size_t count = x.size();
    // Rounds the count up to a whole number of groups: 5 inputs at width 4 become 8, the last
    // three being 1. The padding keeps the loads and stores inside the vectors, and the final
    // resize drops its results.
    x.resize ((count + width - 1) / width * width, 1.0);
    std::vector<double> y (x.size());
    for (size_t i = 0; i < x.size(); i += width)
    {
        // Has to be a compile-time branch, as the two sides use different interfaces: make, left
        // and right for the pair, load and store for the four-lane types.
        if constexpr (width == 2)
        {
            const auto out = f (simd::Double2::make (x[i], x[i + 1]));
            y[i] = out.left();
            y[i + 1] = out.right();
        }
        else
            f (Lanes::load (x.data() + i)).store (y.data() + i);
    }
    y.resize (count);
    return y;
}

// One function under test: where to sample it, the scalar reference and the largest error allowed.
struct Approximation
{
    const char* name;
    std::vector<double> inputs;
    double (*reference) (double);
    // True divides each error by the size of the expected value; false takes the error as it is.
    bool relative;
    double limit;
};

template <typename Lanes, typename Function>
void expectWithinLimit (const Approximation& a, Function&& f)
{
    const auto y = evaluate<Lanes> (a.inputs, f);
    double worst = 0.0;
    for (size_t i = 0; i < y.size(); ++i)
    {
        const double expected = a.reference (a.inputs[i]);
        // An expected value of exactly zero cannot be divided by, so that point falls back to
        // absolute error. It happens for tanh at 0 and for log at 1.
        const double scale = a.relative && ! juce::exactlyEqual (expected, 0.0) ? std::abs (expected) : 1.0;
        worst = std::max (worst, std::abs (y[i] - expected) / scale);
    }
    EXPECT_LT (worst, a.limit) << a.name;
}

// Holds no state; it only carries the lane type into the typed tests.
template <typename Lanes>
struct LaneMath : ::testing::Test
{
};

using LaneTypes = ::testing::Types<simd::Double2, simd::Double4, simd::Double4Halves>;
TYPED_TEST_SUITE (LaneMath, LaneTypes);
} // namespace

TYPED_TEST (LaneMath, StaysWellInsideSinglePrecisionOverTheWholeDomain)
{
    using Lanes = TypeParam;
    // The limits of 1e-9 and 2e-9 lie far below the float rounding error of about 6e-8, so a
    // result rounded to float loses next to nothing.
    const Approximation tanh { "tanh", grid (-40.0, 40.0, 1000000, true), [] (double x) { return std::tanh (x); }, true, 2e-9 };
    // Starts just above zero, because the reference itself would be 0 / 0 there.
    const Approximation xOverTanh { "x / tanh x", grid (1e-6, 40.0, 1000000, false), [] (double x) { return x / std::tanh (x); }, true, 2e-9 };
    // The ends stay just inside the range where the double result is neither subnormal nor
    // infinite.
    const Approximation exp { "exp", grid (-708.0, 709.0, 1000000, false), [] (double x) { return std::exp (x); }, true, 1e-9 };
    // The added magnitudes have both signs, so the reference and the lane call both take the
    // absolute value first.
    const Approximation log { "log", grid (1e-300, 1e6, 1000000, true), [] (double x) { return std::log (std::abs (x)); }, true, 1e-9 };
    const Approximation logNearOne { "log near 1", grid (0.5, 2.0, 1000000, false), [] (double x) { return std::log (x); }, true, 1e-9 };
    // Judged by absolute error: near pi and 2 pi the sine is almost zero, and a relative error
    // would grow without bound.
    const Approximation sin { "sin", grid (0.0, 2.0 * std::numbers::pi, 1000000, false), [] (double x) { return std::sin (x); }, false, 1e-9 };

    expectWithinLimit<Lanes> (tanh, [] (Lanes x) { return simd::tanh (x); });
    expectWithinLimit<Lanes> (xOverTanh, [] (Lanes x) { return simd::xOverTanh (x); });
    expectWithinLimit<Lanes> (exp, [] (Lanes x) { return simd::exp (x); });
    expectWithinLimit<Lanes> (log, [] (Lanes x) { return simd::log (simd::abs (x)); });
    expectWithinLimit<Lanes> (logNearOne, [] (Lanes x) { return simd::log (x); });
    expectWithinLimit<Lanes> (sin, [] (Lanes x) { return simd::sin (x); });
}

TYPED_TEST (LaneMath, KeepsTheLimitsAndPassesNaN)
{
    using Lanes = TypeParam;
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // The order matters to the indices below: tanh is checked on the first two, exp on the last
    // two.
    const std::vector<double> extremes { inf, -1e300, -1000.0, 1000.0 };

    const auto saturated = evaluate<Lanes> (extremes, [] (Lanes x) { return simd::tanh (x); });
    EXPECT_NEAR (saturated[0], 1.0, 2e-9);
    EXPECT_NEAR (saturated[1], -1.0, 2e-9);
    const auto exponentials = evaluate<Lanes> (extremes, [] (Lanes x) { return simd::exp (x); });
    // These are exact comparisons: far outside its domain exp must give a true zero and a true
    // infinity, not merely something close.
    EXPECT_EQ (exponentials[2], 0.0);
    EXPECT_EQ (exponentials[3], inf);

    // Two NaNs fill a Double2; the four-lane types get two padding ones beside them, which
    // evaluate trims off again.
    for (const auto& y : { evaluate<Lanes> ({ nan, nan }, [] (Lanes x) { return simd::tanh (x); }),
                          evaluate<Lanes> ({ nan, nan }, [] (Lanes x) { return simd::exp (x); }) })
        EXPECT_TRUE (std::isnan (y[0]) && std::isnan (y[1]));
}
