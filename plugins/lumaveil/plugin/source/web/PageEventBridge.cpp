/*
 * Translates between the page's events and the native side. withEventListeners registers one
 * handler per event; simple switches are written straight to the processor, and the rest go to
 * private methods that read the payload before acting on the processor, the presets or the editor
 * host. withInitialisationData gives a starting page the same state that these handlers change.
 * The bridge holds only references, so the processor, presets and host must outlive it, and it
 * must outlive the listeners.
 */
#include "PageEventBridge.h"

#include "ExternalLinks.h"
#include "LumaveilProcessor.h"
#include "ParameterIds.h"
#include "ParameterSnapshot.h"
#include "PayloadReading.h"
#include "presets/PresetManager.h"

namespace
{
// The two heights the editor can take; setEditorDesignHeight maps whatever the page sends to one
// of them.
constexpr int mainDesignHeight = 494;
constexpr int advancedDesignHeight = 794;

// Kept in double precision until it is inside the range, so no conversion to float can overflow; NaN goes to low.
float clampToRange (double value, float low, float high)
{
    if (! (value >= (double) low))
        return low;
    return value > (double) high ? high : (float) value;
}
} // namespace

PageEventBridge::PageEventBridge (LumaveilProcessor& processorToUse, PresetManager& presetsToUse, PageEventHost& hostToUse)
    : processor (processorToUse), presets (presetsToUse), host (hostToUse)
{
}

juce::WebBrowserComponent::Options
    PageEventBridge::withEventListeners (const juce::WebBrowserComponent::Options& options) const
{
    // Names the processor itself, so lambdas that capture p by reference stay valid after this
    // method returns, for as long as the processor lives.
    auto& p = processor;
    // logDpr is accepted and ignored.
    return options.withEventListener ("logDpr", [] (juce::var) {})
        .withEventListener ("setHiss", [&p] (juce::var payload) { p.hissEnabled = readBool (payload); })
        .withEventListener ("setAutoGainEnabled", [&p] (juce::var payload) { p.autoGainEnabled = readBool (payload); })
        .withEventListener ("setRackOrder", [this] (juce::var payload) { setRackOrder (payload); })
        .withEventListener ("setAscendDescendLinked",
                            [&p] (juce::var payload) { p.ascendDescendLinked = readBool (payload); })
        .withEventListener ("setEditorDesignHeight", [this] (juce::var payload) { setEditorDesignHeight (payload); })
        .withEventListener ("loadPreset", [this] (juce::var payload) { loadPreset (payload); })
        .withEventListener ("copyParamsToClipboard", [this] (juce::var) { copyParamsToClipboard(); })
        .withEventListener ("openExternalUrl", [this] (juce::var payload) { openExternalUrl (payload); })
        .withEventListener ("releaseKeyboardToHost", [this] (juce::var) { host.releaseKeyboardToHost(); })
        .withEventListener ("proToolsArmClick", [this] (juce::var payload) { armClickForHost (payload); });
}

juce::WebBrowserComponent::Options
    PageEventBridge::withInitialisationData (const juce::WebBrowserComponent::Options& options, double systemDpr) const
{
    // Both lists are filled in the same loop, so entry i of each describes preset i, the number
    // that loadPreset expects back.
    juce::Array<juce::var> names, folders;
    for (int i = 0; i < presets.getNumPresets(); ++i)
    {
        names.add (presets.getPresetName (i));
        folders.add (presets.getPresetFolder (i));
    }

    // Maps each parameter id to its index in the processor; an id without a parameter is left out.
    // The var made from the pointer below takes over ownership.
    auto* indices = new juce::DynamicObject();
    auto& state = processor.getValueTreeState();
    for (const char* id : editorParameterIds)
        if (auto* parameter = state.getParameter (id))
            indices->setProperty (id, parameter->getParameterIndex());

    return options.withInitialisationData ("hissEnabled", processor.hissEnabled.load())
        .withInitialisationData ("presetNames", names)
        .withInitialisationData ("presetFolders", folders)
        .withInitialisationData ("presetIndex", processor.presetIndex.load())
        .withInitialisationData ("systemDpr", systemDpr)
        .withInitialisationData ("pluginVersion", pluginVersion)
        .withInitialisationData ("buildChannel", buildChannel)
        .withInitialisationData ("advancedOpen", processor.advancedOpen.load())
        .withInitialisationData ("autoGainEnabled", processor.autoGainEnabled.load())
        .withInitialisationData ("ascendDescendLinked", processor.ascendDescendLinked.load())
        .withInitialisationData ("paramIndices", juce::var (indices));
}

void PageEventBridge::setRackOrder (const juce::var& payload) const
{
    // Anything but an object leaves the order alone. An object that lacks a key gets the default
    // for it, so an empty one selects shimmerLoop false and charPos 2, the RSC order.
    if (! payload.isObject())
        return;
    processor.setRackOrder (readBool (payload.getProperty ("shimmerLoop", false)),
                            readInt (payload.getProperty ("charPos", 2)));
}

void PageEventBridge::setEditorDesignHeight (const juce::var& payload) const
{
    // Only 794 opens the advanced view; every other value, unreadable ones included, falls back to
    // the main height of 494.
    const bool advanced = readInt (payload) == advancedDesignHeight;
    host.setDesignHeight (advanced ? advancedDesignHeight : mainDesignHeight);
    processor.advancedOpen = advanced;
}

void PageEventBridge::loadPreset (const juce::var& payload) const
{
    const int index = readInt (payload);
    const auto* row = presets.loadPreset (index);
    // A rejected index stops here, so the processor keeps its state and the page hears nothing.
    if (row == nullptr)
        return;

    // The processor is updated before the page is told: emitToPage may drop an event, and a page
    // that starts later reads both values from the initialisation data.
    processor.hissEnabled = row->hissOn;
    processor.presetIndex = index;
    host.emitToPage ("hissChanged", row->hissOn);
    host.emitToPage ("presetChanged", index);
}

void PageEventBridge::copyParamsToClipboard() const
{
    // The preset name comes from the manager's last loaded row, not from processor.presetIndex.
    const SnapshotExtras extras { presets.getCurrentPresetName(), processor.autoGainEnabled.load(),
                                  processor.ascendDescendLinked.load(), processor.hissEnabled.load() };
    host.copyTextToClipboard (makeParameterSnapshot (processor.getValueTreeState(), extras, juce::Time::getCurrentTime()));
}

void PageEventBridge::openExternalUrl (const juce::var& payload) const
{
    // A payload without a url yields a void var, which fails the string test; a number is refused
    // too instead of being converted to text.
    const auto url = payload.getProperty ("url", {});
    if (url.isString() && isAllowedExternalLink (url.toString()))
        host.openInDefaultBrowser (url.toString());
}

void PageEventBridge::armClickForHost (const juce::var& payload) const
{
    // In every other plug-in format the event has no effect.
    const auto wrapper = processor.wrapperType;
    if (wrapper != juce::AudioProcessor::wrapperType_AAX && wrapper != juce::AudioProcessor::wrapperType_Standalone)
        return;

    // Without a window or browser there is nowhere to click, so the event is dropped.
    if (const auto bounds = host.clickableBrowserBounds())
        host.sendHostClick (hostClickPoint (payload, *bounds));
}

// For a browser 800 wide and 494 high at the origin, an empty payload gives (400, 247), x = 5000
// gives 799 and a NaN gives 0.
juce::Point<float> hostClickPoint (const juce::var& payload, juce::Rectangle<int> browserBounds)
{
    const auto area = browserBounds.toFloat();
    const auto x = (double) payload.getProperty ("x", area.getX() + area.getWidth() * 0.5f);
    const auto y = (double) payload.getProperty ("y", area.getY() + area.getHeight() * 0.5f);
    // The upper limits are one less than the far edges, because a rectangle does not contain its
    // right and bottom edges.
    return { clampToRange (x, area.getX(), area.getX() + area.getWidth() - 1.0f),
             clampToRange (y, area.getY(), area.getY() + area.getHeight() - 1.0f) };
}
