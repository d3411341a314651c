#pragma once

#include <juce_core/juce_core.h>

// A file written so that a failure never costs the file it replaces: the bytes go to a temporary file in the
// target's folder, which is renamed over the target only once it is complete and synced to disk. The target may
// be missing, a regular file or a link to one (the link is kept and its target replaced); a folder, device, FIFO
// or socket is refused without being opened.
class OutputFile final : public juce::OutputStream
{
public:
    // nullptr with a one-line reason when the target cannot be replaced or the temporary file cannot be made.
    static std::unique_ptr<OutputFile> create (const juce::File& target, juce::String& error);

    // Removes the temporary file unless it was committed.
    ~OutputFile() override;

    // Writes out, syncs and renames over the target. On failure the message names the cause, the temporary file is
    // gone and the target is as it was.
    bool commit (juce::String& error);

    // The first write error, empty while every write succeeded.
    const juce::String& getWriteError() const { return writeError; }

    // The file the rename replaces: the target with every link resolved.
    const juce::File& getDestination() const { return destination; }

    // Removes pending temporary files when the process is interrupted (SIGINT, SIGTERM, SIGHUP). Called first in
    // main, before any other thread starts.
    static void removeTemporariesOnInterrupt();

    void flush() override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;
    bool write (const void* data, size_t numBytes) override;

private:
    OutputFile (int descriptor, juce::File destination, juce::String temporaryPath, juce::String displayName);

    bool flushBuffer();
    bool fail (const juce::String& what);
    void discard();

    int fd;
    juce::File destination;
    juce::String temporaryPath, displayName, writeError;
    juce::HeapBlock<char> buffer;
    size_t buffered = 0;
    juce::int64 position = 0;
};

// True when both paths name the same existing file (another spelling, a link or a hard link).
bool isSameFile (const juce::File& a, const juce::File& b);
