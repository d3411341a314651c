/*
 * Hosts the plug-in's web page in a browser component and links it to the processor. Parameter
 * values pass through one relay and one attachment per id, other page events go through the
 * bridge, which calls back into the editor, and a timer pushes the meter levels. The browser is
 * not created without a display or inside the LV2 helper, so code that uses it checks for null
 * first. Every resize stores the size in the processor, where the saved state and the next editor
 * pick it up.
 */
#include "LumaveilEditor.h"

#include "LumaveilProcessor.h"
#include "platform/DefaultBrowser.h"
#include "platform/HostFocus.h"
#include "platform/WindowVisibility.h"
#include "web/BrowserDataFolder.h"
#include "web/BrowserOptions.h"
#include "web/ParameterIds.h"

namespace
{
constexpr int meterPushPeriodMs = 16;
constexpr int cornerSize = 16;

const juce::Displays::Display* primaryDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(); }

// JUCE's LV2 build step loads the plug-in into a helper of its own and opens an editor only to ask whether it
// resizes: nothing is ever shown there, so no browser process is started for it.
bool insideLv2ManifestHelper()
{
    return juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName() == "juce_lv2_helper";
}

double primaryDisplayScale()
{
    // The browser options are built even when no browser follows, so this has to give a usable
    // number without a display too.
    const auto* display = primaryDisplay();
    return display != nullptr ? display->scale : 1.0;
}
} // namespace

LumaveilEditor::LumaveilEditor (LumaveilProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      processorRef (processorToEdit),
      presetManager (processorToEdit.getValueTreeState()),
      bridge (processorToEdit, presetManager, *this)
{
    setWantsKeyboardFocus (false);
    // Balanced by the fetch_sub in the destructor. The processor keeps the spectrum analyser
    // working while this count is above zero, so a lost decrement would leave it running with no
    // editor open.
    processorRef.meters.displays.fetch_add (1);

    // The relays must exist before the browser options are built from them. Each id gets one,
    // whether or not a parameter is found for it, so index i means the same id in both lists.
    sliderRelays.reserve (editorParameterIds.size());
    for (const char* id : editorParameterIds)
        sliderRelays.push_back (std::make_unique<juce::WebSliderRelay> (id));

    {
        const auto options = buildBrowserOptions();
        hv::allowHostInputProcessing = juce::PluginHostType().isAbletonLive();
        // Without a display there is nowhere to show the page, and the browser's helper process could not start.
        if (primaryDisplay() != nullptr && ! insideLv2ManifestHelper())
            browser = std::make_unique<hv::SafeWebBrowser> (options);
    }
    if (browser != nullptr)
    {
        browser->setWantsKeyboardFocus (false);
        browser->setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (*browser);
    }

    auto& state = processorRef.getValueTreeState();
    parameterAttachments.reserve (editorParameterIds.size());
    // An id without a parameter gets no attachment, so parameterAttachments can be shorter than
    // the relays and must not be indexed by i.
    for (size_t i = 0; i < editorParameterIds.size(); ++i)
        if (auto* parameter = state.getParameter (editorParameterIds[i]))
            parameterAttachments.push_back (
                std::make_unique<juce::WebSliderParameterAttachment> (*parameter, *sliderRelays[i], nullptr));

    // The page is loaded only after the attachments are connected, so its first request for values
    // finds them listening.
    if (browser != nullptr)
        browser->goToURL (pageAddress());
    startTimer (meterPushPeriodMs);

    const int designHeight = processorRef.advancedOpen.load() ? AspectConstrainer::advancedDesignHeight
                                                              : AspectConstrainer::mainDesignHeight;
    aspectConstrainer = std::make_unique<AspectConstrainer> (designHeight);
    setConstrainer (aspectConstrainer.get());
    setResizable (true, true);
    cornerResizer = std::make_unique<juce::ResizableCornerComponent> (this, aspectConstrainer.get());
    addAndMakeVisible (*cornerResizer);

    // A saved width from an older session or another screen is brought back within the limits.
    const auto size = openingSize (processorRef.editorWidth.load(), designHeight);
    // Setting the size runs resized() at once, so this comes after the browser, constrainer and
    // corner exist. With no saved width and the advanced panel open, the editor starts at 1000 by
    // 794.
    setSize (size.getWidth(), size.getHeight());
}

LumaveilEditor::~LumaveilEditor()
{
    // The members that the callback uses are destroyed before the Timer base, so the timer is
    // stopped here rather than left to that base.
    stopTimer();
    processorRef.meters.displays.fetch_sub (1);
}

juce::WebBrowserComponent::Options LumaveilEditor::buildBrowserOptions()
{
    // The leading :: selects the free function; without it the name would find this member, which
    // takes no arguments.
    return ::buildBrowserOptions (bridge, controlParameterIndexReceiver, sliderRelays, webViewUserDataFolder(),
                                  primaryDisplayScale());
}

void LumaveilEditor::resized()
{
    if (browser != nullptr)
        browser->setBounds (getLocalBounds());

    if (cornerResizer != nullptr)
    {
        // The browser fills the whole editor, so the corner is raised above it to stay reachable,
        // without taking focus. At 1000 by 494 it covers 16 by 16 pixels from (984, 478).
        cornerResizer->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);
        cornerResizer->toFront (false);
    }

    // Only the width decides the next opening size; the height is worked out again from it and the
    // design height.
    processorRef.editorWidth = getWidth();
    processorRef.editorHeight = getHeight();
}

int LumaveilEditor::getControlParameterIndex (juce::Component&)
{
    return controlParameterIndexReceiver.getControlParameterIndex();
}

void LumaveilEditor::setDesignHeight (int newHeight)
{
    if (aspectConstrainer != nullptr)
        applyDesignHeight (*this, *aspectConstrainer, newHeight);
}

void LumaveilEditor::timerCallback()
{
    if (browser == nullptr)
        return;

    // The browser shows only while the editor is on screen: a hidden or minimised window, or a hidden editor,
    // hides it, which stops the meters below and, on Linux, pauses the page itself.
    const auto* peer = getPeer();
    browser->setVisible (isShowing() && peer != nullptr && isNativeWindowOnScreen (peer->getNativeHandle()));

    auto& meters = processorRef.meters;
    // Once blocks stop, nothing lowers the peaks any more and they would freeze at their last
    // level. Bypassed blocks do not advance the counter either, so a long bypass also clears the
    // display.
    if (meterHeartbeat.audioHasStopped (meters.blockCounter.load(), juce::Time::getMillisecondCounter()))
        meters.clearDisplay();
    browser->emitEventIfBrowserIsVisible ("meters", makeMetersPayload (meters));
}

void LumaveilEditor::emitToPage (const juce::Identifier& eventId, const juce::var& payload)
{
    if (browser != nullptr)
        browser->emitEventIfBrowserIsVisible (eventId, payload);
}

void LumaveilEditor::copyTextToClipboard (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); }

void LumaveilEditor::openInDefaultBrowser (const juce::String& url) { ::openInDefaultBrowser (url); }

void LumaveilEditor::releaseKeyboardToHost()
{
    if (auto* peer = getPeer())
        ::releaseKeyboardToHost (peer->getNativeHandle());
}

std::optional<juce::Rectangle<int>> LumaveilEditor::clickableBrowserBounds() const
{
    // The browser is a direct child, so its bounds are in the editor's coordinates, the same space
    // sendHostClick takes its position in.
    if (getPeer() == nullptr || browser == nullptr)
        return std::nullopt;
    return browser->getBounds();
}

void LumaveilEditor::sendHostClick (juce::Point<float> positionInEditor)
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return;

    // The peer expects positions relative to its own component, which may be a parent of the
    // editor. With the editor 30 pixels down inside it, (10, 10) becomes (10, 40).
    const auto position = peer->getComponent().getLocalPoint (this, positionInEditor);
    // The real button state is stripped so that the second event below counts as a release even if
    // the button is physically still down; keys such as shift are kept.
    const auto modifiers = juce::ModifierKeys::getCurrentModifiersRealtime().withoutMouseButtons();
    const auto time = juce::Time::currentTimeMillis();
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    peer->handleMouseEvent (mouse, position, modifiers.withFlags (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, time);
    peer->handleMouseEvent (mouse, position, modifiers, 0.0f, 0.0f, time);
}
