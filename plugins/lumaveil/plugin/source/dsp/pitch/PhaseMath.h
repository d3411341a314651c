#pragma once

#include "dsp/simd/Float4.h"

// Single-precision phase maths for the spectral loops, four bins at a time. Each result stays within about
// one float ulp of the libm one.
namespace phasemath
{
using simd::Float4;

inline constexpr float pi = 3.14159265358979f;

// Nearest integer with halves away from zero, for |x| < 2^31.
inline Float4 roundHalfAway (Float4 x)
{
    const Float4 whole = truncate (x), fraction = x - whole, zero = Float4::broadcast (0.0f), one = Float4::broadcast (1.0f);
    return whole + select (fraction >= Float4::broadcast (0.5f), one, zero)
           - select (fraction <= Float4::broadcast (-0.5f), one, zero);
}

// Equivalent phase in about [-pi, pi]; 2 pi is split in two parts so the reduction adds no error of its own.
inline Float4 wrap (Float4 phase)
{
    const Float4 turns = roundHalfAway (phase * Float4::broadcast (0.159154943091895f));
    return (phase - turns * Float4::broadcast (6.28125f)) - turns * Float4::broadcast (1.9353071795864769e-3f);
}

// atan2 with the signs and zeros of std::atan2 (0 for (0, 0), +-pi on the negative axis by the sign of y).
inline Float4 atan2 (Float4 y, Float4 x)
{
    const Float4 ax = abs (x), ay = abs (y), zero = Float4::broadcast (0.0f), one = Float4::broadcast (1.0f);
    const Float4 small = min (ax, ay), large = max (ax, ay);

    // atan (small / large) = upper * pi / 4 + atan t with |t| <= tan (pi / 8), from a single division.
    const auto upperHalf = small > Float4::broadcast (0.414213562373095f) * large;
    const Float4 numerator = select (upperHalf, small - large, small);
    const Float4 denominator = select (upperHalf, small + large, select (large > zero, large, one));
    const Float4 t = numerator / denominator, z = t * t;
    const Float4 atanT = (((Float4::broadcast (8.05374449538e-2f) * z - Float4::broadcast (1.38776856032e-1f)) * z
                           + Float4::broadcast (1.99777106478e-1f)) * z
                          - Float4::broadcast (3.33329491539e-1f)) * z * t + t;

    // The angle in [0, pi] is quarters * pi / 4 + direction * atan t, by octant. pi / 4 is split so that the
    // whole quarters add exactly and the result is rounded once.
    const Float4 upper = select (upperHalf, one, zero), two = Float4::broadcast (2.0f);
    const auto swapped = ay > ax, negativeX = signBitSet (x);
    const Float4 quarters = select (swapped, select (negativeX, two + upper, two - upper),
                                    select (negativeX, Float4::broadcast (4.0f) - upper, upper));
    const Float4 direction = select (swapped, select (negativeX, one, zero - one), select (negativeX, zero - one, one));
    const Float4 angle = quarters * Float4::broadcast (0.7853975296020508f)
                         + (direction * atanT + quarters * Float4::broadcast (6.337954232549237e-7f));
    return copySign (angle, y);
}

// sin and cos for |x| < 5 pi / 4 (wrapped phases): quadrant reduction by a three-part pi / 2 and minimax
// polynomials on [-pi / 4, pi / 4].
inline void sinCos (Float4 x, Float4& sine, Float4& cosine)
{
    const Float4 quadrant = roundHalfAway (x * Float4::broadcast (0.636619772367581f));
    const Float4 r = ((x - quadrant * Float4::broadcast (1.5703125f)) - quadrant * Float4::broadcast (4.837512969970703125e-4f))
                     - quadrant * Float4::broadcast (7.54978995489188216e-8f);
    const Float4 z = r * r;

    const Float4 s = ((Float4::broadcast (-1.9515295891e-4f) * z + Float4::broadcast (8.3321608736e-3f)) * z
                      - Float4::broadcast (1.6666654611e-1f)) * z * r + r;
    const Float4 c = ((Float4::broadcast (2.443315711809948e-5f) * z - Float4::broadcast (1.388731625493765e-3f)) * z
                      + Float4::broadcast (4.166664568298827e-2f)) * z * z
                     - Float4::broadcast (0.5f) * z + Float4::broadcast (1.0f);

    // Quadrant -2..2: +-1 swap the two (sin = +-cos r, cos = -+sin r), +-2 negate both.
    const Float4 distance = abs (quadrant), zero = Float4::broadcast (0.0f);
    const Float4 side = copySign (Float4::broadcast (1.0f), quadrant);
    const auto swapped = distance == Float4::broadcast (1.0f), opposite = distance == Float4::broadcast (2.0f);
    sine = select (swapped, side * c, select (opposite, zero - s, s));
    cosine = select (swapped, zero - side * s, select (opposite, zero - c, c));
}
} // namespace phasemath
