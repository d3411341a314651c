#pragma once

#include "Double2.h"
#include "Double4.h"

// A shorter exponential than LaneMath's, for the per-sample loops that need single precision only: a lower
// degree, and Estrin's scheme in place of Horner's, so that the chain of dependent operations is short and
// more samples are in flight at once. The error bound is the Taylor remainder's, checked in the tests.
namespace simd
{
// Relative error below 1.1e-8 for x in -690..690; clamped to 2^-1000..2^1000 outside. NaN passes through.
template <typename Lanes>
inline Lanes fastExp (Lanes x)
{
    // x = (n + f) ln 2 with n whole and |f| <= 1/2, so that e^x = 2^n e^r with r = f ln 2. Rounding x / ln 2
    // costs less than 1.2e-13 of the result over the clamped range.
    const Lanes unclamped = x * Lanes::broadcast (1.4426950408889634);
    const Lanes turns = max (Lanes::broadcast (-1000.0), min (Lanes::broadcast (1000.0), unclamped));
    const Lanes wholeTurns = (turns + Lanes::broadcast (6755399441055744.0)) - Lanes::broadcast (6755399441055744.0);
    const Lanes r = (turns - wholeTurns) * Lanes::broadcast (0.6931471805599453);

    // Taylor series to r^7, by pairs of terms: the remainder is below 2 * 0.3466^8 / 8! < 1.1e-8 of the result.
    const Lanes r2 = r * r, r4 = r2 * r2;
    const Lanes low = (Lanes::broadcast (1.0) + r) + r2 * (Lanes::broadcast (1.0 / 2) + r * Lanes::broadcast (1.0 / 6));
    const Lanes high = (Lanes::broadcast (1.0 / 24) + r * Lanes::broadcast (1.0 / 120))
                       + r2 * (Lanes::broadcast (1.0 / 720) + r * Lanes::broadcast (1.0 / 5040));
    return (low + r4 * high) * powerOfTwo (wholeTurns);
}
} // namespace simd
