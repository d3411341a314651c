#pragma once

#include "HostDriver.h"
#include "WavIO.h"

#include <functional>
#include <optional>
#include <ostream>

// The signal a render reads, block by block: the built-in demo or a file.
struct RenderInput
{
    // Samples start .. start + numSamples into channels 0 and 1; silence past the end.
    std::function<void (juce::AudioBuffer<float>&, juce::int64 start, int numSamples)> read;
    juce::int64 length = 0;
    double sampleRate = 48000.0;
};

struct RenderSettings
{
    int blockSize = 512;
    bool bypass = false, monoInput = false;
    std::optional<double> tailSeconds; // fixed; otherwise until the output has rung out
    double longestTailSeconds = 60.0;
    std::ostream* progress = nullptr;
};

struct RenderResult
{
    juce::int64 inputSamples = 0, tailSamples = 0;
    float peak = 0.0f;
    juce::String tail; // the tail's length and what decided it
    double seconds = 0.0;
};

// Streams the input through the host into the writer one block at a time, so memory stays the same for any length.
// nullopt as soon as the writer refuses a block.
std::optional<RenderResult> renderThrough (HostDriver& host, const RenderInput& input, WavWriter& output,
                                           const RenderSettings& settings);
