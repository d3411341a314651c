// Writes a saved state of the plug-in, with mix at 1 and dimension at 3, as the state directory an LV2 host such
// as jalv loads: the framework's LV2 wrapper keeps the processor's state as one base64 string property.
// Usage: lumaveil_lv2_state FOLDER PLUGIN_URI
#include "LumaveilProcessor.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: lumaveil_lv2_state FOLDER PLUGIN_URI\n";
        return 1;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (argv[1]);
    const juce::String uri (argv[2]);

    LumaveilProcessor processor;
    for (const auto& [id, value] : { std::pair { "mix", 1.0f }, std::pair { "dimension", 3.0f } })
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    const auto written = folder.createDirectory()
                         && folder.getChildFile ("manifest.ttl")
                                .replaceWithText ("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                                  "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                                  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                                  "<state.ttl> a pset:Preset ; lv2:appliesTo <" + uri + "> ; rdfs:seeAlso <state.ttl> .\n")
                         && folder.getChildFile ("state.ttl")
                                .replaceWithText ("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                                  "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                                  "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                                  "<> a pset:Preset ; lv2:appliesTo <" + uri + "> ;\n"
                                                  "  state:state [ <" + uri + ":StateString> \"" + state.toBase64Encoding() + "\" ] .\n");
    if (! written)
    {
        std::cerr << "lumaveil_lv2_state: cannot write " << folder.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
