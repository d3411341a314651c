#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 31 host parameters of the parameter table, in host order.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// Range of input_gain and output_gain: three quarters of the travel up to 0.909 (about 0 dB), the rest to 1.
juce::NormalisableRange<float> gainRange();

// The six orders of the character stages, by index.
juce::StringArray characterOrderNames();
