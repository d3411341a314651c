#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Keeps the somnar circuit's output at the loudness of its input: peak envelopes before and after
// the circuit, and a ramped correction gain towards their ratio.
class LevelMatcher
{
public:
    void prepare (double sampleRate);
    // Envelopes 0 and gain 1 with no ramp.
    void reset();
    // A fresh measurement after the circuit comes in; the gain keeps its value and ramp.
    void resetEnvelopes();

    void measureInput (const double* left, const double* right, int numSamples);
    // Measures the circuit's output, retargets the gain and applies it in place.
    void matchOutput (double* left, double* right, int numSamples);

private:
    void follow (double& envelope, const double* left, const double* right, int numSamples) const;

    double attack = 0.0, release = 0.0;
    double inputEnvelope = 0.0, outputEnvelope = 0.0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain { 1.0f };
};
