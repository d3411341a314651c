/*
 * Decides which keys and addresses the embedded browser takes. Both overrides hand over to static
 * checks, which can be called without a browser.
 */
#include "SafeWebBrowser.h"

#include "BrowserOptions.h"

namespace hv
{
bool allowHostInputProcessing = true;

SafeWebBrowser::SafeWebBrowser (const juce::WebBrowserComponent::Options& options) : juce::WebBrowserComponent (options)
{
}

// Returning true marks the key as used, so JUCE does not offer it to parent components.
bool SafeWebBrowser::keyPressed (const juce::KeyPress& key) { return isConsumedKey (key); }

bool SafeWebBrowser::isConsumedKey (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    return key.getKeyCode() == juce::KeyPress::escapeKey && ! modifiers.isShiftDown() && ! modifiers.isCtrlDown()
           && ! modifiers.isAltDown();
}

bool SafeWebBrowser::pageAboutToLoad (const juce::String& newURL) { return isOwnAddress (newURL); }

bool SafeWebBrowser::isOwnAddress (const juce::String& url)
{
    // The framework blanks a hidden browser with about:blank on some platforms.
    if (url.startsWith (getResourceProviderRoot()) || url == "about:blank")
        return true;
#if LUMAVEIL_WEB_DEV_SERVER
    return isOnOrigin (url, pageDevServerOrigin);
#else
    return false;
#endif
}

bool SafeWebBrowser::isOnOrigin (const juce::String& url, const juce::String& origin)
{
    if (! url.startsWith (origin))
        return false;
    // A prefix match alone would take port 8080 for port 80, so the next character must end the
    // origin. Indexing at the string's length gives 0, which accepts the bare origin.
    const auto next = url[origin.length()];
    return next == 0 || next == '/' || next == '?' || next == '#';
}
} // namespace hv
