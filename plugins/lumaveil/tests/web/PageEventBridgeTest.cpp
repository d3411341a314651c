#include "LumaveilProcessor.h"
#include "presets/PresetManager.h"
#include "web/BrowserOptions.h"
#include "web/ParameterIds.h"
#include "web/PageEventBridge.h"

#include <gtest/gtest.h>

namespace
{
// Records what the bridge asks of the editor window.
struct RecordingHost final : PageEventHost
{
    void setDesignHeight (int height) override { designHeights.push_back (height); }
    void emitToPage (const juce::Identifier& id, const juce::var& payload) override { emitted.push_back ({ id, payload }); }
    void copyTextToClipboard (const juce::String& text) override { clipboard = text; }
    void openInDefaultBrowser (const juce::String& url) override { opened.add (url); }
    void releaseKeyboardToHost() override { ++keyboardReleases; }
    std::optional<juce::Rectangle<int>> clickableBrowserBounds() const override { return browserBounds; }
    void sendHostClick (juce::Point<float> position) override { clicks.push_back (position); }

    std::vector<int> designHeights;
    std::vector<std::pair<juce::Identifier, juce::var>> emitted;
    juce::String clipboard;
    juce::StringArray opened;
    int keyboardReleases = 0;
    std::optional<juce::Rectangle<int>> browserBounds;
    std::vector<juce::Point<float>> clicks;
};

juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* o = new juce::DynamicObject();
    for (const auto& [name, value] : properties)
        o->setProperty (name, value);
    return juce::var (o);
}

juce::var array (std::initializer_list<juce::var> items) { return juce::Array<juce::var> (items); }

// The bridge as the browser sees it: the page's events go through the listeners that the options carry.
class PageEventBridgeTest : public ::testing::Test
{
protected:
    void send (const juce::String& eventId, const juce::var& payload = {})
    {
        for (const auto& [id, listener] : options.getEventListeners())
            if (id.toString() == eventId)
                return listener (payload);
        FAIL() << "no listener for " << eventId;
    }

    float value (const char* id) { return processor->getValueTreeState().getRawParameterValue (id)->load(); }

    std::unique_ptr<LumaveilProcessor> processor = std::make_unique<LumaveilProcessor>();
    PresetManager presets { processor->getValueTreeState() };
    RecordingHost host;
    PageEventBridge bridge { *processor, presets, host };
    juce::WebBrowserComponent::Options options = bridge.withEventListeners ({});
};

TEST_F (PageEventBridgeTest, OptionsCarryTheProtocolInOrder)
{
    juce::WebControlParameterIndexReceiver receiver;
    std::vector<std::unique_ptr<juce::WebSliderRelay>> relays;
    for (const char* id : editorParameterIds)
        relays.push_back (std::make_unique<juce::WebSliderRelay> (id));
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("data-folder");

    const auto built = buildBrowserOptions (bridge, receiver, relays, folder, 1.25);

    juce::StringArray expected { "__juce__controlParameterIndexChanged", "logDpr", "setHiss", "setAutoGainEnabled",
                                 "setRackOrder", "setAscendDescendLinked", "setEditorDesignHeight", "loadPreset",
                                 "copyParamsToClipboard", "openExternalUrl", "releaseKeyboardToHost",
                                 "proToolsArmClick" };
    for (const char* id : editorParameterIds)
        expected.add (juce::String ("__juce__slider") + id);
    juce::StringArray listeners;
    for (const auto& [id, listener] : built.getEventListeners())
        listeners.add (id.toString());
    EXPECT_EQ (listeners, expected);

    EXPECT_EQ (built.getBackend(), juce::WebBrowserComponent::Options::Backend::webview2);
    EXPECT_EQ (built.getWinWebView2BackendOptions().getUserDataFolder(), folder);
    EXPECT_TRUE (built.getNativeIntegrationsEnabled());
#if LUMAVEIL_WEB_DEV_SERVER
    EXPECT_EQ (built.getAllowedOrigin(), std::optional<juce::String> (pageDevServerOrigin));
#else
    EXPECT_FALSE (built.getAllowedOrigin().has_value());
#endif
    EXPECT_TRUE (built.getNativeFunctions().empty());
    EXPECT_TRUE (built.getUserScripts().isEmpty());

    // The root is the document: the page build, or the built-in page where the build made none.
    const auto root = built.getResourceProvider() ("/");
    ASSERT_TRUE (root.has_value());
    EXPECT_EQ (root->mimeType, "text/html; charset=utf-8");

    juce::StringArray keys;
    for (const auto& [key, value] : built.getInitialisationData())
        keys.add (key);
    juce::StringArray expectedKeys { "hissEnabled", "presetNames", "presetFolders", "presetIndex", "systemDpr",
                                     "pluginVersion", "buildChannel", "advancedOpen", "autoGainEnabled",
                                     "ascendDescendLinked", "paramIndices" };
    for (size_t i = 0; i < editorParameterIds.size(); ++i)
        expectedKeys.add ("__juce__sliders");
    EXPECT_EQ (keys, expectedKeys);
    EXPECT_EQ (built.getInitialisationData()[11].second, juce::var ("mix"));
    EXPECT_EQ (built.getInitialisationData().back().second, juce::var ("char_order"));
}

TEST_F (PageEventBridgeTest, InitialisationDataIsTheProcessorAsItStands)
{
    processor->hissEnabled = true;
    processor->presetIndex = 7;
    processor->advancedOpen = true;
    processor->autoGainEnabled = false;
    processor->ascendDescendLinked = true;

    const auto data = bridge.withInitialisationData ({}, 1.5).getInitialisationData();
    ASSERT_EQ (data.size(), 11u);
    const auto item = [&data] (size_t i) { return data[i].second; };

    EXPECT_EQ (item (0), juce::var (true));
    ASSERT_EQ (item (1).size(), 23);
    EXPECT_EQ (item (1)[0], juce::var ("Default"));
    EXPECT_EQ (item (1)[22], juce::var ("Half Remembered"));
    ASSERT_EQ (item (2).size(), 23);
    EXPECT_EQ (item (2)[0], juce::var (""));
    EXPECT_EQ (item (2)[1], juce::var ("Spaces"));
    EXPECT_EQ (item (2)[12], juce::var ("Tape & Lo-Fi"));
    EXPECT_EQ (item (3), juce::var (7));
    EXPECT_EQ (item (4), juce::var (1.5));
    EXPECT_EQ (item (5), juce::var ("1.0.0"));
    EXPECT_EQ (item (6), juce::var ("stable"));
    EXPECT_EQ (item (7), juce::var (true));
    EXPECT_EQ (item (8), juce::var (false));
    EXPECT_EQ (item (9), juce::var (true));

    const auto* indices = item (10).getDynamicObject();
    ASSERT_NE (indices, nullptr);
    EXPECT_EQ (indices->getProperties().size(), 31);
    for (size_t i = 0; i < editorParameterIds.size(); ++i)
        EXPECT_EQ (indices->getProperty (editorParameterIds[i]), juce::var ((int) i)) << editorParameterIds[i];
}

TEST_F (PageEventBridgeTest, SwitchesReadTheirPayloadLeniently)
{
    const std::pair<juce::var, bool> cases[] = {
        { true, true },         { false, false },      { 1, true },         { 0, false },     { 0.25, true },
        { "yes", true },        { " TRUE ", true },    { "2", true },       { "0", false },   { "no", false },
        { juce::var(), false }, { object ({}), true }, { "99999999999999999999", true },
    };
    for (const auto& [payload, expected] : cases)
    {
        send ("setHiss", payload);
        send ("setAutoGainEnabled", payload);
        send ("setAscendDescendLinked", payload);
        EXPECT_EQ (processor->hissEnabled.load(), expected) << payload.toString();
        EXPECT_EQ (processor->autoGainEnabled.load(), expected) << payload.toString();
        EXPECT_EQ (processor->ascendDescendLinked.load(), expected) << payload.toString();
    }
    send ("logDpr", "{\"dpr\":2}");
    EXPECT_TRUE (host.emitted.empty());
}

TEST_F (PageEventBridgeTest, RackOrderTakesObjectsOnly)
{
    struct Case
    {
        juce::var payload;
        int routingWord;
    };
    const Case cases[] = {
        { 3, 16 },
        { "{\"charPos\":1}", 16 },
        { true, 16 },
        { juce::var(), 16 },
        { object ({}), 2 },
        { array ({ 1, 2 }), 2 },
        { object ({ { "shimmerLoop", true }, { "charPos", 1.9 } }), 17 },
        { object ({ { "shimmerLoop", "yes" }, { "charPos", "1" } }), 17 },
        { object ({ { "shimmerLoop", false }, { "charPos", 7 } }), 2 },
        { object ({ { "shimmerLoop", true }, { "charPos", 1.0e300 } }), 18 },
        { object ({ { "shimmerLoop", true }, { "charPos", -1.0e300 } }), 16 },
        { object ({ { "shimmerLoop", true }, { "charPos", (juce::int64) 1 << 40 } }), 18 },
    };
    for (const auto& c : cases)
    {
        processor->setRackOrder (true, 0);
        send ("setRackOrder", c.payload);
        EXPECT_EQ (processor->getRoutingWord(), c.routingWord) << juce::JSON::toString (c.payload, true);
        EXPECT_EQ (value ("shimmer_path"), (c.routingWord & 16) != 0 ? 1.0f : 0.0f);
        EXPECT_EQ (value ("char_pos"), (float) (c.routingWord & 15));
    }
}

TEST_F (PageEventBridgeTest, DesignHeightIsTheAdvancedOneOnlyFor794)
{
    const std::pair<juce::var, int> cases[] = {
        { 794, 794 },  { 794.6, 794 },        { "794", 794 },         { " 794px", 794 }, { 494, 494 },
        { 600, 494 },  { juce::var(), 494 },  { object ({}), 494 },   { 1.0e12, 494 },   { -1.0e12, 494 },
    };
    for (const auto& [payload, height] : cases)
    {
        processor->advancedOpen = height != 794;
        send ("setEditorDesignHeight", payload);
        ASSERT_FALSE (host.designHeights.empty());
        EXPECT_EQ (host.designHeights.back(), height) << payload.toString();
        EXPECT_EQ (processor->advancedOpen.load(), height == 794) << payload.toString();
    }
}

TEST_F (PageEventBridgeTest, LoadPresetAppliesTheRowAndAnswers)
{
    struct Case
    {
        juce::var payload;
        int index;
    };
    const Case cases[] = { { juce::var(), 0 }, { 22, 22 }, { 3.7, 3 }, { "16", 16 }, { 1, 1 } };
    for (const auto& c : cases)
    {
        host.emitted.clear();
        send ("loadPreset", c.payload);

        const auto& row = factoryPresets[(size_t) c.index];
        EXPECT_EQ (processor->presetIndex.load(), c.index);
        EXPECT_EQ (processor->hissEnabled.load(), row.hissOn);
        EXPECT_EQ (presets.getCurrentPresetName(), row.name);
        EXPECT_FLOAT_EQ (value ("dimension"), row.dimension);
        ASSERT_EQ (host.emitted.size(), 2u);
        EXPECT_EQ (host.emitted[0].first.toString(), "hissChanged");
        EXPECT_EQ (host.emitted[0].second, juce::var (row.hissOn));
        EXPECT_EQ (host.emitted[1].first.toString(), "presetChanged");
        EXPECT_EQ (host.emitted[1].second, juce::var (c.index));
    }

    host.emitted.clear();
    for (const juce::var& outside : { juce::var (23), juce::var (-1), juce::var (1.0e300), juce::var ("-3") })
    {
        send ("loadPreset", outside);
        EXPECT_EQ (processor->presetIndex.load(), 1) << outside.toString();
        EXPECT_EQ (presets.getCurrentPresetName(), "Big Cinema");
    }
    EXPECT_TRUE (host.emitted.empty());
}

TEST_F (PageEventBridgeTest, SnapshotGoesToTheClipboard)
{
    processor->autoGainEnabled = true;
    send ("copyParamsToClipboard", "ignored");
    EXPECT_TRUE (host.clipboard.startsWith ("// LUMAVEIL 1.0.0 - parameter snapshot "));
    EXPECT_TRUE (host.clipboard.contains ("\r\npreset           = Default\r\nautoGain         = on\r\n"));
    EXPECT_TRUE (host.emitted.empty());
}

TEST_F (PageEventBridgeTest, ExternalLinksOpenOnlyForAllowedAddresses)
{
    const juce::String about = "https://halvorne.audio/?utm_source=lumaveil&utm_medium=plugin&utm_content=about_panel";
    const juce::String support = "https://www.halvorne.audio/support?utm_source=lumaveil&utm_medium=plugin";
    for (const auto& payload : { object ({ { "url", about } }), object ({ { "url", support } }),
                                 object ({ { "url", "HTTPS://halvorne.audio/" } }),
                                 object ({ { "url", " https://halvorne.audio/" } }),
                                 object ({ { "url", "https://halvorne.audio/$(touch /tmp/x)" } }),
                                 object ({ { "url", 42 } }), object ({}), juce::var (about), juce::var() })
        send ("openExternalUrl", payload);
    EXPECT_EQ (host.opened, juce::StringArray (about, support));
}

TEST_F (PageEventBridgeTest, KeyboardGoesBackToTheHost)
{
    send ("releaseKeyboardToHost", object ({}));
    send ("releaseKeyboardToHost");
    EXPECT_EQ (host.keyboardReleases, 2);
}

TEST_F (PageEventBridgeTest, HostClicksOnlyUnderStandaloneOrAax)
{
    host.browserBounds = juce::Rectangle<int> (10, 20, 200, 100);
    send ("proToolsArmClick", object ({ { "x", 50 }, { "y", 50 } }));
    EXPECT_TRUE (host.clicks.empty()) << "a plug-in format other than AAX or the standalone";

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto standalone = std::make_unique<LumaveilProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    PresetManager standalonePresets { standalone->getValueTreeState() };
    const PageEventBridge standaloneBridge { *standalone, standalonePresets, host };
    const auto standaloneOptions = standaloneBridge.withEventListeners ({});
    const auto click = [&standaloneOptions] (const juce::var& payload)
    {
        for (const auto& [id, listener] : standaloneOptions.getEventListeners())
            if (id.toString() == "proToolsArmClick")
                listener (payload);
    };

    const std::pair<juce::var, juce::Point<float>> cases[] = {
        { object ({ { "x", 50 }, { "y", 60 } }), { 50.0f, 60.0f } },
        { object ({}), { 110.0f, 70.0f } },
        { juce::var(), { 110.0f, 70.0f } },
        { object ({ { "x", -5 }, { "y", 5 } }), { 10.0f, 20.0f } },
        { object ({ { "x", 500 }, { "y", 1.0e300 } }), { 209.0f, 119.0f } },
        { object ({ { "x", "42.5" }, { "y", juce::var() } }), { 42.5f, 20.0f } },
    };
    for (const auto& [payload, expected] : cases)
    {
        host.clicks.clear();
        click (payload);
        ASSERT_EQ (host.clicks.size(), 1u) << juce::JSON::toString (payload, true);
        EXPECT_EQ (host.clicks[0], expected) << juce::JSON::toString (payload, true);
    }

    host.clicks.clear();
    host.browserBounds.reset();
    click (object ({}));
    EXPECT_TRUE (host.clicks.empty()) << "no window or no browser";
}
} // namespace
