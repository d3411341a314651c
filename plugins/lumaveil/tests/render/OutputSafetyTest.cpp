#include "RenderToolFixture.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstdio>

using namespace render_test;

namespace
{
mode_t typeOf (const juce::File& f)
{
    struct stat info {};
    ::lstat (f.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & S_IFMT;
}

void makeSocket (const juce::File& path)
{
    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, path.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
    ASSERT_EQ (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
    ::close (fd);
}
} // namespace

// Every way a user's file could be taken for the output, or an output could land on something that is not a file:
// each is refused with a message, and nothing in the folder changes.
TEST_F (RenderToolTest, RefusesEveryOutputThatWouldDestroyAFile)
{
    writeSine (file ("song.wav"), 48000.0, 2, 0.1);
    ASSERT_TRUE (file ("state.xml").replaceWithText ("<LumaveilParameters/>"));
    ASSERT_TRUE (file ("sub").createDirectory());
    ASSERT_TRUE (file ("empty folder").createDirectory());
    ASSERT_EQ (::symlink ("song.wav", file ("link.wav").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("missing.wav", file ("dangling.wav").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::link (file ("song.wav").getFullPathName().toRawUTF8(), file ("hard.wav").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::mkfifo (file ("pipe").getFullPathName().toRawUTF8(), 0644), 0);
    makeSocket (file ("socket"));
    ASSERT_TRUE (file ("deep.xml").replaceWithText ("<LumaveilParameters>" + juce::String::repeatedString ("<a>", 50000)));

    const auto song = bytesOf (file ("song.wav"));
    const auto before = entries();

    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        { "one path that exists", { "song.wav" }, "is read as the input; name the output with -o FILE" },
        { "output = input", { "song.wav", "song.wav" }, "is the input" },
        { "output = input, spelled another way", { "song.wav", "sub/../song.wav" }, "is the input" },
        { "output = input through a link", { "song.wav", "-o", "link.wav" }, "is the input" },
        { "output = input through a hard link", { "hard.wav", "song.wav" }, "is the input" },
        { "output = the --state file", { "--state", "state.xml", "-o", "state.xml" }, "is the --state file" },
        { "--save-state over the input", { "song.wav", "new.wav", "--save-state", "song.wav" }, "is the input" },
        { "an empty folder", { "-o", "empty folder" }, "is a folder" },
        { "a FIFO", { "-o", "pipe" }, "is a FIFO" },
        { "a socket", { "-o", "socket" }, "is a socket" },
        { "a link to nothing", { "-o", "dangling.wav" }, "is a link to nothing" },
        { "a folder that does not exist", { "-o", "nowhere/out.wav" }, "there is no folder" },
        { "a FIFO as input", { "pipe", "new.wav" }, "is not a regular file" },
        { "a FIFO as --state", { "--state", "pipe", "-o", "new.wav" }, "cannot read state file" },
        { "a state nested too deep to parse", { "--state", "deep.xml", "-o", "new.wav" }, "is neither well-formed XML" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto run = this->run (c.args);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_NE (run.err.find (c.message), std::string::npos) << run.err;
        EXPECT_EQ (bytesOf (file ("song.wav")), song);
        EXPECT_EQ (entries(), before);
    }
    EXPECT_EQ (typeOf (file ("empty folder")), S_IFDIR);
    EXPECT_EQ (typeOf (file ("pipe")), S_IFIFO);
    EXPECT_EQ (typeOf (file ("socket")), S_IFSOCK);
    EXPECT_EQ (typeOf (file ("link.wav")), S_IFLNK);
}

// The README's first command, run twice, and an output reached through a link: the file is replaced, the link stays
// a link, and the replaced file keeps its permissions.
TEST_F (RenderToolTest, ReplacesAnOutputItWasToldToWrite)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto run = this->run ({ "-o", "demo.wav", "--tail", "0" });
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_GT (readWav (file ("demo.wav")).samples.getNumSamples(), 48000);
    }

    ASSERT_TRUE (file ("take.wav").replaceWithText ("old take"));
    ::chmod (file ("take.wav").getFullPathName().toRawUTF8(), 0640);
    ASSERT_EQ (::symlink ("take.wav", file ("latest.wav").getFullPathName().toRawUTF8()), 0);
    const auto run = this->run ({ "-o", "latest.wav", "--tail", "0" });
    ASSERT_EQ (run.exitCode, 0) << run.err;

    EXPECT_EQ (typeOf (file ("latest.wav")), S_IFLNK);
    EXPECT_GT (readWav (file ("take.wav")).samples.getNumSamples(), 48000);
    struct stat info {};
    ::stat (file ("take.wav").getFullPathName().toRawUTF8(), &info);
    EXPECT_EQ (info.st_mode & 0777, 0640u);
    EXPECT_EQ (entries(), juce::StringArray ({ "demo.wav", "latest.wav", "take.wav" }));
}

// A write that fails part way (here the file size limit, which the kernel enforces like a full disk): the old file
// keeps its bytes, the temporary file is gone and the message gives the system's reason.
TEST_F (RenderToolTest, AFailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE (file ("out.wav").replaceWithText ("the old take"));
    const auto run = this->run ({ "-o", "out.wav", "--tail", "0" }, 64 * 1024);
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_NE (run.err.find ("out.wav: File too large"), std::string::npos) << run.err;
    EXPECT_EQ (file ("out.wav").loadFileAsString(), "the old take");
    EXPECT_EQ (entries(), juce::StringArray ({ "out.wav" }));
}

// The same on a real full filesystem: a small tmpfs mounted in a user namespace of the test's own, where the tool
// replaces a file in place. Skipped where the system allows no such namespace.
TEST_F (RenderToolTest, AFullDiskKeepsTheOldFile)
{
    const auto script = juce::String ("mount -t tmpfs -o size=256k tmpfs \"$0\" && cd \"$0\" || exit 99; "
                                      "printf 'the old take' > out.wav; \"$1\" -o out.wav --tail 0 2>&1; "
                                      "echo \"exit=$?\"; cat out.wav; echo; ls -A");
    const auto command = "unshare -r -m sh -c '" + script.replace ("'", "'\\''") + "' " + folder.getFullPathName().quoted()
                         + " " + juce::String (LUMAVEIL_RENDER_PATH).quoted() + " 2>&1";
    std::string output;
    if (auto* pipe = ::popen (command.toRawUTF8(), "r"))
    {
        char chunk[512];
        while (const auto n = std::fread (chunk, 1, sizeof (chunk), pipe))
            output.append (chunk, n);
        if (WEXITSTATUS (::pclose (pipe)) == 99 || output.find ("exit=") == std::string::npos)
            GTEST_SKIP() << "no tmpfs in a user namespace here: " << output;
    }
    EXPECT_NE (output.find ("out.wav: No space left on device"), std::string::npos) << output;
    EXPECT_NE (output.find ("exit=1\nthe old take\nout.wav\n"), std::string::npos) << output;
}

// Interrupted while rendering: the temporary file is removed and the old file stays.
TEST_F (RenderToolTest, AnInterruptedRenderLeavesTheOldFile)
{
    ASSERT_TRUE (file ("out.wav").replaceWithText ("the old take"));
    ToolProcess tool (folder, { "-o", "out.wav", "--tail", "600" });

    bool sawTemporary = false;
    for (int i = 0; i < 500 && ! sawTemporary; ++i)
    {
        juce::Thread::sleep (10);
        sawTemporary = entries().size() > 1;
    }
    tool.signal (SIGTERM);
    const auto run = tool.wait();

    EXPECT_TRUE (sawTemporary);
    EXPECT_EQ (run.exitCode, 128 + SIGTERM);
    EXPECT_EQ (file ("out.wav").loadFileAsString(), "the old take");
    EXPECT_EQ (entries(), juce::StringArray ({ "out.wav" }));
}
