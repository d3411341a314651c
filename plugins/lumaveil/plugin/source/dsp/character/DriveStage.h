#pragma once

#include "dsp/simd/Double2.h"

// Saturator of the character chain: a gain-staged asymmetric soft clip with an even-order bump that grows
// with the amount, a one-pole low-pass that darkens with it, a DC blocker and a make-up gain.
// Never transparent: at amount 0 it still clips, low-passes at 20 kHz and applies its make-up.
class DriveStage
{
public:
    using Double2 = simd::Double2;

    // The tone low-pass and the DC blocker's history, left and right in the lanes.
    struct FilterState
    {
        Double2 tone {}, previousInput {}, previousOutput {};
    };

    void prepare (double sampleRate);
    void reset();
    void setAmount (float startAmount, float endAmount);
    void process (double* left, double* right, int numSamples);

private:
    void updateCoefficients (double amount);
    void processRun (double* left, double* right, int numSamples);

    double sampleRate = 44100.0;
    double startAmount = 0.0, endAmount = 0.0;
    double shaperGain = 1.0, inverseShaperGain = 1.0, bump = 0.0, makeup = 1.0, toneCoefficient = 0.0;
    double dcCoefficient = 0.0;
    FilterState filters;
};
