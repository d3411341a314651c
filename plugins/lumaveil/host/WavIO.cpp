#include "WavIO.h"

std::optional<AudioClip> readWav (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "cannot open " + file.getFullPathName();
        return std::nullopt;
    }

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        error = file.getFullPathName() + " is not a readable WAV file";
        return std::nullopt;
    }

    constexpr juce::int64 longestClip = (juce::int64) 192000 * 60 * 30;
    if (reader->numChannels < 1 || reader->lengthInSamples <= 0 || reader->lengthInSamples > longestClip
        || ! (reader->sampleRate > 0.0))
    {
        error = file.getFullPathName() + " holds no usable audio";
        return std::nullopt;
    }

    AudioClip clip;
    clip.sampleRate = reader->sampleRate;
    clip.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    if (! reader->read (&clip.samples, 0, (int) reader->lengthInSamples, 0, true, true))
    {
        error = "failed reading " + file.getFullPathName();
        return std::nullopt;
    }
    return clip;
}

bool writeWav (const juce::File& file, const AudioClip& clip, juce::String& error)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        stream.get(), clip.sampleRate, (unsigned int) clip.samples.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write WAV at " + juce::String (clip.sampleRate) + " Hz";
        return false;
    }
    stream.release();
    return writer->writeFromAudioSampleBuffer (clip.samples, 0, clip.samples.getNumSamples());
}
