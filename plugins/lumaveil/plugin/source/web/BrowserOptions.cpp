/*
 * Assembles the options for the editor's browser and picks the address it opens. Page files come
 * from serveWebAsset through the resource provider, while the bridge and the relays add their
 * listeners and start-up data to the same options object. The bridge's listeners keep a pointer to
 * it, so the bridge must outlive a browser built from the result.
 */
#include "BrowserOptions.h"

#include "WebAssetServer.h"

juce::WebBrowserComponent::Options buildBrowserOptions (const PageEventBridge& bridge,
                                                        juce::WebControlParameterIndexReceiver& parameterIndexReceiver,
                                                        const std::vector<std::unique_ptr<juce::WebSliderRelay>>& relays,
                                                        const juce::File& userDataFolder, double systemDpr)
{
    using Options = juce::WebBrowserComponent::Options;

    // Captures nothing, so the provider depends on no object's lifetime.
    const auto provider = [] (const juce::String& path)
    {
#if JUCE_LINUX
        // WebKitGTK reads text by its content, not by the content type that the framework's Linux back end sends.
        return withUtf8ByteOrderMark (serveWebAsset (path));
#else
        return serveWebAsset (path);
#endif
    };

    // Only the development server's page may fetch from the resource root across origins.
#if LUMAVEIL_WEB_DEV_SERVER
    const std::optional<juce::String> allowedOrigin = juce::URL (pageDevServerOrigin).getOrigin();
#else
    const std::optional<juce::String> allowedOrigin;
#endif

    auto options = Options {}
                       .withBackend (Options::Backend::webview2)
                       .withWinWebView2Options (Options::WinWebView2 {}.withUserDataFolder (userDataFolder))
                       .withNativeIntegrationEnabled()
                       .withOptionsFrom (parameterIndexReceiver)
                       .withResourceProvider (provider, allowedOrigin);
    // Each step returns an extended copy, so the result must be assigned back or the additions are
    // lost.
    options = bridge.withInitialisationData (bridge.withEventListeners (options), systemDpr);
    for (const auto& relay : relays)
        options = options.withOptionsFrom (*relay);
    return options;
}

juce::String pageAddress()
{
#if LUMAVEIL_WEB_DEV_SERVER
    // The constant has no trailing slash because it also serves as the allowed origin; the page
    // address adds it.
    return juce::String (pageDevServerOrigin) + "/";
#else
    return juce::WebBrowserComponent::getResourceProviderRoot();
#endif
}
