#pragma once

#include <juce_core/juce_core.h>

#include <optional>

struct RenderOptions
{
    juce::StringArray settings;
    juce::String inputPath, outputPath, statePath, saveStatePath;
    int presetIndex = -1; // a factory preset to load, -1 for none
    int blockSize = 512;
    double sampleRate = 48000.0;
    double tailSeconds = 4.0;
    bool bypass = false, monoInput = false, listParams = false, listPresets = false, info = false, help = false;
};

// Parses the command line; on failure the error says what was wrong.
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& args, juce::String& error);

// A factory preset by index (0..22), name or "Folder/Name", ignoring case.
std::optional<int> findFactoryPreset (const juce::String& text);

extern const char* const renderUsage;
