#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// The share of a long input rendered so far, in steps of 10 %, rewritten in place on one line.
class RenderProgress
{
public:
    // Reports only inputs of more than 20 s, and only to a stream that is given.
    RenderProgress (juce::int64 inputLength, double sampleRate, std::ostream* out);

    void update (juce::int64 samplesDone);

    // Clears the line once anything was shown.
    void finish();

private:
    juce::int64 inputLength;
    std::ostream* out;
    int nextPercent = 10;
};
