#pragma once

#include "PageEventBridge.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <vector>

// The page's development server, allowed to reach the resource provider while the page is being worked on.
inline constexpr const char* pageDevServerOrigin = "http://localhost:5173";

// Everything the editor's browser is built from: the back end, the page asset server, the framework's parameter
// index receiver, the bridge's listeners and initialisation data, then one slider relay per parameter.
juce::WebBrowserComponent::Options buildBrowserOptions (const PageEventBridge& bridge,
                                                        juce::WebControlParameterIndexReceiver& parameterIndexReceiver,
                                                        const std::vector<std::unique_ptr<juce::WebSliderRelay>>& relays,
                                                        const juce::File& userDataFolder, double systemDpr);
