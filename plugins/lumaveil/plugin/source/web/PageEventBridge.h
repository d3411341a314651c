#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

class LumaveilProcessor;
class PresetManager;

// What the page's events need from the editor window.
class PageEventHost
{
public:
    virtual ~PageEventHost() = default;

    virtual void setDesignHeight (int designHeight) = 0;

    // Sends an event to the page; dropped while there is no browser or it is hidden.
    virtual void emitToPage (const juce::Identifier& eventId, const juce::var& payload) = 0;

    virtual void copyTextToClipboard (const juce::String& text) = 0;

    // Opens an address that has passed the link check.
    virtual void openInDefaultBrowser (const juce::String& url) = 0;

    virtual void releaseKeyboardToHost() = 0;

    // The browser's bounds within the editor, while the editor has a window and a browser.
    virtual std::optional<juce::Rectangle<int>> clickableBrowserBounds() const = 0;

    // A left press and release at a point of the editor, delivered through its window as if the user clicked.
    virtual void sendHostClick (juce::Point<float> positionInEditor) = 0;
};

// The native half of the page protocol: the events that the page sends, their effects on the processor and the
// editor, and the initialisation data that the page reads at start-up.
class PageEventBridge
{
public:
    PageEventBridge (LumaveilProcessor& processor, PresetManager& presets, PageEventHost& host);

    // The bridge's own listeners, in protocol order; each calls back into this bridge.
    juce::WebBrowserComponent::Options withEventListeners (const juce::WebBrowserComponent::Options& options) const;

    // Everything the page reads at start-up but the relays' own items, taken from the processor as it stands now.
    juce::WebBrowserComponent::Options withInitialisationData (const juce::WebBrowserComponent::Options& options,
                                                               double systemDpr) const;

    static constexpr const char* pluginVersion = LUMAVEIL_VERSION_STRING;
    static constexpr const char* buildChannel = "stable";

private:
    void setRackOrder (const juce::var& payload) const;
    void setEditorDesignHeight (const juce::var& payload) const;
    void loadPreset (const juce::var& payload) const;
    void copyParamsToClipboard() const;
    void openExternalUrl (const juce::var& payload) const;
    void armClickForHost (const juce::var& payload) const;

    LumaveilProcessor& processor;
    PresetManager& presets;
    PageEventHost& host;
};

// Where a click for the host lands: the page's point (editor coordinates), or the browser's centre for a missing
// coordinate, kept inside the browser.
juce::Point<float> hostClickPoint (const juce::var& payload, juce::Rectangle<int> browserBounds);
