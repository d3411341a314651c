#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>

// The built VST3 and LV2 plug-ins, loaded through the framework's own hosting code as a host would.
namespace built_plugins
{
struct Format
{
    const char* name;
    const char* identifier; // a VST3 bundle's path, or an LV2 plug-in's URI
    std::function<std::unique_ptr<juce::AudioPluginFormat>()> create;
};

inline std::ostream& operator<< (std::ostream& out, const Format& format) { return out << format.name; }

inline const Format vst3 { "VST3", LUMAVEIL_VST3_PATH, [] { return std::make_unique<juce::VST3PluginFormat>(); } };

inline const Format lv2 { "LV2", LUMAVEIL_LV2_URI, []
                          {
                              auto format = std::make_unique<juce::LV2PluginFormat>();
                              const auto folder = juce::File (LUMAVEIL_LV2_PATH).getParentDirectory();
                              format->searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), false, false);
                              return format;
                          } };

// Null when the format finds no plug-in or cannot instantiate it.
inline std::unique_ptr<juce::AudioPluginInstance> load (const Format& format, double sampleRate, int blockSize,
                                                        juce::PluginDescription* description = nullptr)
{
    const auto pluginFormat = format.create();
    juce::OwnedArray<juce::PluginDescription> found;
    pluginFormat->findAllTypesForFile (found, format.identifier);
    if (found.isEmpty())
        return nullptr;
    if (description != nullptr)
        *description = *found[0];
    juce::String error;
    return pluginFormat->createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
}

// The formats add parameters of their own (LV2 puts a bypass first), so look ours up by name.
inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (64) == name)
            return p;
    return nullptr;
}
} // namespace built_plugins
