/*
 * Checks the two-lane simd versions of tanh, exp, log and sin against the standard library's. One
 * test sweeps a table of input ranges and holds the worst error of each under a limit; the other
 * pins down saturation, overflow, underflow and NaN, which an error ratio cannot judge.
 */
#include "dsp/LaneMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace
{
// Dense linear grids over the ranges plus logarithmic runs of tiny and huge magnitudes of both signs.
std::vector<double> grid (double from, double to, int points, bool withMagnitudes)
{
    std::vector<double> x;
    // Both ends count, so this adds points + 1 values: from -1 to 1 with 200000 points the step is
    // 1e-5 and index 100000 lands exactly on 0.
    for (int i = 0; i <= points; ++i)
        x.push_back (from + (to - from) * i / points);
    // Steps of 0.25 are exact in binary, so the exponent meets 0 and 300 exactly; the run adds
    // 2401 magnitudes, each with both signs.
    if (withMagnitudes)
        for (double e = -300.0; e <= 300.0; e += 0.25)
            for (double sign : { -1.0, 1.0 })
                x.push_back (sign * std::pow (10.0, e));
    return x;
}

// The worst of |approximation - reference| / scale (reference) over x, two inputs at a time.
double worstError (const std::vector<double>& x, const std::function<simd::Double2 (simd::Double2)>& approximate,
                   const std::function<double (double)>& reference, const std::function<double (double)>& scale)
{
    double worst = 0.0;
    for (size_t i = 0; i + 1 < x.size(); i += 2)
    {
        // The lanes carry different neighbouring inputs, and each output is compared with its own
        // input's reference.
        const auto y = approximate (simd::Double2::make (x[i], x[i + 1]));
        for (const auto& [input, output] : { std::pair { x[i], y.left() }, std::pair { x[i + 1], y.right() } })
            worst = std::max (worst, std::abs (output - reference (input)) / scale (reference (input)));
    }
    return worst;
}

// A reference of exactly 0, such as log (1) or tanh (0), would divide by zero, so there the error
// counts as absolute.
double relative (double y) { return y == 0.0 ? 1.0 : std::abs (y); }
double absolute (double) { return 1.0; }
} // namespace

TEST (LaneMath, StaysWellInsideSinglePrecisionOverTheWholeDomain)
{
    struct Case
    {
        const char* name;
        std::vector<double> inputs;
        std::function<simd::Double2 (simd::Double2)> approximate;
        double (*reference) (double);
        double (*scale) (double);
        double limit;
    };
    // The exp range stays where results are finite, normal doubles. The log case takes abs on both
    // sides because its magnitudes include negatives. Sin is judged absolutely, since near pi its
    // reference almost vanishes and a relative error would blow up.
    const Case cases[] = {
        { "tanh", grid (-40.0, 40.0, 2000000, true), [] (simd::Double2 x) { return simd::tanh (x); },
          [] (double x) { return std::tanh (x); }, relative, 2e-9 },
        { "exp", grid (-708.0, 709.0, 2000000, false), [] (simd::Double2 x) { return simd::exp (x); },
          [] (double x) { return std::exp (x); }, relative, 1e-9 },
        { "exp near 0", grid (-1.0, 1.0, 200000, false), [] (simd::Double2 x) { return simd::exp (x); },
          [] (double x) { return std::exp (x); }, relative, 1e-9 },
        { "log", grid (1e-300, 1e6, 2000000, true), [] (simd::Double2 x) { return simd::log (simd::abs (x)); },
          [] (double x) { return std::log (std::abs (x)); }, relative, 1e-9 },
        { "log near 1", grid (0.5, 2.0, 2000000, false), [] (simd::Double2 x) { return simd::log (x); },
          [] (double x) { return std::log (x); }, relative, 1e-9 },
        { "sin", grid (0.0, 2.0 * std::numbers::pi, 2000000, false), [] (simd::Double2 x) { return simd::sin (x); },
          [] (double x) { return std::sin (x); }, absolute, 1e-9 },
    };
    for (const auto& c : cases)
        EXPECT_LT (worstError (c.inputs, c.approximate, c.reference, c.scale), c.limit) << c.name;
}

TEST (LaneMath, KeepsTheLimitsAndPassesNaN)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    const auto saturated = simd::tanh (simd::Double2::make (inf, -1e300));
    EXPECT_NEAR (saturated.left(), 1.0, 2e-9);
    EXPECT_NEAR (saturated.right(), -1.0, 2e-9);

    // Out of range, exp must give exactly 0 and infinity, hence EXPECT_EQ without a tolerance.
    const auto extremes = simd::exp (simd::Double2::make (-1000.0, 1000.0));
    EXPECT_EQ (extremes.left(), 0.0);
    EXPECT_EQ (extremes.right(), inf);

    for (const auto y : { simd::tanh (simd::Double2::broadcast (nan)), simd::exp (simd::Double2::broadcast (nan)) })
        EXPECT_TRUE (std::isnan (y.left()) && std::isnan (y.right()));
}
