#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Runs the built lumaveil-render as a user would, in a folder of the test's own.
namespace render_test
{
struct ToolRun
{
    int exitCode = -1;
    std::string out, err;
    long peakMemoryKb = 0;
};

inline std::string readText (const juce::File& file) { return file.loadFileAsString().toStdString(); }

// A started tool process; its output goes to files in the folder, read back by wait().
class ToolProcess
{
public:
    ToolProcess (const juce::File& folder, const std::vector<std::string>& args, rlim_t fileSizeLimit = RLIM_INFINITY)
        : outFile (folder.getChildFile (".tool-out")), errFile (folder.getChildFile (".tool-err"))
    {
        std::vector<std::string> argv { LUMAVEIL_RENDER_PATH };
        argv.insert (argv.end(), args.begin(), args.end());
        pid = ::fork();
        if (pid == 0)
        {
            std::vector<char*> pointers;
            for (auto& a : argv)
                pointers.push_back (a.data());
            pointers.push_back (nullptr);
            if (::chdir (folder.getFullPathName().toRawUTF8()) != 0)
                ::_exit (127);
            ::dup2 (::open (outFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2 (::open (errFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            if (fileSizeLimit != RLIM_INFINITY)
            {
                // Writes past the limit fail with EFBIG, as on a full disk, instead of raising SIGXFSZ.
                ::signal (SIGXFSZ, SIG_IGN);
                const rlimit limit { fileSizeLimit, fileSizeLimit };
                ::setrlimit (RLIMIT_FSIZE, &limit);
            }
            ::execv (pointers[0], pointers.data());
            ::_exit (127);
        }
    }

    void signal (int number) const { ::kill (pid, number); }

    ToolRun wait()
    {
        ToolRun run;
        int status = 0;
        rusage usage {};
        ::wait4 (pid, &status, 0, &usage);
        run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        run.out = readText (outFile);
        run.err = readText (errFile);
        run.peakMemoryKb = usage.ru_maxrss;
        outFile.deleteFile();
        errFile.deleteFile();
        return run;
    }

private:
    juce::File outFile, errFile;
    pid_t pid = -1;
};

inline ToolRun runTool (const juce::File& folder, const std::vector<std::string>& args,
                        rlim_t fileSizeLimit = RLIM_INFINITY)
{
    return ToolProcess (folder, args, fileSizeLimit).wait();
}

// A fresh folder per test, removed with everything in it.
class RenderToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("lumaveil-render-test-XXXXXX")
                           .getFullPathName()
                           .toStdString();
        ASSERT_NE (::mkdtemp (pattern.data()), nullptr);
        folder = juce::File (pattern);
    }
    // std::filesystem, since the framework leaves sockets and FIFOs behind.
    void TearDown() override { std::filesystem::remove_all (folder.getFullPathName().toStdString()); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    ToolRun run (const std::vector<std::string>& args, rlim_t fileSizeLimit = RLIM_INFINITY) const
    {
        return runTool (folder, args, fileSizeLimit);
    }

    // Everything in the folder, hidden files too (a temporary file is hidden), but the captured tool output.
    juce::StringArray entries() const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            if (! entry.getFile().getFileName().startsWith (".tool-"))
                names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }

    juce::File folder;
};

// A WAV file written with the framework: a sine at the level given on every channel.
inline void writeSine (const juce::File& target, double sampleRate, int channels, double seconds, float level = 0.5f,
                       int bitsPerSample = 16, double frequency = 440.0)
{
    target.deleteFile();
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        target.createOutputStream().release(), sampleRate, (unsigned int) channels, bitsPerSample, {}, 0));
    ASSERT_NE (writer, nullptr);
    juce::AudioBuffer<float> buffer (channels, (int) (seconds * sampleRate));
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, i, level * (float) std::sin (6.283185307179586 * frequency * i / sampleRate));
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

// A canonical 16-bit PCM header claiming claimedDataBytes, followed by presentDataBytes of silence. A file longer
// than what it writes is left sparse, so a long input costs no disk space.
inline void writePcmHeader (const juce::File& target, int sampleRate, int channels, juce::uint32 claimedDataBytes,
                            juce::int64 presentDataBytes)
{
    juce::MemoryOutputStream header;
    const int blockAlign = channels * 2;
    header.write ("RIFF", 4);
    header.writeInt ((int) std::min ((juce::uint64) 0xffffffffu, (juce::uint64) claimedDataBytes + 36));
    header.write ("WAVEfmt ", 8);
    header.writeInt (16);
    header.writeShort (1);
    header.writeShort ((short) channels);
    header.writeInt (sampleRate);
    header.writeInt (sampleRate * blockAlign);
    header.writeShort ((short) blockAlign);
    header.writeShort (16);
    header.write ("data", 4);
    header.writeInt ((int) claimedDataBytes);
    ASSERT_TRUE (target.replaceWithData (header.getData(), header.getDataSize()));
    ASSERT_EQ (::truncate (target.getFullPathName().toRawUTF8(), (off_t) (44 + presentDataBytes)), 0);
}

struct WavContents
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
    bool floatingPoint = false;
};

inline WavContents readWav (const juce::File& source)
{
    WavContents contents;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (source.createInputStream().release(), true));
    if (reader == nullptr)
        return contents;
    contents.sampleRate = reader->sampleRate;
    contents.bitsPerSample = reader->bitsPerSample;
    contents.floatingPoint = reader->usesFloatingPointData;
    contents.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&contents.samples, 0, (int) reader->lengthInSamples, 0, true, true);
    return contents;
}

inline juce::MemoryBlock bytesOf (const juce::File& source)
{
    juce::MemoryBlock data;
    source.loadFileAsData (data);
    return data;
}
} // namespace render_test
