#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace hv
{
// Whether browser controllers let the host see keys first (WebView2's AllowHostInputProcessing). Each editor sets it
// just before it creates its browser: on only in Ableton Live hosts.
extern bool allowHostInputProcessing;

// The editor's browser: keeps a bare Escape from reaching the host and stays on the plug-in's own resource root.
class SafeWebBrowser : public juce::WebBrowserComponent
{
public:
    explicit SafeWebBrowser (const juce::WebBrowserComponent::Options& options);

    bool keyPressed (const juce::KeyPress& key) override;

    // Any address outside the resource root (or, in a development build, the page's development server) is
    // refused: the page's links go to the default browser through the bridge, and no outside page may reach it.
    bool pageAboutToLoad (const juce::String& newURL) override;

    // A bare Escape stops here; every other key, Escape with Shift, Ctrl or Alt included, goes on to the host.
    static bool isConsumedKey (const juce::KeyPress& key);

    static bool isOwnAddress (const juce::String& url);

    // Whether url is the origin (scheme, host and port) itself or an address under it.
    static bool isOnOrigin (const juce::String& url, const juce::String& origin);
};
} // namespace hv
