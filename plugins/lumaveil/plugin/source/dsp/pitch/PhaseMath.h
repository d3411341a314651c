#pragma once

#include "dsp/simd/Float8.h"

// Single-precision phase maths for the spectral loops, four or eight bins at a time (Float4, Float8), with the
// same operations lane by lane. Each result stays within about one float ulp of the libm one.
namespace phasemath
{
inline constexpr float pi = 3.14159265358979f;

// Nearest integer with halves away from zero, for |x| < 2^31.
template <typename Floats>
inline Floats roundHalfAway (Floats x)
{
    const Floats whole = truncate (x), fraction = x - whole, zero = Floats::broadcast (0.0f), one = Floats::broadcast (1.0f);
    return whole + select (fraction >= Floats::broadcast (0.5f), one, zero)
           - select (fraction <= Floats::broadcast (-0.5f), one, zero);
}

// Equivalent phase in about [-pi, pi]; 2 pi is split in two parts so the reduction adds no error of its own.
template <typename Floats>
inline Floats wrap (Floats phase)
{
    const Floats turns = roundHalfAway (phase * Floats::broadcast (0.159154943091895f));
    return (phase - turns * Floats::broadcast (6.28125f)) - turns * Floats::broadcast (1.9353071795864769e-3f);
}

// atan2 with the signs and zeros of std::atan2 (0 for (0, 0), +-pi on the negative axis by the sign of y).
template <typename Floats>
inline Floats atan2 (Floats y, Floats x)
{
    const Floats ax = abs (x), ay = abs (y), zero = Floats::broadcast (0.0f), one = Floats::broadcast (1.0f);
    const Floats small = min (ax, ay), large = max (ax, ay);

    // atan (small / large) = upper * pi / 4 + atan t with |t| <= tan (pi / 8), from a single division.
    const auto upperHalf = small > Floats::broadcast (0.414213562373095f) * large;
    const Floats numerator = select (upperHalf, small - large, small);
    const Floats denominator = select (upperHalf, small + large, select (large > zero, large, one));
    const Floats t = numerator / denominator, z = t * t;
    const Floats atanT = (((Floats::broadcast (8.05374449538e-2f) * z - Floats::broadcast (1.38776856032e-1f)) * z
                           + Floats::broadcast (1.99777106478e-1f)) * z
                          - Floats::broadcast (3.33329491539e-1f)) * z * t + t;

    // The angle in [0, pi] is quarters * pi / 4 + direction * atan t, by octant. pi / 4 is split so that the
    // whole quarters add exactly and the result is rounded once.
    const Floats upper = select (upperHalf, one, zero), two = Floats::broadcast (2.0f);
    const auto swapped = ay > ax, negativeX = signBitSet (x);
    const Floats quarters = select (swapped, select (negativeX, two + upper, two - upper),
                                    select (negativeX, Floats::broadcast (4.0f) - upper, upper));
    const Floats direction = select (swapped, select (negativeX, one, zero - one), select (negativeX, zero - one, one));
    const Floats angle = quarters * Floats::broadcast (0.7853975296020508f)
                         + (direction * atanT + quarters * Floats::broadcast (6.337954232549237e-7f));
    return copySign (angle, y);
}

// sin and cos for |x| < 5 pi / 4 (wrapped phases): quadrant reduction by a three-part pi / 2 and minimax
// polynomials on [-pi / 4, pi / 4].
template <typename Floats>
inline void sinCos (Floats x, Floats& sine, Floats& cosine)
{
    const Floats quadrant = roundHalfAway (x * Floats::broadcast (0.636619772367581f));
    const Floats r = ((x - quadrant * Floats::broadcast (1.5703125f)) - quadrant * Floats::broadcast (4.837512969970703125e-4f))
                     - quadrant * Floats::broadcast (7.54978995489188216e-8f);
    const Floats z = r * r;

    const Floats s = ((Floats::broadcast (-1.9515295891e-4f) * z + Floats::broadcast (8.3321608736e-3f)) * z
                      - Floats::broadcast (1.6666654611e-1f)) * z * r + r;
    const Floats c = ((Floats::broadcast (2.443315711809948e-5f) * z - Floats::broadcast (1.388731625493765e-3f)) * z
                      + Floats::broadcast (4.166664568298827e-2f)) * z * z
                     - Floats::broadcast (0.5f) * z + Floats::broadcast (1.0f);

    // Quadrant -2..2: +-1 swap the two (sin = +-cos r, cos = -+sin r), +-2 negate both.
    const Floats distance = abs (quadrant), zero = Floats::broadcast (0.0f);
    const Floats side = copySign (Floats::broadcast (1.0f), quadrant);
    const auto swapped = distance == Floats::broadcast (1.0f), opposite = distance == Floats::broadcast (2.0f);
    sine = select (swapped, side * c, select (opposite, zero - s, s));
    cosine = select (swapped, zero - side * s, select (opposite, zero - c, c));
}
} // namespace phasemath
