#include "BrowserOptions.h"

#include "WebAssetServer.h"

juce::WebBrowserComponent::Options buildBrowserOptions (const PageEventBridge& bridge,
                                                        juce::WebControlParameterIndexReceiver& parameterIndexReceiver,
                                                        const std::vector<std::unique_ptr<juce::WebSliderRelay>>& relays,
                                                        const juce::File& userDataFolder, double systemDpr)
{
    using Options = juce::WebBrowserComponent::Options;

    auto options = Options {}
                       .withBackend (Options::Backend::webview2)
                       .withWinWebView2Options (Options::WinWebView2 {}.withUserDataFolder (userDataFolder))
                       .withNativeIntegrationEnabled()
                       .withOptionsFrom (parameterIndexReceiver)
                       .withResourceProvider ([] (const juce::String& path) { return serveWebAsset (path); },
                                              juce::URL (pageDevServerOrigin).getOrigin());
    options = bridge.withInitialisationData (bridge.withEventListeners (options), systemDpr);
    for (const auto& relay : relays)
        options = options.withOptionsFrom (*relay);
    return options;
}
