#include "ExternalLinks.h"

#include <algorithm>

namespace
{
// Unreserved and reserved URL characters and the percent sign, without quotes and "$", which a shell would act on.
bool isUrlSafe (juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || juce::String ("-._~:/?#[]@!&()*+,;=%").containsChar (c);
}

constexpr int maximumLinkLength = 2048;
} // namespace

bool isAllowedExternalLink (const juce::String& url)
{
    if (url.length() > maximumLinkLength)
        return false;

    const bool prefixed = std::any_of (allowedLinkPrefixes.begin(), allowedLinkPrefixes.end(),
                                       [&url] (const char* prefix) { return url.startsWith (prefix); });
    if (! prefixed)
        return false;

    for (auto p = url.getCharPointer(); ! p.isEmpty(); ++p)
        if (! isUrlSafe (*p))
            return false;
    return true;
}
