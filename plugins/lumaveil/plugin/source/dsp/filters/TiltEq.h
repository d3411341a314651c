#pragma once

#include "dsp/simd/Double2.h"

// Tilts the spectrum around 1 kHz: the highs and the lows move apart by the tilt, half of it each.
class TiltEq
{
public:
    using Double2 = simd::Double2;

    // The tilt's constants in both lanes and its split state, held in registers for the length of a loop
    // that may run other filters on the same frames.
    struct Run
    {
        Double2 keep, take, lowGain, highGain, low;
        bool flat;

        Double2 process (Double2 x)
        {
            low = take * x + keep * low;
            // Unit gains would only add rounding; the low state keeps running all the same.
            return flat ? x : (x - low) * highGain + low * lowGain;
        }
    };

    void prepare (double sampleRate);
    void reset();
    void setTilt (float tiltDb);
    void process (double* left, double* right, int numSamples);

    Run beginRun() const;
    void endRun (const Run& run) { low = run.low; }

private:
    double splitCoefficient = 0.0;
    float tiltInForce = 0.0f; // the gains' tilt in dB
    double lowGain = 1.0, highGain = 1.0;
    bool flat = true; // both gains are exactly 1
    Double2 low {};   // left, right
};
