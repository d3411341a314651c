/*
 * Follows the peak level of a signal before and after a circuit and scales the circuit's output by
 * the ratio of the two. For each block measureInput has to run on the untouched input before
 * matchOutput runs on the circuit's output, because the second reads the envelope the first leaves
 * behind.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace reference
{
// The level matcher written plainly: the two envelopes sample by sample and the framework's linear ramp.
class LevelMatcher
{
public:
    void prepare (double rate)
    {
        // Time constants of 2 ms up and 200 ms down, with 0.1 s for a gain ramp: 4800 samples at
        // 48 kHz.
        attack = std::exp (-1.0 / (0.002 * rate));
        release = std::exp (-1.0 / (0.2 * rate));
        gain.reset ((int) std::floor (0.1 * rate));
        resetEnvelopes();
        gain.setCurrentAndTargetValue (1.0f);
    }

    // Leaves the gain and its ramp alone, so the correction does not jump.
    void resetEnvelopes() { inputEnvelope = outputEnvelope = 0.0; }

    void measureInput (const double* left, const double* right, int numSamples) { follow (inputEnvelope, left, right, numSamples); }

    void matchOutput (double* left, double* right, int numSamples)
    {
        // The output is measured before the gain touches it, so the correction never feeds back
        // into its own measurement.
        follow (outputEnvelope, left, right, numSamples);
        // Levels of 0.1 in and 2.0 out give 0.05, held at 0.125. An envelope at or below 1e-5
        // sends the gain back to unity, which also avoids dividing by zero.
        gain.setTargetValue (inputEnvelope > 1e-5 && outputEnvelope > 1e-5
                                 ? (float) std::clamp (inputEnvelope / outputEnvelope, 0.125, 8.0)
                                 : 1.0f);
        for (int i = 0; i < numSamples; ++i)
        {
            const double g = gain.getNextValue();
            left[i] *= g;
            right[i] *= g;
        }
    }

private:
    void follow (double& envelope, const double* left, const double* right, int numSamples) const
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // The louder channel drives one shared envelope, which keeps the stereo balance
            // intact.
            const double m = std::max (std::abs (left[i]), std::abs (right[i]));
            const double c = m > envelope ? attack : release;
            envelope = (1.0 - c) * m + c * envelope;
        }
    }

    double attack = 0.0, release = 0.0, inputEnvelope = 0.0, outputEnvelope = 0.0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain { 1.0f };
};
} // namespace reference
