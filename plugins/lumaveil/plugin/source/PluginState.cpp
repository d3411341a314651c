/*
 * Converts plug-in state between its saved XML form and a tree the current parameter set can take.
 * On the way in, unwrap or parse turns bytes or text into a tree, or null; migrate then brings
 * that tree to the current tag, ids and value scales, and replaceNonFiniteValues looks parameters
 * up by those ids, so it belongs after migrate. On the way out, writeMissingValues completes the
 * parameter entries and writeRootAttributes adds the editor's settings and the schema number. The
 * functions hold no state of their own and edit the tree they are given in place.
 */
#include "PluginState.h"

#include "ShallowXml.h"
#include "presets/FactoryPresets.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace PluginState
{
namespace
{
constexpr const char* legacyRootTag = "TessiveParameters";
constexpr const char* schemaAttribute = "paramSchema";

struct Rename
{
    const char* from;
    const char* to;
};

// Three old ids lead to somnar; the first match in the table decides.
constexpr Rename legacyIds[] = {
    { "tessive_mod", "somnar" }, { "nuvelle_mod", "somnar" }, { "tessive", "somnar" },
    { "immersion", "mix" },      { "distance", "dimension" }, { "glow", "drive" },
};

// Parameters that states of any schema may lack, with the values that reproduce how those states sounded.
struct Addition
{
    const char* id;
    int value;
};

// These differ from the parameter table's defaults where the old sound needs it: shimmer_path goes
// in as off though the table has it on, and char_pos as 2 ("Last") rather than 0 ("First").
constexpr Addition laterParameters[] = { { "shimmer_path", 0 }, { "char_pos", 2 }, { "derez", 0 }, { "char_order", 0 } };

bool hasChildWithId (const juce::XmlElement& state, const juce::String& id)
{
    for (const auto* child : state.getChildIterator())
        if (child->getStringAttribute ("id") == id)
            return true;
    return false;
}

void appendParameter (juce::XmlElement& state, const char* id, int value)
{
    auto* child = state.createNewChildElement ("PARAM");
    child->setAttribute ("id", id);
    child->setAttribute ("value", value);
}

// True when the entry was renamed, which lets migrate skip the value rescaling for it.
bool renameLegacyId (juce::XmlElement& child, const juce::String& id)
{
    for (const auto& rename : legacyIds)
        if (id == rename.from)
        {
            child.setAttribute ("id", rename.to);
            return true;
        }
    return false;
}

// Older schemas kept hiss and saturation on -1..1, where 0 reads as full.
void migrateBipolarValue (juce::XmlElement& child)
{
    if (! child.hasAttribute ("value"))
        return;
    const double v = child.getDoubleAttribute ("value");
    // So -1 becomes 0, 0.5 becomes 0.75 and 1 stays 1, while exactly 0 becomes 1 instead of the
    // 0.5 the formula would give.
    child.setAttribute ("value", juce::exactlyEqual (v, 0.0) ? 1.0 : (v + 1.0) * 0.5);
}

void removeMidiMappings (juce::XmlElement& element)
{
    // Only direct children are deleted here, before the loop starts, so the iterator never stands
    // on a deleted element; the recursion reaches the deeper ones.
    element.deleteAllChildElementsWithTagName ("MidiMappings");
    for (auto* child : element.getChildIterator())
        removeMidiMappings (*child);
}

// As atoi reads it: leading white space, a sign and digits; anything else reads 0. Saturated to int.
int readInteger (const juce::String& text)
{
    const long value = std::strtol (text.toRawUTF8(), nullptr, 10);
    // Matters where long is wider than int: "3000000000" gives 2147483647 instead of wrapping to a
    // negative number.
    return (int) std::clamp (value, (long) INT_MIN, (long) INT_MAX);
}

int integerAttribute (const juce::XmlElement& root, const char* name, int fallback)
{
    return root.hasAttribute (name) ? readInteger (root.getStringAttribute (name)) : fallback;
}

// The fallback counts only when the attribute is absent. One that is present but not numeric, such
// as "true", reads 0 and so means off.
bool switchAttribute (const juce::XmlElement& root, const char* name, bool fallback)
{
    return integerAttribute (root, name, fallback ? 1 : 0) != 0;
}

// The value tree state reads a value as a double narrowed to float.
bool isFiniteAsFloat (const juce::String& text)
{
    const double v = text.getDoubleValue();
    // 1e39 is finite as a double but beyond the largest float, so the range needs its own test.
    return std::isfinite (v) && std::abs (v) <= (double) std::numeric_limits<float>::max();
}
} // namespace

void writeRootAttributes (juce::XmlElement& root, const EditorSettings& settings)
{
    root.setAttribute ("hissEnabled", settings.hissEnabled ? 1 : 0);
    root.setAttribute ("presetIndex", settings.presetIndex);
    root.setAttribute ("autoGainEnabled", settings.autoGainEnabled ? 1 : 0);
    root.setAttribute ("ascendDescendLinked", settings.ascendDescendLinked ? 1 : 0);
    root.setAttribute ("editorWidth", settings.editorWidth);
    root.setAttribute ("editorHeight", settings.editorHeight);
    root.setAttribute ("advancedOpen", settings.advancedOpen ? 1 : 0);
    root.setAttribute (schemaAttribute, currentSchema);
}

EditorSettings readRootAttributes (const juce::XmlElement& root)
{
    EditorSettings settings;
    settings.hissEnabled = switchAttribute (root, "hissEnabled", true);
    const int preset = integerAttribute (root, "presetIndex", 0);
    settings.presetIndex = preset >= 0 && preset < numFactoryPresets ? preset : 0;
    settings.autoGainEnabled = switchAttribute (root, "autoGainEnabled", false);
    settings.ascendDescendLinked = switchAttribute (root, "ascendDescendLinked", false);
    settings.editorWidth = integerAttribute (root, "editorWidth", 0);
    settings.editorHeight = integerAttribute (root, "editorHeight", 0);
    settings.advancedOpen = switchAttribute (root, "advancedOpen", false);
    return settings;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text) { return ShallowXml::parse (text, maxNestingDepth); }

// The framework's wrapper: a marker, the text's length in bytes and the UTF-8 text.
std::unique_ptr<juce::XmlElement> unwrap (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 wrapperMarker = 0x21324356;
    // Requiring more than the 8 header bytes also keeps sizeInBytes - 8 positive for the unsigned
    // comparison below.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != wrapperMarker)
        return nullptr;
    const auto textLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    // Bytes after the text are allowed: a blob of 100 bytes has room for 92, so a length of 91
    // passes and 93 is refused.
    if (textLength == 0 || textLength > (juce::uint32) (sizeInBytes - 8))
        return nullptr;
    return parse (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, (int) textLength));
}

bool isRestorable (const juce::XmlElement& root) { return root.hasTagName (rootTag) || root.hasTagName (legacyRootTag); }

// Takes ownership and returns the same tree. The schema attribute stays as it was read, so a
// second pass over an older state would rescale hiss and saturation again; migrate each state
// once.
std::unique_ptr<juce::XmlElement> migrate (std::unique_ptr<juce::XmlElement> state)
{
    if (state == nullptr || ! isRestorable (*state))
        return nullptr;
    state->setTagName (rootTag);

    const bool olderSchema = integerAttribute (*state, schemaAttribute, 0) < currentSchema;
    for (auto* child : state->getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");
        if (! renameLegacyId (*child, id) && olderSchema && (id == "hiss" || id == "saturation"))
            migrateBipolarValue (*child);
    }
    // 1 is what the old scale's 0 converts to, so a missing hiss is treated like one saved at 0.
    if (olderSchema && ! hasChildWithId (*state, "hiss"))
        appendParameter (*state, "hiss", 1);

    removeMidiMappings (*state);
    state->removeAttribute ("directMidi");

    // Checked whatever the schema number says; an entry already present keeps its value.
    for (const auto& addition : laterParameters)
        if (! hasChildWithId (*state, addition.id))
            appendParameter (*state, addition.id, addition.value);
    return state;
}

void replaceNonFiniteValues (juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters)
{
    for (auto* child : state.getChildIterator())
    {
        auto* parameter = parameters.getParameter (child->getStringAttribute ("id"));
        // Entries with unknown ids are left alone, as are those without a value, which
        // writeMissingValues handles.
        if (parameter != nullptr && child->hasAttribute ("value")
            && ! isFiniteAsFloat (child->getStringAttribute ("value")))
            child->setAttribute ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()));
    }
}

void writeMissingValues (juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters)
{
    for (auto* child : state.getChildIterator())
        if (! child->hasAttribute ("value"))
            if (const auto* value = parameters.getRawParameterValue (child->getStringAttribute ("id")))
                child->setAttribute ("value", value->load());
}
} // namespace PluginState
