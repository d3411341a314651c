#pragma once

#include "dsp/simd/Double2.h"

// Second-order section coefficients, normalised so that a0 = 1. The defaults pass the signal through.
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// Butterworth (Q = 1/sqrt 2) cookbook designs. The corner is held below Nyquist, where the design turns unstable.
BiquadCoefficients designHighPass (double cornerHz, double sampleRate);
BiquadCoefficients designLowPass (double cornerHz, double sampleRate);

// Direct form I history of both channels, left and right in the lanes.
struct BiquadHistory
{
    simd::Double2 x1 {}, x2 {}, y1 {}, y2 {};
};

// A section's coefficients in both lanes and its history, held in registers for the length of a loop.
struct StereoBiquad
{
    using Double2 = simd::Double2;

    StereoBiquad (const BiquadCoefficients& c, const BiquadHistory& h)
        : b0 (Double2::broadcast (c.b0)), b1 (Double2::broadcast (c.b1)), b2 (Double2::broadcast (c.b2)),
          a1 (Double2::broadcast (c.a1)), a2 (Double2::broadcast (c.a2)), history (h)
    {
    }

    Double2 process (Double2 x)
    {
        const Double2 y = b0 * x + b1 * history.x1 + b2 * history.x2 - a1 * history.y1 - a2 * history.y2;
        history.x2 = history.x1;
        history.x1 = x;
        history.y2 = history.y1;
        history.y1 = y;
        return y;
    }

    Double2 b0, b1, b2, a1, a2;
    BiquadHistory history;
};
