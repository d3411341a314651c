#include "FilterSection.h"

#include "dsp/simd/CpuDispatch.h"

#include <juce_core/juce_core.h>

namespace
{
// Corners at the ends of their ranges switch the filter off; the histories keep running either way.
constexpr float highPassOffBelowHz = 21.0f;
constexpr float lowPassOffAboveHz = 19999.0f;
} // namespace

void FilterSection::prepare (double rate)
{
    sampleRate = rate;
    designedHighPass = designedLowPass = std::numeric_limits<float>::quiet_NaN();
    tilt.prepare (rate);
    reset();
}

void FilterSection::reset()
{
    tilt.reset();
    highPassHistory = {};
    lowPassHistory = {};
}

// A corner the section already has keeps its design.
void FilterSection::setCorners (float highPassHz, float lowPassHz)
{
    if (! juce::exactlyEqual (highPassHz, designedHighPass))
    {
        hpfCoefficients = highPassHz < highPassOffBelowHz ? BiquadCoefficients {} : designHighPass (highPassHz, sampleRate);
        designedHighPass = highPassHz;
    }
    if (! juce::exactlyEqual (lowPassHz, designedLowPass))
    {
        lpfCoefficients = lowPassHz > lowPassOffAboveHz ? BiquadCoefficients {} : designLowPass (lowPassHz, sampleRate);
        designedLowPass = lowPassHz;
    }
}

void FilterSection::setTilt (float tiltDb)
{
    tilt.setTilt (tiltDb);
}

// Both channels in the lanes, the three filters in one pass.
void FilterSection::process (double* left, double* right, int numSamples)
{
    simd::dispatch ([&]<typename>
    {
        StereoBiquad highPass (hpfCoefficients, highPassHistory), lowPass (lpfCoefficients, lowPassHistory);
        auto tilting = tilt.beginRun();
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = simd::Double2::load (left, right, i);
            tilting.process (lowPass.process (highPass.process (x))).store (left, right, i);
        }
        highPassHistory = highPass.history;
        lowPassHistory = lowPass.history;
        tilt.endRun (tilting);
    });
}
