#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The saved-state format: the parameter tree as XML with the editor's settings and the schema number on its root.
namespace PluginState
{
constexpr int currentSchema = 141;
constexpr const char* rootTag = "LumaveilParameters";
// A state is three levels deep (root, parameter, and inside the no longer used MIDI mappings); deeper documents
// are refused before they are parsed.
constexpr int maxNestingDepth = 16;

// What the editor keeps in the processor for the saved state.
struct EditorSettings
{
    bool hissEnabled = false;
    int presetIndex = 0;
    bool autoGainEnabled = false;
    bool ascendDescendLinked = false;
    int editorWidth = 0;
    int editorHeight = 0;
    bool advancedOpen = false;
};

// Sets the seven settings and the schema number as root attributes (an attribute already there keeps its place).
void writeRootAttributes (juce::XmlElement& root, const EditorSettings& settings);

// Reads the settings back; absent attributes give their defaults (hissEnabled true), a preset index outside the
// factory table gives 0. The editor width is passed on as saved: its reader keeps it within what it can show.
EditorSettings readRootAttributes (const juce::XmlElement& root);

// A state given as XML text (as a state file holds it), or null when the text is not XML or not safe for the
// framework's parser: nested deeper than a state can be, or in a form that would make the parser loop.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

// The XML inside the framework's state wrapper, or null when there is none or it is refused as parse refuses it.
// A blob cut short is refused: the framework's parser accepts a document that ends inside the root's start
// tag, which would restore as an empty state and reset every parameter.
std::unique_ptr<juce::XmlElement> unwrap (const void* data, int sizeInBytes);

// True for the current root tag and the legacy one; any other state belongs to something else.
bool isRestorable (const juce::XmlElement& root);

// Brings a state of any earlier schema to the current one: legacy root tag and ids, older hiss and saturation
// values, parameters older states lack, and elements and attributes no longer used. Null when not restorable.
std::unique_ptr<juce::XmlElement> migrate (std::unique_ptr<juce::XmlElement> state);

// A saved value that is not a finite number is replaced by its parameter's default, so it never reaches the
// parameters or the engine.
void replaceNonFiniteValues (juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters);

// Gives every parameter entry without a value the parameter's current value. The value tree state writes a value
// into an entry only when the parameter changes, so an entry that a restore left without one (the state had none,
// or lacked the parameter, which then took its default) would otherwise be saved without a value.
void writeMissingValues (juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters);
} // namespace PluginState
