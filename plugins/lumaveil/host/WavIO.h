#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

struct AudioClip
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 44100.0;
};

// Reads any WAV file the framework understands; an error message on failure.
std::optional<AudioClip> readWav (const juce::File& file, juce::String& error);

// Writes 24-bit PCM.
bool writeWav (const juce::File& file, const AudioClip& clip, juce::String& error);
