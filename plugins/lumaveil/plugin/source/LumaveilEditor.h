#pragma once

#include "AspectConstrainer.h"
#include "presets/PresetManager.h"
#include "web/MeterPush.h"
#include "web/PageEventBridge.h"
#include "web/SafeWebBrowser.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <vector>

class LumaveilProcessor;

// The editor window: a browser showing the plug-in's own page, kept at the page's aspect ratio, with the meters
// pushed to the page every 16 ms.
class LumaveilEditor : public juce::AudioProcessorEditor, private juce::Timer, private PageEventHost
{
public:
    using AspectConstrainer = ::AspectConstrainer;

    explicit LumaveilEditor (LumaveilProcessor& processorToEdit);
    ~LumaveilEditor() override;

    void resized() override;

    // The host-order index of the parameter whose control is under the pointer, as the page last reported it.
    int getControlParameterIndex (juce::Component&) override;

    // Switches between the main and the advanced design height, keeping the width.
    void setDesignHeight (int newHeight) override;

    hv::SafeWebBrowser* getBrowser() const { return browser.get(); }

private:
    void timerCallback() override;
    juce::WebBrowserComponent::Options buildBrowserOptions();

    void emitToPage (const juce::Identifier& eventId, const juce::var& payload) override;
    void copyTextToClipboard (const juce::String& text) override;
    void openInDefaultBrowser (const juce::String& url) override;
    void releaseKeyboardToHost() override;
    std::optional<juce::Rectangle<int>> clickableBrowserBounds() const override;
    void sendHostClick (juce::Point<float> positionInEditor) override;

    // Destroyed in reverse: attachments before their relays, and the browser, whose listeners call the bridge and
    // whose options refer to the relays and the receiver, before all of them.
    LumaveilProcessor& processorRef;
    PresetManager presetManager;
    MeterHeartbeat meterHeartbeat;
    std::vector<std::unique_ptr<juce::WebSliderRelay>> sliderRelays;
    juce::WebControlParameterIndexReceiver controlParameterIndexReceiver;
    PageEventBridge bridge;
    std::unique_ptr<hv::SafeWebBrowser> browser;
    std::unique_ptr<AspectConstrainer> aspectConstrainer;
    std::unique_ptr<juce::ResizableCornerComponent> cornerResizer;
    std::vector<std::unique_ptr<juce::WebSliderParameterAttachment>> parameterAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumaveilEditor)
};
