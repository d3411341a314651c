#include "FilterSection.h"

#include "dsp/simd/CpuDispatch.h"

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
    hpfCoefficients = highPassHz < highPassOffBelowHz ? BiquadCoefficients {} : designHighPass (highPassHz, sampleRate);
    lpfCoefficients = lowPassHz > lowPassOffAboveHz ? BiquadCoefficients {} : designLowPass (lowPassHz, sampleRate);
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
