/*
 * Runs the built VST3 and LV2 plug-ins through the same two tests, each loaded by the hosting code
 * and driven as a host drives it. One test checks identity, parameters, latency and the sound of
 * the tail; the other saves a changed state, restores it into a second instance and saves again.
 * The fixture's load gives a new, independent instance on each call, so nothing passes between
 * instances but the state.
 */
#include "AudioChecks.h"
#include "BuiltPlugins.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
using built_plugins::Format;
using built_plugins::findParameter;

class PluginFormats : public ::testing::TestWithParam<Format>
{
protected:
    // Also fills description as a side effect, which is what the identity checks read. The result
    // is null if loading fails, so callers assert on it before use.
    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize)
    {
        return built_plugins::load (GetParam(), sampleRate, blockSize, &description);
    }

    juce::PluginDescription description;
};

// A plain sum over all channels, not a mean: it is zero only for silence, which is all the caller
// needs to tell apart.
float sumOfSquares (const juce::AudioBuffer<float>& buffer)
{
    float sum = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += buffer.getSample (ch, i) * buffer.getSample (ch, i);
    return sum;
}
} // namespace

TEST_P (PluginFormats, LoadsDescribesItselfAndProcessesLikeTheProcessor)
{
    auto plugin = load (48000.0, 512);
    ASSERT_NE (plugin, nullptr) << GetParam().identifier;
    EXPECT_EQ (description.name, "LUMAVEIL");
    EXPECT_EQ (description.manufacturerName, "Halvorne");
    // A lower bound, not an equality, since a format may add parameters to the plug-in's own 31.
    EXPECT_GE (plugin->getParameters().size(), 31);
    for (const auto* name : { "Mix", "Expanse", "Character Order", "Somnar Mod" })
        EXPECT_NE (findParameter (*plugin, name), nullptr) << name;

    plugin->prepareToPlay (48000.0, 512);

    // The fixed seed makes the noise the same in every run and for both formats.
    std::minstd_rand random (3);
    juce::MidiBuffer midi;
    float energy = 0.0f;
    for (int b = 0; b < 200; ++b)
    {
        juce::AudioBuffer<float> buffer (std::max (2, plugin->getTotalNumOutputChannels()), 512);
        buffer.clear();
        // Refers to the first two channels of buffer without copying, so noise written here is the
        // plug-in's input and the energy read later is its output.
        juce::AudioBuffer<float> stereo (buffer.getArrayOfWritePointers(), 2, 512);
        // Noise for 40 blocks, then silence. Measuring starts at block 61, after 21 silent blocks
        // or 10752 samples, far more than the 240 samples of latency, so delayed input cannot pass
        // for a tail.
        if (b < 40)
            fillNoise (stereo, random);
        plugin->processBlock (buffer, midi);
        ASSERT_TRUE (allFinite (buffer));
        if (b > 60)
            energy += sumOfSquares (stereo);
    }
    EXPECT_EQ (plugin->getLatencySamples(), 240); // LV2 reports it through a port once it has run
    EXPECT_GT (energy, 0.0f) << "the reverb tail rings on after the input stops";
    plugin->releaseResources();
}

TEST_P (PluginFormats, StateSurvivesARoundTripThroughTheHost)
{
    auto plugin = load (44100.0, 256);
    ASSERT_NE (plugin, nullptr);
    auto* mix = findParameter (*plugin, "Mix");
    ASSERT_NE (mix, nullptr);
    // Well away from Mix's default of about 0.405, so the saved state must differ from that of a
    // fresh instance.
    mix->setValueNotifyingHost (0.25f);
    plugin->prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    plugin->processBlock (buffer, midi); // LV2 hands control values over in its run call

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    // A second instance, so the value can only have come through the saved bytes.
    auto restored = load (44100.0, 256);
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    restored->prepareToPlay (44100.0, 256);
    // What the buffer holds does not matter here, as only the state is compared.
    restored->processBlock (buffer, midi);
    // The host's own view of a restored parameter may lag, so compare what the plug-in saves again.
    juce::MemoryBlock again;
    restored->getStateInformation (again);
    EXPECT_EQ (again, state);

    // Guards the comparison above, which would also hold if saving ignored the settings: an
    // untouched instance has to save something else.
    juce::MemoryBlock defaults;
    load (44100.0, 256)->getStateInformation (defaults);
    EXPECT_NE (defaults, state);
}

// The last argument names each case after its format, so a failure shows VST3 or LV2 instead of an
// index.
INSTANTIATE_TEST_SUITE_P (Built, PluginFormats, ::testing::Values (built_plugins::vst3, built_plugins::lv2),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });
