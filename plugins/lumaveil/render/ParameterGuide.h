#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What a parameter's value means to a user of the command line: its unit and what it changes.
struct ParameterGuide
{
    const char* id;
    const char* unit;
    const char* meaning;
};

// The entry for a parameter id, nullptr for one the guide does not know.
const ParameterGuide* findParameterGuide (const juce::String& id);

// One tab-separated line per parameter: index, id, name, unit, range, default, automatable, meaning.
void listParameters (juce::AudioProcessor& processor, std::ostream& out);
