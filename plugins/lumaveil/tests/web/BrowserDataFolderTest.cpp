#include "web/BrowserDataFolder.h"

#include <gtest/gtest.h>

#include <set>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct FakeProcessTable final : ProcessTable
{
    int currentProcessId() const override { return own; }
    bool isAlive (int id) const override { return alive.count (id) > 0; }

    int own = 4242;
    std::set<int> alive { 100, 200 };
};

TEST (BrowserDataFolder, FolderNamesThatAreProcessIds)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        { "1", 1 },          { "123", 123 },         { "2147483647", 2147483647 }, { "0", std::nullopt },
        { "-5", std::nullopt }, { "+5", std::nullopt }, { "0123", std::nullopt },    { "123abc", std::nullopt },
        { "abc", std::nullopt }, { " 12", std::nullopt }, { "12 ", std::nullopt },    { "", std::nullopt },
        { "2147483648", std::nullopt }, { "99999999999", std::nullopt }, { ".300", std::nullopt },
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ (processIdFromFolderName (name), id) << name;
}

bool write (const juce::File& file, const juce::String& text)
{
    return file.getParentDirectory().createDirectory() && file.replaceWithText (text);
}

class BrowserDataFolderTest : public ::testing::Test
{
protected:
    void TearDown() override { temporary.deleteRecursively (false); }

    juce::File folder (const juce::String& name) const { return base.getChildFile (name); }

    juce::File temporary = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lumaveil-tmp", {});
    juce::File base = temporary.getChildFile ("audio.halvorne.lumaveil.webview2");
    FakeProcessTable processes;
};

TEST_F (BrowserDataFolderTest, RemovesOnlyTheFoldersOfEndedProcesses)
{
    const juce::StringArray kept { "100", "200", "123abc", "0", "-5", "0300", "abc", "99999999999", ".300" };
    for (const auto& name : kept)
        ASSERT_TRUE (folder (name).getChildFile ("EBWebView").createDirectory());
    ASSERT_TRUE (write (folder ("300").getChildFile ("EBWebView/Default/Cookies"), "x"));
    ASSERT_TRUE (folder ("301").createDirectory());
    ASSERT_TRUE (write (folder ("500"), "a file, not a folder"));

    // A link named like an ended process is left alone, and so is what it points to.
    const auto outside = temporary.getChildFile ("outside");
    ASSERT_TRUE (write (outside.getChildFile ("precious"), "keep"));
    ASSERT_TRUE (outside.createSymbolicLink (folder ("600"), true));

    const auto result = browserDataFolderIn (temporary, processes);

    EXPECT_EQ (result, folder ("4242"));
    EXPECT_TRUE (result.isDirectory());
    for (const auto& name : kept)
        EXPECT_TRUE (folder (name).getChildFile ("EBWebView").isDirectory()) << name;
    EXPECT_FALSE (folder ("300").exists());
    EXPECT_FALSE (folder ("301").exists());
    EXPECT_TRUE (folder ("500").existsAsFile());
    EXPECT_TRUE (folder ("600").isSymbolicLink());
    EXPECT_TRUE (outside.getChildFile ("precious").existsAsFile());
}

TEST_F (BrowserDataFolderTest, OwnFolderStaysAndIsReused)
{
    ASSERT_TRUE (write (folder ("4242").getChildFile ("EBWebView/state"), "mine"));
    EXPECT_EQ (browserDataFolderIn (temporary, processes), folder ("4242"));
    EXPECT_TRUE (folder ("4242").getChildFile ("EBWebView/state").existsAsFile());
}

TEST_F (BrowserDataFolderTest, MissingTemporaryDirectoryIsLeftAlone)
{
    const auto result = browserDataFolderIn (temporary, processes);
    EXPECT_EQ (result, folder ("4242"));
    EXPECT_FALSE (temporary.exists());
}

TEST_F (BrowserDataFolderTest, LinkedBaseIsNotCleaned)
{
    const auto elsewhere = temporary.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.getChildFile ("300").createDirectory());
    ASSERT_TRUE (elsewhere.createSymbolicLink (base, true));

    browserDataFolderIn (temporary, processes);
    EXPECT_TRUE (elsewhere.getChildFile ("300").isDirectory());
    EXPECT_FALSE (elsewhere.getChildFile ("4242").exists());
}

TEST (SystemProcessTable, KnowsItselfAndAnEndedChild)
{
    const auto& table = systemProcessTable();
    EXPECT_EQ (table.currentProcessId(), (int) getpid());
    EXPECT_TRUE (table.isAlive (table.currentProcessId()));
    EXPECT_TRUE (table.isAlive (1));
    EXPECT_TRUE (table.isAlive (0));
    EXPECT_TRUE (table.isAlive (-1));

    const pid_t child = fork();
    if (child == 0)
        _exit (0);
    ASSERT_GT (child, 0);
    waitpid (child, nullptr, 0);
    // The reaped child's id is free until the system hands it out again, which it does not do at once.
    EXPECT_FALSE (table.isAlive ((int) child));
}
} // namespace
