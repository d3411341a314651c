#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The sample rates the tool renders at, for the demo signal and for input files alike.
constexpr double lowestSampleRate = 8000.0, highestSampleRate = 384000.0;

struct RenderOptions
{
    juce::StringArray settings;
    juce::String inputPath, outputPath, statePath, saveStatePath;
    int presetIndex = -1; // a factory preset to load, -1 for none
    int blockSize = 512;
    std::optional<double> sampleRate;  // given with --rate; 48 kHz for the demo otherwise
    std::optional<double> tailSeconds; // a fixed tail; otherwise the output rings out
    int bitsPerSample = 32;            // 32: float; 16 or 24: integer PCM
    bool bypass = false, monoInput = false, listParams = false, listPresets = false, info = false, help = false;
};

// Parses the command line; on failure the error says what was wrong.
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& args, juce::String& error);

// A factory preset by index (0..22), name or "Folder/Name", ignoring case.
std::optional<int> findFactoryPreset (const juce::String& text);

extern const char* const renderUsage;
