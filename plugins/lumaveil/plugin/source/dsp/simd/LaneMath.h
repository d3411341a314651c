#pragma once

#include "Double2.h"
#include "Double4.h"

#include <limits>

// Branch-free approximations for the lane types (Double2, Double4), each well inside single
// precision over its whole domain (maximum errors from dense comparisons with the standard library,
// see the tests).
namespace simd
{
template <typename Lanes>
inline Lanes polynomial (Lanes x, double c0, double c1)
{
    return Lanes::broadcast (c0) + x * Lanes::broadcast (c1);
}

template <typename Lanes, typename... Rest>
inline Lanes polynomial (Lanes x, double c0, double c1, Rest... rest)
{
    return Lanes::broadcast (c0) + x * polynomial (x, c1, rest...);
}

// tanh x = x P (x^2) / Q (x^2): an odd minimax rational up to |x| = 10.5, where tanh is within 1.6e-9
// of its limit. Relative error below 2e-9 there.
template <typename Lanes>
inline Lanes tanhNumerator (Lanes t)
{
    return polynomial (t, 0.99999999988357030284, 0.14039168803170982688, 0.0043462781901796269183,
                       0.000040251062010039943385, 9.9936710166789898264e-8, 3.0099573654383153209e-11);
}

template <typename Lanes>
inline Lanes tanhDenominator (Lanes t)
{
    return polynomial (t, 1.0, 0.47372501883758583386, 0.02892128888536912817, 0.00048559552294881931053,
                       2.4185009216766303474e-6, 2.544579334103179645e-9);
}

// For |x| <= 10.5.
template <typename Lanes>
inline Lanes tanhWithinLimit (Lanes x)
{
    const Lanes t = x * x;
    return x * tanhNumerator (t) / tanhDenominator (t);
}

// Relative error below 2e-9 everywhere. NaN passes through.
template <typename Lanes>
inline Lanes tanh (Lanes x)
{
    return tanhWithinLimit (max (Lanes::broadcast (-10.5), min (Lanes::broadcast (10.5), x)));
}

// x / tanh x for x >= 0 (1 at 0), relative error below 2e-9.
template <typename Lanes>
inline Lanes xOverTanh (Lanes x)
{
    const Lanes limit = Lanes::broadcast (10.5);
    const Lanes t = min (x, limit) * min (x, limit);
    return select (x > limit, x, tanhDenominator (t) / tanhNumerator (t));
}

// Relative error below 1e-9 for x in -708..709; 0 below, +inf above. NaN passes through.
template <typename Lanes>
inline Lanes exp (Lanes x)
{
    const Lanes clamped = max (Lanes::broadcast (-708.0), min (Lanes::broadcast (709.0), x));
    // n = round (x / ln 2) by the 1.5 * 2^52 shift; r = x - n ln 2 in two parts, |r| <= ln 2 / 2.
    const Lanes shift = Lanes::broadcast (6755399441055744.0);
    const Lanes n = (clamped * Lanes::broadcast (1.4426950408889634) + shift) - shift;
    const Lanes r = (clamped - n * Lanes::broadcast (0.693145751953125)) - n * Lanes::broadcast (1.42860682030941723212e-6);
    // Taylor series to r^9: the remainder is below 1.1 * 0.347^10 / 10! < 1e-11.
    const Lanes e = polynomial (r, 1.0, 1.0, 1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040,
                                1.0 / 40320, 1.0 / 362880);
    const Lanes result = e * powerOfTwo (n);
    return select (x < Lanes::broadcast (-708.0), Lanes::broadcast (0.0),
                   select (x > Lanes::broadcast (709.0), Lanes::broadcast (std::numeric_limits<double>::infinity()), result));
}

// Relative error below 1e-9 for positive normal x.
template <typename Lanes>
inline Lanes log (Lanes x)
{
    Lanes exponent;
    Lanes m = splitExponent (x, exponent);
    // Mantissa into [sqrt 1/2, sqrt 2), so that |s| <= 0.1716 below.
    const auto high = m > Lanes::broadcast (1.4142135623730951);
    m = select (high, m * Lanes::broadcast (0.5), m);
    exponent = select (high, exponent + Lanes::broadcast (1.0), exponent);
    // log m = 2 atanh s, s = (m - 1) / (m + 1); series to s^11, remainder below 0.1716^13 / 6.5 < 2e-11.
    const Lanes s = (m - Lanes::broadcast (1.0)) / (m + Lanes::broadcast (1.0));
    const Lanes series = polynomial (s * s, 2.0, 2.0 / 3, 2.0 / 5, 2.0 / 7, 2.0 / 9, 2.0 / 11);
    return exponent * Lanes::broadcast (0.6931471805599453) + s * series;
}

// Absolute error below 1e-9 for x in 0..2 pi.
template <typename Lanes>
inline Lanes sin (Lanes x)
{
    constexpr double pi = 3.141592653589793;
    // sin x = -sin r with r = x - pi in -pi..pi, folded into -pi/2..pi/2.
    const Lanes r = x - Lanes::broadcast (pi);
    const Lanes folded = select (r > Lanes::broadcast (pi / 2), Lanes::broadcast (pi) - r,
                                 select (r < Lanes::broadcast (-pi / 2), Lanes::broadcast (-pi) - r, r));
    // Taylor series to x^13: the remainder is below (pi/2)^15 / 15! < 7e-10.
    const Lanes series = polynomial (folded * folded, 1.0, -1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880,
                                     -1.0 / 39916800, 1.0 / 6227020800.0);
    return Lanes::broadcast (0.0) - folded * series;
}
} // namespace simd
