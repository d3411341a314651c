#pragma once

#include "dsp/simd/Double2.h"

#include <array>
#include <cstdint>

// Both channels of tape, as the two lanes of one loop: asymmetric saturation inside a 3180 Hz
// emphasis pair, a speed-dependent roll-off and band-shaped hiss with a little programme-following
// noise. The channels share their settings and differ only in their hiss seeds.
class TapeModel
{
public:
    void setHissSeeds (std::uint32_t left, std::uint32_t right) { hissSeeds = { left, right }; }
    void prepare (double sampleRate);
    void reset();

    void setTapeSpeed (double speed);
    void setSettings (double driveAmount, double emphasisAmount, double hissBaseAmount, double hissLevelAmount);

    void process (double* left, double* right, int numSamples);

private:
    using Double2 = simd::Double2;

    void updateSpeedCoefficients();
    void updateDriveScaling();
    void saturate (const double* left, const double* right, Double2* saturated, int numSamples) const;
    void filter (double* left, double* right, const Double2* saturated, int numSamples);

    double sampleRate = 44100.0;
    double drive = 1.0, tapeSpeed = 0.25, emphasis = 0.0, hissBase = 0.0, hissLevel = 0.0;
    double emphasisCoefficient = 0.0, toneCoefficient = 0.0;
    // Per drive: the input scale into the clip and the output gain, for the positive and negative half.
    double positiveScale = 0.0, negativeScale = 0.0, positiveGain = 0.0, negativeGain = 0.0;
    // Per tape speed and hiss base: the hiss filter coefficients and the shaped noise's gain.
    double hissLowPassCoefficient = 0.0, hissReferenceCoefficient = 0.0, hissOutputCoefficient = 0.0;
    double hissGain = 0.0;

    Double2 emphasisState {}, deEmphasisState {}, toneState {};
    Double2 hissReference {}, hissOutput {}, hissLowPass {}, levelFollower {};
    std::array<std::uint32_t, 2> hissStates { 0xdeadbeef, 0xdeadbeef };
    std::array<std::uint32_t, 2> hissSeeds { 0xdeadbeef, 0xdeadbeef };
};
