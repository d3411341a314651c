/*
 * Checks the factory presets: their names and folders, how a signal order translates into routing
 * values, and what loading one does to the parameters. PresetRig joins a processor to a
 * PresetManager working on its state, and GestureRecorder listens to the parameters while a preset
 * loads, so that the tests see the order of the notifications as well as the final values. Loading
 * returns a pointer to the row in the factoryPresets table, or null for an index outside it, and
 * the tests compare that pointer, the current name and the parameters.
 */
#include "LumaveilProcessor.h"
#include "ParameterAccess.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// Records every gesture and value change of every parameter, in order, as "id:begin", "id:value", "id:end".
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    // Keeps only a reference, so the processor must outlive the recorder. Changes made before
    // construction are not recorded, which lets a test set up its values first.
    explicit GestureRecorder (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureRecorder() override
    {
        // A parameter keeps raw listener pointers; one left behind would be called after the
        // recorder is gone, since the tests make a new recorder for each load on the same
        // processor.
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    juce::StringArray events;

private:
    juce::String idOf (int index) const
    {
        return dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index])->getParameterID();
    }

    void parameterValueChanged (int index, float) override { events.add (idOf (index) + ":value"); }
    void parameterGestureChanged (int index, bool starting) override
    {
        events.add (idOf (index) + (starting ? ":begin" : ":end"));
    }

    juce::AudioProcessor& processor;
};

// Member order matters: presets is built from the processor's state, so the processor has to be
// constructed first and destroyed last.
struct PresetRig
{
    LumaveilProcessor processor;
    PresetManager presets { processor.getValueTreeState() };
};

// This is the host's parameter order with mix, input_gain, output_gain and early_mod left out, 31
// - 4 = 27 entries.
const char* const appliedInOrder[] = {
    "dimension", "expanse",  "timbre",      "ascend",      "descend",      "drive",        "somnar",
    "shimmer",   "mod_depth", "mod_rate",   "diffusion",   "damping",      "hpf_freq",     "lpf_freq",
    "ducking_amount", "tilt_eq", "hiss",    "saturation",  "gate",         "wow_rate",     "wow_rnd",
    "filter_path", "somnar_path", "shimmer_path", "char_pos", "derez",     "char_order",
};
} // namespace

TEST (FactoryPresets, NamesAndFolders)
{
    PresetRig rig;
    EXPECT_EQ (rig.presets.getNumPresets(), 23);
    EXPECT_EQ (rig.presets.getPresetName (0), "Default");
    EXPECT_EQ (rig.presets.getPresetFolder (0), "");
    EXPECT_EQ (rig.presets.getPresetName (22), "Half Remembered");
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Default");

    int spaces = 0, tape = 0;
    // Index 0 is Default and has no folder; 1 to 11 are Spaces and 12 to 22 are Tape & Lo-Fi, so 1
    // + 11 + 11 makes the 23 presets.
    for (int i = 1; i < 23; ++i)
    {
        const auto folder = rig.presets.getPresetFolder (i);
        EXPECT_EQ (folder, i <= 11 ? "Spaces" : "Tape & Lo-Fi") << i;
        EXPECT_TRUE (rig.presets.getPresetName (i).isNotEmpty()) << i;
        (folder == "Spaces" ? spaces : tape) += 1;
    }
    EXPECT_EQ (spaces, 11);
    EXPECT_EQ (tape, 11);

    // The nearest index on either side of the table, then the extremes of int, where arithmetic on
    // the index before a range check could overflow.
    for (const int outside : { -1, 23, INT_MIN, INT_MAX })
    {
        EXPECT_EQ (rig.presets.getPresetName (outside), "") << outside;
        EXPECT_EQ (rig.presets.getPresetFolder (outside), "") << outside;
    }
    EXPECT_EQ (getFactoryPresets(), &factoryPresets[0]);
}

TEST (FactoryPresets, SignalOrderGivesShimmerPathAndCharacterPosition)
{
    struct Case
    {
        SignalOrder order;
        bool shimmerInLoop;
        int characterPosition;
    };
    // In the spelled-out names the flag is true where Shimmer comes before Reverb, and the number
    // is the place of Character counted from 0. ReverbCharacterShimmer therefore gives false and
    // 1.
    const Case cases[] = {
        { SignalOrder::SRC, true, 2 },
        { SignalOrder::RSC, false, 2 },
        { SignalOrder::ShimmerCharacterReverb, true, 1 },
        { SignalOrder::ReverbCharacterShimmer, false, 1 },
        { SignalOrder::CharacterShimmerReverb, true, 0 },
        { SignalOrder::CharacterReverbShimmer, false, 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (isShimmerInLoop (c.order), c.shimmerInLoop) << (int) c.order;
        EXPECT_EQ (characterPositionOf (c.order), c.characterPosition) << (int) c.order;
    }
}

// Every load is the same 27 complete gestures in a fixed order, and mix, the gains and early_mod are left alone.
TEST (FactoryPresets, LoadingSendsOneGesturePerParameterInOrder)
{
    PresetRig rig;
    // Values chosen for the four parameters that a load must not touch; they are compared again
    // after the three loads.
    setPlainValue (rig.processor, "mix", 0.77f);
    setPlainValue (rig.processor, "input_gain", 0.5f);
    setPlainValue (rig.processor, "output_gain", 0.95f);
    setPlainValue (rig.processor, "early_mod", 0.3f);

    juce::StringArray expected;
    for (const auto* id : appliedInOrder)
        expected.addArray ({ juce::String (id) + ":begin", juce::String (id) + ":value", juce::String (id) + ":end" });

    // The second load of 3 finds every value already in place and must still send its full 27 * 3
    // = 81 events; skipping unchanged parameters would fail here. Going back to 0 then changes
    // values again.
    for (const int index : { 3, 3, 0 })
    {
        GestureRecorder recorder (rig.processor);
        const auto* row = rig.presets.loadPreset (index);
        EXPECT_EQ (row, &factoryPresets[(size_t) index]);
        EXPECT_EQ (recorder.events, expected) << "preset " << index;
    }

    EXPECT_NEAR (plainValue (rig.processor, "mix"), 0.77f, 1e-6f);
    EXPECT_NEAR (plainValue (rig.processor, "input_gain"), 0.5f, 1e-6f);
    EXPECT_NEAR (plainValue (rig.processor, "output_gain"), 0.95f, 1e-6f);
    EXPECT_NEAR (plainValue (rig.processor, "early_mod"), 0.3f, 1e-6f);
}

TEST (FactoryPresets, LoadingAppliesTheRowsValues)
{
    struct Case
    {
        int index;
        std::vector<std::pair<const char*, float>> expected;
    };
    // Preset 4 spells out the full set of 27 loaded parameters; the others name a selection. Its
    // shimmer_path 0 and char_pos 2 are the pair that SignalOrder::RSC stands for in the test
    // above.
    const Case cases[] = {
        { 0, { { "gate", -81.0f }, { "shimmer_path", 1.0f }, { "char_pos", 0.0f }, { "char_order", 0.0f },
               { "expanse", 3.99f }, { "lpf_freq", 4000.0f } } },
        { 16, { { "shimmer_path", 1.0f }, { "char_pos", 1.0f }, { "derez", 1.0f }, { "char_order", 1.0f } } },
        { 13, { { "gate", -65.6f }, { "somnar_path", 1.0f }, { "filter_path", 1.0f }, { "char_order", 4.0f },
                { "shimmer_path", 1.0f }, { "char_pos", 2.0f } } },
        { 4, { { "dimension", 2.75f }, { "expanse", 2.05f }, { "timbre", 0.5f }, { "ascend", 0.0f },
               { "descend", 0.0f }, { "drive", 0.6f }, { "somnar", 0.65f }, { "shimmer", 0.0f },
               { "mod_depth", 1.0f }, { "mod_rate", 2.14f }, { "diffusion", 1.0f }, { "damping", 0.99f },
               { "hpf_freq", 60.0f }, { "lpf_freq", 2239.0f }, { "ducking_amount", 0.0f }, { "tilt_eq", 0.0f },
               { "hiss", 0.579f }, { "saturation", 1.0f }, { "gate", -81.0f }, { "wow_rate", 0.1f },
               { "wow_rnd", 1.868f }, { "filter_path", 1.0f }, { "somnar_path", 0.0f }, { "shimmer_path", 0.0f },
               { "char_pos", 2.0f }, { "derez", 0.108f }, { "char_order", 1.0f } } },
        { 5, { { "expanse", 30.74f }, { "descend", 1.0f }, { "wow_rate", 0.029f }, { "wow_rnd", 0.514f },
               { "tilt_eq", -2.24f }, { "shimmer_path", 1.0f }, { "char_pos", 1.0f } } },
        { 1, { { "ducking_amount", 0.083f }, { "tilt_eq", -1.04f }, { "shimmer", 0.4f }, { "shimmer_path", 1.0f },
               { "char_pos", 2.0f } } },
    };

    for (const auto& c : cases)
    {
        // A new rig for each case, so a parameter the load failed to set shows its default and not
        // a value left by the preceding preset.
        PresetRig rig;
        const auto* row = rig.presets.loadPreset (c.index);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (rig.presets.getCurrentPresetName(), row->name);
        // Values pass through the normalised 0 to 1 range on the way in, so they are compared with
        // a tolerance instead of exactly.
        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR (plainValue (rig.processor, id), value, 1e-4f) << "preset " << c.index << ": " << id;
    }
    EXPECT_TRUE (factoryPresets[13].hissOn);
    EXPECT_FALSE (factoryPresets[0].hissOn);
}

TEST (FactoryPresets, AnIndexOutsideTheTableDoesNothing)
{
    PresetRig rig;
    // Starts from a preset other than Default and then moves dimension by hand. A refused load
    // that reset the name, fell back to Default or reapplied preset 5 would each show up below.
    rig.presets.loadPreset (5);
    setPlainValue (rig.processor, "dimension", 4.5f);

    for (const int outside : { 23, -1, INT_MIN })
    {
        GestureRecorder recorder (rig.processor);
        EXPECT_EQ (rig.presets.loadPreset (outside), nullptr);
        EXPECT_TRUE (recorder.events.isEmpty()) << outside;
        EXPECT_EQ (rig.presets.getCurrentPresetName(), "Mariana Trench");
        EXPECT_NEAR (plainValue (rig.processor, "dimension"), 4.5f, 1e-6f);
    }
}
