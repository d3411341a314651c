#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

// A WAV file read block by block. Its header is trusted no further than the file reaches: when the data chunk
// claims more than the file holds, the frames that are there are the file's length.
class WavReader
{
public:
    // nullptr with a one-line reason for anything but a readable WAV file holding audio.
    static std::unique_ptr<WavReader> open (const juce::File& file, juce::String& error);

    double getSampleRate() const { return reader->sampleRate; }
    int getNumChannels() const { return (int) reader->numChannels; }
    juce::int64 getLength() const { return length; }                        // frames in the file
    juce::int64 getClaimedLength() const { return reader->lengthInSamples; } // frames the header claims

    // Frames start .. start + numSamples into channels 0 and 1 (a mono file into both); silence past the end.
    void read (juce::AudioBuffer<float>& destination, juce::int64 start, int numSamples);

private:
    WavReader (std::unique_ptr<juce::AudioFormatReader> reader, juce::int64 length);

    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::int64 length;
};

// Writes blocks to a stream as WAV: 32-bit float, or 16 or 24-bit PCM, where samples beyond full scale clip and
// are counted. The stream stays the caller's.
class WavWriter
{
public:
    static std::unique_ptr<WavWriter> create (juce::OutputStream& stream, double sampleRate, int numChannels,
                                              int bitsPerSample, juce::String& error);
    ~WavWriter();

    // false once the stream refuses the data.
    bool write (const juce::AudioBuffer<float>& block, int numSamples);

    // Completes the header; afterwards nothing more is written.
    void finish();

    juce::int64 getClippedSamples() const { return clippedSamples; }

private:
    explicit WavWriter (std::unique_ptr<juce::AudioFormatWriter> writer, bool countClips);

    std::unique_ptr<juce::AudioFormatWriter> writer;
    bool countClips;
    juce::int64 clippedSamples = 0;
};
