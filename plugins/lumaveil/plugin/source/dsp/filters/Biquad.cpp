#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Keeps the pole radius well inside the unit circle while leaving the top low-pass setting
// (19999 Hz) untouched from 44.1 kHz upwards.
constexpr double maxCornerToSampleRate = 0.46;

struct CornerTerms
{
    double cosine, a0, alpha;
};

CornerTerms cornerTerms (double cornerHz, double sampleRate)
{
    const double hz = std::min (cornerHz, maxCornerToSampleRate * sampleRate);
    const double w = 2.0 * std::numbers::pi * hz / sampleRate;
    const double alpha = std::sin (w) / std::numbers::sqrt2;
    return { std::cos (w), 1.0 + alpha, alpha };
}
} // namespace

BiquadCoefficients designHighPass (double cornerHz, double sampleRate)
{
    const auto [c, a0, alpha] = cornerTerms (cornerHz, sampleRate);
    const double b = (1.0 + c) / 2.0 / a0;
    return { b, -(1.0 + c) / a0, b, -2.0 * c / a0, (1.0 - alpha) / a0 };
}

BiquadCoefficients designLowPass (double cornerHz, double sampleRate)
{
    const auto [c, a0, alpha] = cornerTerms (cornerHz, sampleRate);
    const double b = (1.0 - c) / 2.0 / a0;
    return { b, (1.0 - c) / a0, b, -2.0 * c / a0, (1.0 - alpha) / a0 };
}
