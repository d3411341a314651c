/*
 * Writes the plug-in's current settings as text that can be pasted into the factory preset table,
 * followed by a readable dump. makeParameterSnapshot reads raw parameter values by id, formats
 * them as C++ literals in padded columns, then lists every parameter and the state passed in
 * extras. The row is positional: its cells must be appended in the field order of FactoryPreset,
 * or pasted values land in the wrong fields.
 */
#include "ParameterSnapshot.h"

#include "ParameterIds.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr const char* newLine = "\r\n";

juce::String withDecimals (double value, int decimals)
{
    // Large enough for any finite float at four decimals: at most 39 digits before the point, plus
    // sign, point and decimals.
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    return text;
}

// Followed by spaces up to the width, and always by at least one.
juce::String padded (const juce::String& piece, int width)
{
    return piece + juce::String::repeatedString (" ", std::max (width, piece.length() + 1) - piece.length());
}

void appendPadded (juce::String& text, const juce::String& piece, int width) { text << padded (piece, width); }

// An unknown id reads as 0 instead of failing.
float rawValue (juce::AudioProcessorValueTreeState& state, const char* id)
{
    const auto* value = state.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

// Rounds before clamping, so 2.6 with last = 2 becomes 3 and then 2.
int roundedChoice (float value, int last) { return (int) std::clamp (std::lround (value), 0L, (long) last); }

juce::String boolCell (bool on) { return on ? "true," : "false,"; }
} // namespace

juce::String formatFloatLiteral (float value)
{
    const auto v = (double) value;
    const auto nearest = std::round (v);
    // Values this close to a whole number are written as one: 0.9997 gives "1.0f". The zero test
    // turns a negative zero, as from -0.0002, into a plain "0.0f".
    if (std::abs (v - nearest) < 0.0005)
        return withDecimals (juce::exactlyEqual (nearest, 0.0) ? 0.0 : nearest, 1) + "f";

    auto text = withDecimals (v, 4);
    // Drops trailing zeros but keeps one decimal, since a literal such as "2.f" would be harder to
    // read: 0.2500 becomes "0.25f".
    while (text.endsWithChar ('0') && text.fromLastOccurrenceOf (".", false, false).length() > 1)
        text = text.dropLastCharacters (1);
    return text + "f";
}

// The inverse of isShimmerInLoop and characterPositionOf: true with position 0 gives
// CharacterShimmerReverb, and any position other than 0 or 1 counts as 2.
const char* signalOrderName (bool shimmerLoop, int characterPosition)
{
    switch (characterPosition)
    {
        case 0: return shimmerLoop ? "SignalOrder::CharacterShimmerReverb" : "SignalOrder::CharacterReverbShimmer";
        case 1: return shimmerLoop ? "SignalOrder::ShimmerCharacterReverb" : "SignalOrder::ReverbCharacterShimmer";
        default: return shimmerLoop ? "SRC" : "RSC";
    }
}

juce::String makeParameterSnapshot (juce::AudioProcessorValueTreeState& state, const SnapshotExtras& extras,
                                    juce::Time takenAt)
{
    const auto value = [&state] (const char* id) { return rawValue (state, id); };
    const bool shimmerLoop = value ("shimmer_path") >= 0.5f;
    const int characterPosition = roundedChoice (value ("char_pos"), 2);

    juce::String text;
    const auto line = [&text] (const juce::String& content) { text << content << newLine; };

    line ("// LUMAVEIL " LUMAVEIL_VERSION_STRING " - parameter snapshot " + takenAt.formatted ("%Y-%m-%d %H:%M"));
    line ("// Paste as a new row in plugins/lumaveil/plugin/source/presets/PresetManager");
    line ("// Rename \"New Preset\", bump numFactoryPresets in PresetManager, and");
    line ("// file it under a category in PresetManager::getPresetFolder (both arrays");
    line ("// are numFactoryPresets long, so a missing folder is a compile error).");
    line ({});
    line ("        //                           mix      dim      exp    timb   asc    desc   drive  somnar  shim   "
          "modD   modR   diff   damp   hpf      lpf       duck   hiss   gate     tilt   hissP   satP    wowR    wowN"
          "     fP     dP     order");

    // Appends to text at once, so the order of the calls below is the order of the columns.
    const auto floatCell = [&] (const char* id, int width) { appendPadded (text, formatFloatLiteral (value (id)) + ",", width); };
    const float gate = value ("gate");

    text << "        { ";
    appendPadded (text, "\"New Preset\",", 27);
    floatCell ("mix", 9);
    floatCell ("dimension", 9);
    // Neighbouring fields that share one column width; the list follows the struct's order as
    // well.
    for (const char* id : { "expanse", "timbre", "ascend", "descend", "drive", "somnar", "shimmer", "mod_depth",
                            "mod_rate", "diffusion", "damping" })
        floatCell (id, 7);
    floatCell ("hpf_freq", 9);
    floatCell ("lpf_freq", 10);
    floatCell ("ducking_amount", 7);
    // This cell is derived from the hiss level; the separate hiss switch in extras appears only in
    // the closing section.
    appendPadded (text, boolCell (value ("hiss") > 0.0f), 7);
    // Reverses the clamp in PresetManager::loadPreset: a gate at its floor of -81 is written as
    // -100, the table's mark for off. The small margin absorbs float rounding.
    appendPadded (text, formatFloatLiteral (gate <= -80.99f ? -100.0f : gate) + ",", 9);
    floatCell ("tilt_eq", 7);
    floatCell ("hiss", 7);
    floatCell ("saturation", 8);
    floatCell ("wow_rate", 8);
    floatCell ("wow_rnd", 9);
    appendPadded (text, boolCell (value ("filter_path") >= 0.5f), 7);
    appendPadded (text, boolCell (value ("somnar_path") >= 0.5f), 7);
    line (juce::String (signalOrderName (shimmerLoop, characterPosition)) + " },");

    const float derez = value ("derez");
    const int characterOrder = roundedChoice (value ("char_order"), 5);
    // Both fields come last in FactoryPreset, so a row that omits them gets zeros; the note is
    // needed only when either differs from that.
    if (derez > 0.0f || characterOrder != 0)
    {
        line ("        // ^ non-default trailing fields. Insert INSIDE the row above, after the order value:");
        auto note = "        //     ..., " + formatFloatLiteral (derez) + " /*derez*/";
        if (characterOrder != 0)
            note << ", " << characterOrder << " /*charOrder*/";
        line (note + " },");
    }

    line ({});
    line ("--- every parameter (id = raw value) ---");
    for (const char* id : editorParameterIds)
    {
        auto entry = padded (id, 16) + " = " + withDecimals ((double) value (id), 4);
        // getText expects the normalised value, which getValue returns, and limits the text to 32
        // characters. An id without a parameter shows 0.0000 and no text.
        if (auto* parameter = state.getParameter (id))
            entry << "   (" << parameter->getText (parameter->getValue(), 32) << ")";
        line (entry);
    }

    line ({});
    line ("--- non-parameter state ---");
    // These values are not parameters, so the loop above cannot reach them and the caller supplies
    // them in extras.
    line (padded ("preset", 16) + " = " + extras.presetName);
    line (padded ("autoGain", 16) + " = " + (extras.autoGainEnabled ? "on" : "off"));
    line (padded ("ascDescLink", 16) + " = " + (extras.ascendDescendLinked ? "linked" : "free"));
    line (padded ("hissEnabled", 16) + " = " + (extras.hissEnabled ? "1" : "0"));
    return text;
}
