#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The page switches and preset name that the snapshot writes besides the parameters.
struct SnapshotExtras
{
    juce::String presetName;
    bool autoGainEnabled = false;
    bool ascendDescendLinked = false;
    bool hissEnabled = false;
};

// Plain-text snapshot of the current settings for preset authors: one row in the factory table's source form, a note
// for non-default trailing fields, every parameter's value and text, and the page switches.
juce::String makeParameterSnapshot (juce::AudioProcessorValueTreeState& state, const SnapshotExtras& extras,
                                    juce::Time takenAt);

// A float as a C++ literal: 2.0f, 0.164f, 0.1235f.
juce::String formatFloatLiteral (float value);

// The factory table's name of a rack order; the two with the character chain last are written without the prefix.
const char* signalOrderName (bool shimmerLoop, int characterPosition);
