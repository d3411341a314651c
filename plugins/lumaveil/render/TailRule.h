#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

// How long a render goes on after its input: a fixed time, or until the output has stayed below -90 dBFS for half
// a second, but no longer than the plug-in's own tail length.
class TailRule
{
public:
    static constexpr double quietDecibels = -90.0, quietSeconds = 0.5;

    TailRule (double sampleRate, juce::int64 inputLength, std::optional<double> fixedSeconds, double longestSeconds);

    // Given the output block of samples start .. start + numSamples, how many of them to keep: all of them until the
    // tail is complete, then only those up to its end.
    int samplesToKeep (const juce::AudioBuffer<float>& block, juce::int64 start, int numSamples);

    bool isComplete() const { return complete; }
    juce::int64 getTailSamples() const { return tailSamples; }

    // The tail's length and what decided it, for the summary.
    juce::String describe() const;

private:
    double sampleRate;
    juce::int64 inputLength, longest, quietNeeded;
    bool fixed;
    juce::int64 tailSamples = 0, quietRun = 0;
    bool complete = false;
};
