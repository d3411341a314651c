#pragma once

#include "FactoryPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Applies factory presets to the parameters, each value as a complete host gesture, and answers names and folders.
class PresetManager
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& parameters);

    int getNumPresets() const { return numFactoryPresets; }
    juce::String getPresetName (int index) const;
    juce::String getPresetFolder (int index) const;
    juce::String getCurrentPresetName() const { return getPresetName (currentPreset); }

    // Applies row index (mix, the gains and early_mod keep their values) and returns it; null, changing nothing,
    // for an index outside the table. The caller copies the row's hiss switch and the index into the processor.
    const FactoryPreset* loadPreset (int index);

private:
    void apply (const char* parameterId, float value);

    juce::AudioProcessorValueTreeState& valueTreeState;
    int currentPreset = 0;
};
