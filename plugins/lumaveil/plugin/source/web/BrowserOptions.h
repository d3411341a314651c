#pragma once

#include "PageEventBridge.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <vector>

#if LUMAVEIL_WEB_DEV_SERVER
// The page's development server (npm run dev in plugins/lumaveil/webui) on the loopback address: with the build
// option LUMAVEIL_WEB_DEV_SERVER the editor shows the page from there, with hot reload.
inline constexpr const char* pageDevServerOrigin = "http://127.0.0.1:5173";
#endif

// Where the editor sends its browser: the plug-in's own resource root, or the development server.
juce::String pageAddress();

// Everything the editor's browser is built from: the back end, the page asset server, the framework's parameter
// index receiver, the bridge's listeners and initialisation data, then one slider relay per parameter.
juce::WebBrowserComponent::Options buildBrowserOptions (const PageEventBridge& bridge,
                                                        juce::WebControlParameterIndexReceiver& parameterIndexReceiver,
                                                        const std::vector<std::unique_ptr<juce::WebSliderRelay>>& relays,
                                                        const juce::File& userDataFolder, double systemDpr);
