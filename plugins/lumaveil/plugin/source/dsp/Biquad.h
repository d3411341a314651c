#pragma once

// Second-order section coefficients, normalised so that a0 = 1. The defaults pass the signal through.
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// Butterworth (Q = 1/sqrt 2) cookbook designs. The corner is held below Nyquist, where the design turns unstable.
BiquadCoefficients designHighPass (double cornerHz, double sampleRate);
BiquadCoefficients designLowPass (double cornerHz, double sampleRate);

// Direct form I history of one channel.
struct BiquadHistory
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    double process (const BiquadCoefficients& c, double x)
    {
        const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
