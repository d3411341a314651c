/*
 * Pins down the parameter set a host meets when it loads the plugin: IDs, order, automation flags,
 * version hints, default positions and the curve of the gain controls. The first two tests build a
 * LumaveilProcessor without preparing it and read its parameters from the host's list or, by ID,
 * through a small helper. The third needs no processor and checks the range from gainRange() by
 * itself.
 */
#include "LumaveilProcessor.h"
#include "ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
// The ID must exist: getParameter returns null for an unknown one, and the result is dereferenced
// without a check.
juce::RangedAudioParameter& parameter (LumaveilProcessor& processor, const char* id)
{
    return *processor.getValueTreeState().getParameter (id);
}
} // namespace

TEST (ParameterLayout, HoldsThe31ParametersInHostOrderWithTheirAutomationFlags)
{
    LumaveilProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 31);

    // The position here is the host's parameter index, so an ID inserted in the middle shifts
    // those after it. shimmer_path sits at 27 and char_pos at 28, numbers ProcessorShellTest
    // relies on.
    const char* ids[] = { "mix", "dimension", "expanse", "timbre", "ascend", "descend", "drive", "somnar", "shimmer",
                          "input_gain", "output_gain", "mod_depth", "mod_rate", "diffusion", "damping", "hpf_freq",
                          "lpf_freq", "early_mod", "ducking_amount", "tilt_eq", "hiss", "saturation", "gate",
                          "wow_rate", "wow_rnd", "filter_path", "somnar_path", "shimmer_path", "char_pos", "derez",
                          "char_order" };
    const juce::StringArray notAutomatable { "timbre", "early_mod", "saturation", "gate", "wow_rate", "somnar_path" };

    for (int i = 0; i < 31; ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), ids[i]);
        EXPECT_EQ (ranged->isAutomatable(), ! notAutomatable.contains (ids[i])) << ids[i];
        EXPECT_EQ (ranged->getVersionHint(), 1);
    }
    EXPECT_EQ (parameter (processor, "input_gain").getName (64), "Input");
    EXPECT_EQ (parameter (processor, "wow_rnd").getName (64), "Somnar Mod");
}

TEST (ParameterLayout, DefaultsSitAtTheirNormalisedPositions)
{
    LumaveilProcessor processor;
    struct Case { const char* id; float normalised; };
    const Case cases[] = {
        { "mix", 0.404969f },     { "expanse", 0.315832f }, { "dimension", 0.5f }, { "hpf_freq", 0.354217f },
        { "lpf_freq", 0.548166f }, { "mod_rate", 0.398107f }, { "wow_rate", 0.5f }, { "wow_rnd", 0.5f },
        { "tilt_eq", 0.5f },      { "gate", 0.0f },         { "input_gain", 0.75f }, { "output_gain", 0.75f },
        { "shimmer_path", 1.0f }, { "char_pos", 0.0f },     { "char_order", 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (parameter (processor, c.id).getValue(), c.normalised, 1e-5f) << c.id;

    // The reference cast throws std::bad_cast if char_order stops being a choice parameter, which
    // fails the test.
    auto& choice = dynamic_cast<juce::AudioParameterChoice&> (parameter (processor, "char_order"));
    EXPECT_EQ (choice.choices, characterOrderNames());
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter (processor, "char_pos")).getCurrentChoiceName(), "First");
}

TEST (ParameterLayout, GainRangeMapsThreeQuartersOfTheTravelToUnity)
{
    const auto range = gainRange();
    struct Case { float value, normalised; };
    // Two straight pieces meet at 0.909. Below it, 0.5 gives 0.75 * 0.5 / 0.909 = 0.41254; above
    // it, 0.95 gives 0.75 + 0.25 * 0.041 / 0.091 = 0.86264.
    const Case cases[] = {
        { 0.909f, 0.75f }, { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 0.606f, 0.5f }, { 0.9545f, 0.875f },
        { 0.5f, 0.4125413f }, { 0.95f, 0.8626374f },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (range.convertTo0to1 (c.value), c.normalised, 1e-6f) << c.value;
        EXPECT_NEAR (range.convertFrom0to1 (c.normalised), c.value, 1e-6f) << c.normalised;
    }
    EXPECT_FLOAT_EQ (range.snapToLegalValue (0.12345f), 0.123f);
    EXPECT_FLOAT_EQ (range.snapToLegalValue (0.9094f), 0.909f);
}
