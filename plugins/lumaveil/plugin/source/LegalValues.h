#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Every parameter value as its range's legal value (snapped to the layout's interval), whichever path set it, so
// the same setting reaches the engine, the saved state and the host as the same number.
namespace LegalValues
{
// The framework's value tree starts each raw value and tree entry from the default taken through the normalised
// range unsnapped (dimension's 2 reads 1.99999988), where a host's value or a preset gives the legal 2: settles
// every parameter, its raw value and its tree entry on the legal value. For a new value tree, before any listener.
void settle (juce::AudioProcessorValueTreeState& parameters);

// Rewrites every saved value that is a number but not its parameter's legal value. The value tree keeps a
// restored value that is within a rounding error of the current one, so without this a state would restore the
// old value and save its own one back.
void snapSavedValues (juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters);
} // namespace LegalValues
