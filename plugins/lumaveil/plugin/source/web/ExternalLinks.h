#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The maker's web site, the only place the page may send the user to.
inline constexpr std::array<const char*, 2> allowedLinkPrefixes { "https://halvorne.audio/", "https://www.halvorne.audio/" };

// True for an address that starts with an allowed prefix (case-sensitive) and holds only URL-safe characters, so it
// can be handed to another program as it stands.
bool isAllowedExternalLink (const juce::String& url);
