#include "platform/DefaultBrowser.h"
#include "web/ExternalLinks.h"
#include "web/BrowserOptions.h"
#include "web/SafeWebBrowser.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
TEST (ExternalLinks, OnlyTheMakersSiteInPlainUrlCharacters)
{
    const std::pair<juce::String, bool> cases[] = {
        { "https://halvorne.audio/", true },
        { "https://www.halvorne.audio/", true },
        { "https://halvorne.audio/?utm_source=lumaveil&utm_medium=plugin&utm_content=about_panel", true },
        { "https://www.halvorne.audio/support?utm_source=lumaveil&utm_medium=plugin&utm_content=about_panel", true },
        { "https://halvorne.audio/a-b_c.d~e/%20f#top;g=(1)*2+3,@!", true },
        { "", false },
        { "https://halvorne.audio", false },
        { "http://halvorne.audio/", false },
        { "HTTPS://halvorne.audio/", false },
        { "https://Halvorne.audio/", false },
        { " https://halvorne.audio/", false },
        { "https://halvorne.audio.example.com/", false },
        { "https://halvorne.audio@example.com/", false },
        { "javascript:alert(1)//https://halvorne.audio/", false },
        { "file:///etc/passwd", false },
        // What a shell would act on, were the address ever handed to one.
        { "https://halvorne.audio/\"; rm -rf ~; \"", false },
        { "https://halvorne.audio/'$(reboot)'", false },
        { "https://halvorne.audio/$HOME", false },
        { "https://halvorne.audio/`id`", false },
        { "https://halvorne.audio/a\\b", false },
        { "https://halvorne.audio/a b", false },
        { "https://halvorne.audio/a\tb", false },
        { "https://halvorne.audio/a\nb", false },
        { "https://halvorne.audio/a\rb", false },
        { "https://halvorne.audio/a|b", false },
        { "https://halvorne.audio/a<b>", false },
        { juce::String::fromUTF8 ("https://halvorne.audio/\xc3\xbc"), false },
        { juce::String ("https://halvorne.audio/") + juce::String::charToString (0x7f), false },
        { "https://halvorne.audio/" + juce::String::repeatedString ("a", 3000), false },
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ (isAllowedExternalLink (url), allowed) << url;
}

// The opener gets the address as one argument, with no shell in between to act on its characters.
TEST (DefaultBrowser, AddressReachesTheOpenerAsOneArgument)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("opener", {});
    ASSERT_TRUE (folder.createDirectory());
    const auto received = folder.getChildFile ("received");
    const auto opener = folder.getChildFile ("xdg-open");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + received.getFullPathName()
                                         + ".part\" && mv \"" + received.getFullPathName() + ".part\" \""
                                         + received.getFullPathName() + "\"\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    const juce::String path = std::getenv ("PATH");
    setenv ("PATH", (folder.getFullPathName() + ":" + path).toRawUTF8(), 1);
    const juce::String address = "https://halvorne.audio/a;touch x&b=$(id)'c d";
    openInDefaultBrowser (address);
    setenv ("PATH", path.toRawUTF8(), 1);

    for (int i = 0; i < 500 && ! received.existsAsFile(); ++i)
        juce::Thread::sleep (10);
    EXPECT_EQ (received.loadFileAsString(), "1|" + address);
    EXPECT_FALSE (folder.getChildFile ("x").exists());
    folder.deleteRecursively (false);
}

TEST (SafeWebBrowser, StaysOnTheResourceRoot)
{
    const auto root = juce::WebBrowserComponent::getResourceProviderRoot();
    EXPECT_TRUE (hv::SafeWebBrowser::isOwnAddress (root));
    EXPECT_TRUE (hv::SafeWebBrowser::isOwnAddress (root + "presets/spaces"));
    EXPECT_TRUE (hv::SafeWebBrowser::isOwnAddress ("about:blank"));
    for (const auto* outside : { "https://halvorne.audio/", "http://localhost:5173/", "data:text/html,<script>",
                                 "file:///etc/passwd", "about:blank#x", "" })
        EXPECT_FALSE (hv::SafeWebBrowser::isOwnAddress (outside)) << outside;
}

TEST (SafeWebBrowser, AnOriginAdmitsOnlyItsOwnAddresses)
{
    const juce::String origin ("http://127.0.0.1:5173");
    for (const auto* inside : { "http://127.0.0.1:5173", "http://127.0.0.1:5173/", "http://127.0.0.1:5173/src/main.tsx",
                                "http://127.0.0.1:5173?v=1" })
        EXPECT_TRUE (hv::SafeWebBrowser::isOnOrigin (inside, origin)) << inside;
    for (const auto* outside : { "http://127.0.0.1:51730/", "http://127.0.0.1:5173.example.com/", "http://127.0.0.1:5173@example.com/",
                                 "https://127.0.0.1:5173/", "http://localhost:5173/", "" })
        EXPECT_FALSE (hv::SafeWebBrowser::isOnOrigin (outside, origin)) << outside;

#if LUMAVEIL_WEB_DEV_SERVER
    EXPECT_TRUE (hv::SafeWebBrowser::isOwnAddress (juce::String (pageDevServerOrigin) + "/src/main.tsx"));
#endif
}

TEST (SafeWebBrowser, ConsumesOnlyABareEscape)
{
    using juce::KeyPress;
    using juce::ModifierKeys;
    EXPECT_TRUE (hv::SafeWebBrowser::isConsumedKey (KeyPress (KeyPress::escapeKey)));
    for (const int modifier : { ModifierKeys::shiftModifier, ModifierKeys::ctrlModifier, ModifierKeys::altModifier })
        EXPECT_FALSE (hv::SafeWebBrowser::isConsumedKey (KeyPress (KeyPress::escapeKey, modifier, 0)));
    for (const int key : { (int) KeyPress::returnKey, (int) KeyPress::spaceKey, (int) KeyPress::tabKey, (int) 'a' })
        EXPECT_FALSE (hv::SafeWebBrowser::isConsumedKey (KeyPress (key)));
}
} // namespace
