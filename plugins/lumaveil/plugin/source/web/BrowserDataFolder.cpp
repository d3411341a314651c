#include "BrowserDataFolder.h"

#include <limits>

namespace
{
constexpr const char* baseFolderName = "audio.halvorne.lumaveil.webview2";
}

std::optional<int> processIdFromFolderName (const juce::String& name)
{
    if (name.isEmpty() || name.length() > 10 || name[0] == '0' || ! name.containsOnly ("0123456789"))
        return std::nullopt;

    const auto value = name.getLargeIntValue();
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return (int) value;
}

juce::File browserDataFolderIn (const juce::File& temporaryDirectory, const ProcessTable& processes)
{
    const int own = processes.currentProcessId();
    const auto base = temporaryDirectory.getChildFile (baseFolderName);
    const auto result = base.getChildFile (juce::String (own));
    // Links are never followed, so a base that someone replaced with a link is neither cleaned nor filled.
    if (! temporaryDirectory.isDirectory() || base.isSymbolicLink())
        return result;

    base.createDirectory();
    for (const auto& entry : juce::RangedDirectoryIterator (base, false, "*", juce::File::findDirectories))
    {
        const auto folder = entry.getFile();
        const auto id = processIdFromFolderName (folder.getFileName());
        // Only real folders that this clean-up could have made are touched; links stay as they are.
        if (! id || *id == own || folder.isSymbolicLink() || processes.isAlive (*id))
            continue;
        folder.deleteRecursively (false);
    }

    result.createDirectory();
    return result;
}

juce::File webViewUserDataFolder()
{
    return browserDataFolderIn (juce::File::getSpecialLocation (juce::File::tempDirectory), systemProcessTable());
}
