#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Drives a processor the way a host's plug-in wrapper does: prepares for the larger of 1024 samples and the
// longest block seen, releases before preparing again, re-prepares inside the callback for a longer block,
// holds the callback lock around each block and bypasses through the framework's default bypassed processing.
class HostDriver
{
public:
    explicit HostDriver (juce::AudioProcessor& processorToDrive) : processor (processorToDrive) {}

    // Mono or stereo main input; stereo output. Returns false when the processor refuses the layout.
    bool setInputChannels (int numInputChannels);
    void initialise (double sampleRate);
    void process (juce::AudioBuffer<float>& buffer, bool bypassed = false);

    juce::MemoryBlock saveState();
    void restoreState (const void* data, int sizeInBytes);

    int getPreparedBlockSize() const { return preparedBlockSize; }
    double getSampleRate() const { return sampleRate; }

private:
    void prepare (int largestBlock);

    juce::AudioProcessor& processor;
    juce::MidiBuffer midi;
    double sampleRate = 44100.0;
    int longestBlockSeen = 0;
    int preparedBlockSize = 0;
};
