#include "DefaultBrowser.h"

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
juce::String findOnPath (const juce::String& program)
{
    juce::StringArray folders;
    folders.addTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin"), ":", {});
    for (const auto& folder : folders)
    {
        const auto candidate = juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile (program) : juce::File();
        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate.getFullPathName();
    }
    return {};
}
} // namespace

void openInDefaultBrowser (const juce::String& url)
{
    const auto opener = findOnPath ("xdg-open");
    if (opener.isEmpty())
        return;

    // Everything the child needs is prepared here: after fork only async-signal-safe calls are made.
    const std::string path = opener.toStdString();
    const std::string address = url.toStdString();
    char* const argv[] = { const_cast<char*> (path.c_str()), const_cast<char*> (address.c_str()), nullptr };

    // The opener runs in a grandchild, so it outlives no wait of ours and leaves no zombie behind.
    const pid_t child = fork();
    if (child == 0)
    {
        if (fork() == 0)
        {
            setsid();
            execve (argv[0], argv, environ);
        }
        _exit (0);
    }
    if (child > 0)
        waitpid (child, nullptr, 0);
}
