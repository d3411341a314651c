/*
 * Runs each channel through a high-pass, then a low-pass, and finally passes both to the tilt.
 * Settings are taken between blocks, and setCorners and setTilt have to follow prepare, which
 * returns the tilt to 0 dB and leaves the corner coefficients as designed for the earlier rate.
 */
#include "FilterSection.h"

namespace
{
// Corners at the ends of their ranges switch the filter off; the histories keep running either way.
constexpr float highPassOffBelowHz = 21.0f;
constexpr float lowPassOffAboveHz = 19999.0f;
} // namespace

void FilterSection::prepare (double rate)
{
    sampleRate = rate;
    tilt.prepare (rate);
    reset();
}

void FilterSection::reset()
{
    tilt.reset();
    highPassHistory = {};
    lowPassHistory = {};
}

void FilterSection::setCorners (float highPassHz, float lowPassHz)
{
    // Default coefficients pass the signal through, so process needs no branch for a filter that
    // is off.
    hpfCoefficients = highPassHz < highPassOffBelowHz ? BiquadCoefficients {} : designHighPass (highPassHz, sampleRate);
    lpfCoefficients = lowPassHz > lowPassOffAboveHz ? BiquadCoefficients {} : designLowPass (lowPassHz, sampleRate);
}

void FilterSection::setTilt (float tiltDb)
{
    tilt.setTilt (tiltDb);
}

void FilterSection::process (double* left, double* right, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        // The channels share coefficients but not histories: index 0 is left, 1 is right.
        left[i] = lowPassHistory[0].process (lpfCoefficients, highPassHistory[0].process (hpfCoefficients, left[i]));
        right[i] = lowPassHistory[1].process (lpfCoefficients, highPassHistory[1].process (hpfCoefficients, right[i]));
    }
    tilt.process (left, right, numSamples);
}
