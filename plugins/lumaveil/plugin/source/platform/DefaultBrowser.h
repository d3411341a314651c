#pragma once

#include <juce_core/juce_core.h>

// Opens an address in the user's default browser without a shell: the address is one argument of the opener.
// The caller checks the address first (isAllowedExternalLink).
void openInDefaultBrowser (const juce::String& url);
