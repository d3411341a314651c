#include "AudioChecks.h"
#include "BuiltPlugins.h"
#include "HostDriver.h"
#include "LumaveilProcessor.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <charconv>

// The same settings sound the same whichever way they arrived: from the defaults, a factory preset or the page, as
// a host's normalised values, from a saved state of this or an older schema, and through the built VST3 and LV2.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 100;

using Rendering = std::vector<float>;

juce::RangedAudioParameter& ranged (juce::AudioProcessorParameter* parameter)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (parameter);
}

// A noise burst and the reverb it leaves, from the first block after preparing.
Rendering render (juce::AudioProcessor& processor)
{
    HostDriver host (processor);
    host.initialise (sampleRate);
    const int channels = std::max ({ 2, processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels() });
    juce::AudioBuffer<float> block (channels, blockSize);

    std::minstd_rand random (11);
    Rendering output;
    for (int b = 0; b < numBlocks; ++b)
    {
        block.clear();
        juce::AudioBuffer<float> stereo (block.getArrayOfWritePointers(), 2, blockSize);
        if (b < 4)
            testing_support::fillNoise (stereo, random);
        host.process (block);
        for (int ch = 0; ch < 2; ++ch)
            output.insert (output.end(), stereo.getReadPointer (ch), stereo.getReadPointer (ch) + blockSize);
    }
    return output;
}

// How a setting arrives in a fresh processor the way a user makes it.
struct Setting
{
    const char* name;
    std::function<void (LumaveilProcessor&)> make;
};

// Through the page's slider relays, each value in its own units, as the page sends it.
void setThroughThePage (LumaveilProcessor& processor, const std::vector<std::pair<const char*, float>>& values)
{
    for (const auto& [id, value] : values)
    {
        juce::WebSliderRelay relay (id);
        juce::WebSliderParameterAttachment attachment (*processor.getValueTreeState().getParameter (id), relay, nullptr);
        auto* event = new juce::DynamicObject();
        event->setProperty ("eventType", "valueChanged");
        event->setProperty ("value", value);
        const auto options = relay.buildOptions ({});
        for (const auto& [eventId, listener] : options.getEventListeners())
            listener (juce::var (event));
    }
}

const Setting settings[] = {
    { "defaults", [] (LumaveilProcessor&) {} },
    { "Default preset", [] (LumaveilProcessor& p) { PresetManager (p.getValueTreeState()).loadPreset (0); } },
    { "Cassette Haze preset", [] (LumaveilProcessor& p) { PresetManager (p.getValueTreeState()).loadPreset (14); } },
    { "whole steps on the page",
      [] (LumaveilProcessor& p)
      {
          setThroughThePage (p, { { "mix", 1.0f }, { "dimension", 3.0f }, { "expanse", 5.63f }, { "mod_rate", 2.0f },
                                  { "wow_rate", 0.2f }, { "lpf_freq", 12000.0f }, { "tilt_eq", -3.5f },
                                  { "gate", -40.5f }, { "hiss", 0.25f }, { "somnar", 0.6f }, { "ascend", 0.3f },
                                  { "shimmer", 0.5f }, { "shimmer_path", 0.0f }, { "char_pos", 1.0f },
                                  { "char_order", 2.0f } });
      } },
};

// What a host keeps of a setting: every parameter's id, normalised value and value in its own units, and the
// saved state.
struct Kept
{
    juce::StringArray ids;
    std::vector<float> normalised, plain;
    juce::MemoryBlock state;
};

Kept keep (const Setting& setting)
{
    LumaveilProcessor processor;
    setting.make (processor);
    Kept kept;
    for (auto* parameter : processor.getParameters())
    {
        auto& p = ranged (parameter);
        kept.ids.add (p.getParameterID());
        kept.normalised.push_back (p.getValue());
        kept.plain.push_back (p.convertFrom0to1 (p.getValue()));
    }
    processor.getStateInformation (kept.state);
    return kept;
}

juce::String shortest (float value)
{
    char text[32];
    const auto end = std::to_chars (text, text + sizeof (text), value).ptr;
    return juce::String (text, (size_t) (end - text));
}

juce::MemoryBlock wrap (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// A state as text, each value in its shortest decimals, as another build or a person would write it.
juce::MemoryBlock writtenState (const Kept& kept)
{
    juce::XmlElement root ("LumaveilParameters");
    root.setAttribute ("paramSchema", 141);
    for (int i = 0; i < kept.ids.size(); ++i)
    {
        auto* child = root.createNewChildElement ("PARAM");
        child->setAttribute ("id", kept.ids[i]);
        child->setAttribute ("value", shortest (kept.plain[(size_t) i]));
    }
    return wrap (root);
}

// The same setting as a state of the first schema: legacy root and ids, hiss and saturation on -1..1.
juce::MemoryBlock legacyState (const Kept& kept)
{
    const std::map<juce::String, juce::String> legacyIds { { "somnar", "tessive" }, { "mix", "immersion" },
                                                           { "dimension", "distance" }, { "drive", "glow" } };
    juce::XmlElement root ("TessiveParameters");
    for (int i = 0; i < kept.ids.size(); ++i)
    {
        const auto& id = kept.ids[i];
        float value = kept.plain[(size_t) i];
        if (id == "hiss" || id == "saturation")
            value = value * 2.0f - 1.0f;
        auto* child = root.createNewChildElement ("PARAM");
        child->setAttribute ("id", legacyIds.contains (id) ? legacyIds.at (id) : id);
        child->setAttribute ("value", shortest (value));
    }
    return wrap (root);
}

void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

Rendering renderInProcess (const std::function<void (LumaveilProcessor&)>& arrive)
{
    LumaveilProcessor processor;
    arrive (processor);
    return render (processor);
}

// The framework's VST3 host keeps the plug-in's own state as the component's chunk.
juce::MemoryBlock vst3HostState (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement root ("VST3PluginState");
    root.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    return wrap (root);
}

// The framework's LV2 host keeps a state in Turtle, with the plug-in's own state as one base64 property: put ours
// in a fresh instance's.
juce::MemoryBlock lv2HostState (juce::AudioPluginInstance& fresh, const juce::MemoryBlock& pluginState)
{
    juce::MemoryBlock hostState;
    fresh.getStateInformation (hostState);
    const auto text = hostState.toString();
    const int property = text.indexOf ("StateString");
    const int open = text.indexOfChar (property, '"');
    const int close = text.indexOfChar (open + 1, '"');
    if (property < 0 || open < 0 || close < 0)
        return {};
    const auto replaced = text.substring (0, open + 1) + pluginState.toBase64Encoding() + text.substring (close);
    return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
}

using Arrival = std::function<void (juce::AudioPluginInstance&, const Kept&)>;

Rendering renderBuilt (const built_plugins::Format& format, const Arrival& arrive, const Kept& kept)
{
    auto plugin = built_plugins::load (format, sampleRate, blockSize);
    if (plugin == nullptr)
        return {};
    arrive (*plugin, kept);
    return render (*plugin);
}

// Each of our parameters through the host's own parameter object, by name: the host's normalised value for VST3,
// and for LV2 the value in its own units, which that host carries on the linear travel between its bounds.
void setHostValues (juce::AudioPluginInstance& plugin, const Kept& kept, bool linearTravel)
{
    LumaveilProcessor layout;
    for (int i = 0; i < kept.ids.size(); ++i)
    {
        auto& ours = ranged (layout.getParameters()[i]);
        auto* theirs = built_plugins::findParameter (plugin, ours.getName (64));
        if (theirs == nullptr)
            continue;
        const auto& range = ours.getNormalisableRange();
        theirs->setValueNotifyingHost (linearTravel ? (kept.plain[(size_t) i] - range.start) / (range.end - range.start)
                                                    : kept.normalised[(size_t) i]);
    }
}

struct Path
{
    const char* name;
    std::function<Rendering (const Kept&)> render;
};

const Path paths[] = {
    { "host's normalised values",
      [] (const Kept& kept)
      {
          return renderInProcess ([&kept] (LumaveilProcessor& p)
                                  {
                                      for (int i = 0; i < p.getParameters().size(); ++i)
                                          p.getParameters()[i]->setValueNotifyingHost (kept.normalised[(size_t) i]);
                                  });
      } },
    { "the page",
      [] (const Kept& kept)
      {
          return renderInProcess ([&kept] (LumaveilProcessor& p)
                                  {
                                      std::vector<std::pair<const char*, float>> values;
                                      for (int i = 0; i < kept.ids.size(); ++i)
                                          values.emplace_back (kept.ids[i].toRawUTF8(), kept.plain[(size_t) i]);
                                      setThroughThePage (p, values);
                                  });
      } },
    { "saved and restored",
      [] (const Kept& kept) { return renderInProcess ([&kept] (LumaveilProcessor& p) { restore (p, kept.state); }); } },
    { "state written in decimals",
      [] (const Kept& kept) { return renderInProcess ([&kept] (LumaveilProcessor& p) { restore (p, writtenState (kept)); }); } },
    { "state of the first schema",
      [] (const Kept& kept) { return renderInProcess ([&kept] (LumaveilProcessor& p) { restore (p, legacyState (kept)); }); } },
    { "VST3 restored",
      [] (const Kept& kept)
      {
          return renderBuilt (built_plugins::vst3,
                              [] (juce::AudioPluginInstance& p, const Kept& k) { restore (p, vst3HostState (k.state)); }, kept);
      } },
    { "VST3 host values",
      [] (const Kept& kept)
      {
          return renderBuilt (built_plugins::vst3,
                              [] (juce::AudioPluginInstance& p, const Kept& k) { setHostValues (p, k, false); }, kept);
      } },
    { "LV2 restored",
      [] (const Kept& kept)
      {
          return renderBuilt (built_plugins::lv2,
                              [] (juce::AudioPluginInstance& p, const Kept& k) { restore (p, lv2HostState (p, k.state)); }, kept);
      } },
    { "LV2 host values",
      [] (const Kept& kept)
      {
          return renderBuilt (built_plugins::lv2,
                              [] (juce::AudioPluginInstance& p, const Kept& k) { setHostValues (p, k, true); }, kept);
      } },
};

juce::String difference (const Rendering& expected, const Rendering& actual)
{
    if (actual.size() != expected.size())
        return "rendered " + juce::String ((int) actual.size()) + " samples, not " + juce::String ((int) expected.size());
    float largest = 0.0f;
    int first = -1;
    for (size_t i = 0; i < expected.size(); ++i)
        if (! juce::exactlyEqual (actual[i], expected[i]))
        {
            first = first < 0 ? (int) i : first;
            largest = std::max (largest, std::abs (actual[i] - expected[i]));
        }
    if (first < 0)
        return {};
    return "first difference at sample " + juce::String (first % (numBlocks * blockSize)) + ", largest "
           + juce::String (juce::Decibels::gainToDecibels (largest), 1) + " dBFS";
}
} // namespace

TEST (SettingPaths, TheSameSettingsRenderTheSameWhicheverWayTheyArrived)
{
    juce::StringArray mismatches;
    const auto compare = [&mismatches] (const Rendering& expected, const Rendering& actual, const juce::String& what)
    {
        if (const auto text = difference (expected, actual); text.isNotEmpty())
            mismatches.add (what + ": " + text);
    };

    std::map<std::vector<float>, std::pair<const char*, Rendering>> bySetting;
    for (const auto& setting : settings)
    {
        const auto kept = keep (setting);
        const auto reference = renderInProcess (setting.make);
        ASSERT_EQ (reference.size(), (size_t) (2 * numBlocks * blockSize));

        for (const auto& path : paths)
            compare (reference, path.render (kept), juce::String (setting.name) + " via " + path.name);

        // Settings that end in the same values (the defaults and the Default preset) sound the same too.
        const auto [same, isNew] = bySetting.try_emplace (kept.plain, setting.name, reference);
        if (! isNew)
            compare (same->second.second, reference, juce::String (setting.name) + " against " + same->second.first);
    }
    EXPECT_EQ (bySetting.size(), std::size (settings) - 1) << "the defaults and the Default preset hold the same values";
    EXPECT_TRUE (mismatches.isEmpty()) << mismatches.joinIntoString ("\n");
}
