/*
 * Splits each channel with a one-pole low-pass, scales the low part and the remainder by
 * reciprocal gains and adds them again, in place. prepare sets the split and returns the tilt to
 * flat, so setTilt has to follow it.
 */
#include "TiltEq.h"

#include "OnePoleCoefficients.h"

#include <algorithm>
#include <cmath>

void TiltEq::prepare (double sampleRate)
{
    splitCoefficient = cornerCoefficient (1000.0, sampleRate);
    setTilt (0.0f);
    reset();
}

void TiltEq::reset()
{
    lowLeft = lowRight = 0.0;
}

void TiltEq::setTilt (float tiltDb)
{
    const double tilt = std::clamp ((double) tiltDb, -12.0, 12.0);
    // A tilt of 6 dB gives k = 10^0.15 = 1.413: highs up 3 dB, lows down 3 dB.
    const double k = std::pow (10.0, std::abs (tilt) / 40.0);
    highGain = tilt >= 0.0 ? k : 1.0 / k;
    lowGain = tilt >= 0.0 ? 1.0 / k : k;
    // The absolute value keeps k at 1 or more, so this holds only when k is exactly 1.
    flat = k <= 1.0;
}

void TiltEq::process (double* left, double* right, int numSamples)
{
    processChannel (left, lowLeft, numSamples);
    processChannel (right, lowRight, numSamples);
}

void TiltEq::processChannel (double* samples, double& low, int numSamples) const
{
    const double a = splitCoefficient;
    double lp = low;
    for (int i = 0; i < numSamples; ++i)
    {
        const double x = samples[i];
        lp = (1.0 - a) * x + a * lp;
        // Unit gains would only add rounding; the low state keeps running all the same.
        if (! flat)
            samples[i] = (x - lp) * highGain + lp * lowGain;
    }
    low = lp;
}
