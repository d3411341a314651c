/*
 * Splits each stereo frame into a one-pole low band and the remainder, then weighs the two by
 * reciprocal gains. A loop works on a copy of the state, so the filter's memory advances only once
 * endRun writes it back.
 */
#include "TiltEq.h"

#include "OnePoleCoefficients.h"

#include <juce_core/juce_core.h>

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
    low = Double2 {};
}

void TiltEq::setTilt (float tiltDb)
{
    if (juce::exactlyEqual (tiltDb, tiltInForce))
        return;
    tiltInForce = tiltDb;
    const double tilt = std::clamp ((double) tiltDb, -12.0, 12.0);
    // Half the tilt as a gain: 12 dB gives 10^0.3, about 2, for 6 dB up and 6 dB down.
    const double k = std::pow (10.0, std::abs (tilt) / 40.0);
    highGain = tilt >= 0.0 ? k : 1.0 / k;
    lowGain = tilt >= 0.0 ? 1.0 / k : k;
    flat = k <= 1.0;
}

TiltEq::Run TiltEq::beginRun() const
{
    return { Double2::broadcast (splitCoefficient), Double2::broadcast (1.0 - splitCoefficient),
             Double2::broadcast (lowGain), Double2::broadcast (highGain), low, flat };
}

void TiltEq::process (double* left, double* right, int numSamples)
{
    auto run = beginRun();
    for (int i = 0; i < numSamples; ++i)
        run.process (Double2::load (left, right, i)).store (left, right, i);
    endRun (run);
}
