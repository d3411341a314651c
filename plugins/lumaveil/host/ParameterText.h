#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// A value in the parameter's own units (seconds, Hz, dB, 0..1; a switch as 0/1; a choice as index or name)
// -> the parameter's normalised value. Anything else -> an error message.
std::optional<float> parseParameterValue (const juce::RangedAudioParameter& parameter, const juce::String& text,
                                          juce::String& error);

// "id=value" applied as a complete host gesture; false with a message for an unknown id or a bad value.
bool applyParameterSetting (juce::AudioProcessor& processor, const juce::String& setting, juce::String& error);
