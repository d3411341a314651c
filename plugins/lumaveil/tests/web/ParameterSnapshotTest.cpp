/*
 * Checks the text built from the plugin's parameters: a fixed header, a C++ preset row to paste, a
 * note on trailing fields when they differ from their defaults, a list of raw values and a closing
 * block of other state. The fixture tests bring a processor into a known state, by single values
 * or a whole preset, then compare the snapshot by line or by fragment. The last two tests call the
 * number and order-name helpers directly and need no processor.
 */
#include "LumaveilProcessor.h"
#include "presets/PresetManager.h"
#include "web/ParameterSnapshot.h"

#include <gtest/gtest.h>

namespace
{
// juce::Time counts months from zero, so 11 is December and appears as 12 in the header. The final
// true means local time, so the expected clock text does not depend on the machine's time zone.
const juce::Time takenAt { 2026, 11, 18, 0, 42, 0, 0, true };

const char* const header =
    "// LUMAVEIL 1.0.0 - parameter snapshot 2026-12-18 00:42\r\n"
    "// Paste as a new row in plugins/lumaveil/plugin/source/presets/PresetManager\r\n"
    "// Rename \"New Preset\", bump numFactoryPresets in PresetManager, and\r\n"
    "// file it under a category in PresetManager::getPresetFolder (both arrays\r\n"
    "// are numFactoryPresets long, so a missing folder is a compile error).\r\n"
    "\r\n"
    "        //                           mix      dim      exp    timb   asc    desc   drive  somnar  shim   modD   "
    "modR   diff   damp   hpf      lpf       duck   hiss   gate     tilt   hissP   satP    wowR    wowN     fP     "
    "dP     order\r\n";

class ParameterSnapshotTest : public ::testing::Test
{
protected:
    // The default argument sets only the preset name. The remaining extras keep their own
    // defaults, which print as off, free and 0.
    juce::String snapshot (const SnapshotExtras& extras = { "Default" })
    {
        return makeParameterSnapshot (processor.getValueTreeState(), extras, takenAt);
    }

    void set (const char* id, float value)
    {
        // The host-facing setter takes a normalised value from 0 to 1, so the plain value is
        // converted first. The id has to exist, because an unknown one yields a null pointer.
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The lines after the fixed header, which every snapshot starts with.
    static juce::StringArray linesAfterHeader (const juce::String& text)
    {
        EXPECT_TRUE (text.startsWith (header));
        // The header is plain ASCII, so its byte length is also its length in characters.
        // Splitting drops the line ends, which is why the expected lines carry no \r\n.
        return juce::StringArray::fromLines (text.substring ((int) strlen (header)));
    }

    // GoogleTest builds a new fixture for each test, so values changed through set() do not carry
    // over.
    LumaveilProcessor processor;
};

TEST_F (ParameterSnapshotTest, DefaultStateIsTheDefaultRow)
{
    const auto text = snapshot();
    const auto rest = linesAfterHeader (text);
    EXPECT_EQ (rest[0], "        { \"New Preset\",              0.164f,  2.0f,    3.99f, 0.5f,  0.0f,  0.0f,  0.2f,  "
                        "0.304f, 0.0f,  0.5f,  1.0f,  1.0f,  0.903f, 80.0f,   4000.0f,  0.0f,  false, -100.0f, 0.0f,  "
                        "0.0f,  1.0f,   0.1f,   1.0f,    false, false, SignalOrder::CharacterShimmerReverb },");
    EXPECT_EQ (rest[1], "");
    EXPECT_EQ (rest[2], "--- every parameter (id = raw value) ---");
    // Parameter n is at rest[3 + n], after the row, a blank line and the heading. The raw value
    // has four decimals and the display text follows in brackets.
    EXPECT_EQ (rest[3], "mix              = 0.1640   (0.164)");
    EXPECT_EQ (rest[3 + 25], "filter_path      = 0.0000   (Off)");
    EXPECT_EQ (rest[3 + 27], "shimmer_path     = 1.0000   (On)");
    EXPECT_EQ (rest[3 + 28], "char_pos         = 0.0000   (First)");
    EXPECT_EQ (rest[3 + 30], "char_order       = 0.0000   (Drive Somnar Derez)");
    // The list keeps the raw -81, while the row for this same state holds -100.0f.
    EXPECT_EQ (rest[3 + 22], "gate             = -81.0000   (-81.0)");
    EXPECT_EQ (rest[3 + 16], "lpf_freq         = 4000.0000   (4000)");
    EXPECT_TRUE (text.endsWith ("\r\n\r\n--- non-parameter state ---\r\n"
                                "preset           = Default\r\n"
                                "autoGain         = off\r\n"
                                "ascDescLink      = free\r\n"
                                "hissEnabled      = 0\r\n"));
    // The list starts at index 3 and char_order is entry 30, so a blank at entry 31 fixes its
    // length at 31 lines.
    EXPECT_EQ (rest[3 + 31], "");
}

TEST_F (ParameterSnapshotTest, PresetRowWithTrailingFields)
{
    PresetManager presets { processor.getValueTreeState() };
    // The manager shares the processor's value tree, so loading a preset changes the values that
    // the next snapshot reads.
    presets.loadPreset (16);

    const auto text = snapshot ({ presets.getCurrentPresetName(), true, true, true });
    const auto rest = linesAfterHeader (text);
    EXPECT_EQ (rest[0], "        { \"New Preset\",              0.164f,  5.0f,    3.31f, 0.5f,  1.0f,  0.0f,  1.0f,  "
                        "0.3f,  1.0f,  1.0f,  2.0f,  1.0f,  0.0f,  61.0f,   1923.0f,  0.0f,  false, -100.0f, 12.0f, "
                        "0.0f,  1.0f,   0.1f,   1.0f,    false, false, SignalOrder::ShimmerCharacterReverb },");
    EXPECT_EQ (rest[1], "        // ^ non-default trailing fields. Insert INSIDE the row above, after the order value:");
    EXPECT_EQ (rest[2], "        //     ..., 1.0f /*derez*/, 1 /*charOrder*/ },");
    EXPECT_TRUE (text.endsWith ("preset           = Digital Somnars\r\n"
                                "autoGain         = on\r\n"
                                "ascDescLink      = linked\r\n"
                                "hissEnabled      = 1\r\n"));
}

TEST_F (ParameterSnapshotTest, TrailingFieldNoteAndOrderNames)
{
    // Row fields are positional, so derez is written out even at its default 0.0f when charOrder
    // after it needs a value.
    set ("char_order", 3.0f);
    EXPECT_TRUE (snapshot().contains ("\r\n        //     ..., 0.0f /*derez*/, 3 /*charOrder*/ },\r\n"));

    set ("char_order", 0.0f);
    // With only derez changed, the note stops there, since a last field at its default can be left
    // out.
    set ("derez", 0.5f);
    EXPECT_TRUE (snapshot().contains ("\r\n        //     ..., 0.5f /*derez*/ },\r\n"));

    // Back at its default, derez no longer triggers the note. The order change alone does not
    // either, because the order is part of the row itself.
    set ("derez", 0.0f);
    set ("shimmer_path", 0.0f);
    set ("char_pos", 2.0f);
    EXPECT_TRUE (snapshot().contains ("false, false, RSC },\r\n"));
    EXPECT_FALSE (snapshot().contains ("non-default trailing fields"));
}

TEST_F (ParameterSnapshotTest, GateOffIsWrittenAsTheTableStoresIt)
{
    // One step above the bottom of -81 the value is written unchanged; only the bottom itself
    // becomes -100.0f.
    set ("gate", -80.9f);
    EXPECT_TRUE (snapshot().contains (" false, -80.9f,  0.0f, "));
    set ("gate", -81.0f);
    EXPECT_TRUE (snapshot().contains (" false, -100.0f, 0.0f, "));
}

TEST (ParameterSnapshot, FloatLiterals)
{
    // Literals have up to four decimals, without trailing zeros but with at least one digit after
    // the point. Values very close to a whole number snap to it: 0.9996 and 1.0004 give 1.0f,
    // while 1.0006 stays. -0.0002 also loses its sign.
    const std::pair<float, const char*> cases[] = {
        { 2.0f, "2.0f" },       { -100.0f, "-100.0f" }, { 0.164f, "0.164f" },   { 3.99f, "3.99f" },
        { 0.12345f, "0.1235f" }, { 0.9996f, "1.0f" },    { 1.0004f, "1.0f" },    { 1.0006f, "1.0006f" },
        { 0.5f, "0.5f" },       { -80.9f, "-80.9f" },   { 4000.0f, "4000.0f" }, { 0.0f, "0.0f" },
        { -0.0002f, "0.0f" },   { 0.1f, "0.1f" },       { -2.24f, "-2.24f" },   { 12.0f, "12.0f" },
    };
    for (const auto& [value, literal] : cases)
        EXPECT_EQ (formatFloatLiteral (value), literal) << value;
}

TEST (ParameterSnapshot, SignalOrderNames)
{
    // The flag puts Shimmer before Reverb when true, and the number gives Character's place: 0
    // first, 1 between them, 2 last. So false with 1 reads Reverb, Character, Shimmer.
    EXPECT_STREQ (signalOrderName (true, 0), "SignalOrder::CharacterShimmerReverb");
    EXPECT_STREQ (signalOrderName (false, 0), "SignalOrder::CharacterReverbShimmer");
    EXPECT_STREQ (signalOrderName (true, 1), "SignalOrder::ShimmerCharacterReverb");
    EXPECT_STREQ (signalOrderName (false, 1), "SignalOrder::ReverbCharacterShimmer");
    EXPECT_STREQ (signalOrderName (true, 2), "SRC");
    EXPECT_STREQ (signalOrderName (false, 2), "RSC");
}
} // namespace
