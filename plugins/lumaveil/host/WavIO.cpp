/*
 * Reads and writes WAV audio in blocks through the framework's format classes. WavReader::open
 * refuses unusable files with a message and settles the readable length before a reader exists;
 * read then relies on that length to know where silence begins. WavWriter::create puts the
 * caller's stream behind a borrowed wrapper, and write counts clipped samples before passing a
 * block on. The framework's writer completes the header when it is destroyed, by finish or by the
 * destructor, so the caller's stream has to outlive it.
 */
#include "WavIO.h"

#include "RegularFile.h"

namespace
{
// Frames the file holds from the data chunk on. The memory-mapped reader limits its mapping to the file's size,
// which shows how far the data really reaches without trusting the header's length.
juce::int64 framesInFile (const juce::File& file)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format.createMemoryMappedReader (file));
    // Zero frames when the file cannot be mapped, which open then reports as no usable audio.
    if (mapped == nullptr || ! mapped->mapEntireFile())
        return 0;
    // The mapping starts at frame 0, so its end is the frame count: a header claiming 48000 frames
    // over data for 20000 gives 20000.
    return mapped->getMappedSection().getEnd();
}

// Lets the framework's writer, which owns its stream, write to a stream that stays the caller's.
class BorrowedStream final : public juce::OutputStream
{
public:
    explicit BorrowedStream (juce::OutputStream& target) : stream (target) {}
    void flush() override { stream.flush(); }
    bool setPosition (juce::int64 position) override { return stream.setPosition (position); }
    juce::int64 getPosition() override { return stream.getPosition(); }
    bool write (const void* data, size_t numBytes) override { return stream.write (data, numBytes); }

private:
    juce::OutputStream& stream;
};
} // namespace

std::unique_ptr<WavReader> WavReader::open (const juce::File& file, juce::String& error)
{
    const auto path = file.getFullPathName();
    // A missing file passes this test, so that the failed opening below can report the system's
    // own reason.
    if (file.exists() && ! isRegularFile (file))
    {
        error = path + " is not a regular file";
        return nullptr;
    }
    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (stream->failedToOpen())
    {
        error = "cannot open " + path + ": " + stream->getStatus().getErrorMessage();
        return nullptr;
    }

    juce::WavAudioFormat format;
    // The format takes over the released stream, and true has it delete the stream when no reader
    // can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));
    if (reader == nullptr)
    {
        error = path + " is not a readable WAV file";
        return nullptr;
    }

    const auto length = std::min (reader->lengthInSamples, framesInFile (file));
    // Written as a negated comparison so that a sample rate that is not a number is refused as
    // well.
    if (reader->numChannels < 1 || length <= 0 || ! (reader->sampleRate > 0.0))
    {
        error = path + " holds no usable audio";
        return nullptr;
    }
    return std::unique_ptr<WavReader> (new WavReader (std::move (reader), length));
}

WavReader::WavReader (std::unique_ptr<juce::AudioFormatReader> source, juce::int64 frames)
    : reader (std::move (source)), length (frames)
{
}

void WavReader::read (juce::AudioBuffer<float>& destination, juce::int64 start, int numSamples)
{
    jassert (destination.getNumChannels() >= 2);
    // With a length of 1000, a request for 512 frames from 900 has 100 available and 412 silent; a
    // start at or past the end has none. Limiting in 64 bits keeps the cast to int in range.
    const int available = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples, length - std::max ((juce::int64) 0, start));
    // Refers to the destination's own memory, so the samples land there directly and channels
    // beyond the second stay as they were. The destination needs room for numSamples frames.
    juce::AudioBuffer<float> firstTwo (destination.getArrayOfWritePointers(), 2, numSamples);
    if (available > 0)
        reader->read (&firstTwo, 0, available, start, true, true);
    firstTwo.clear (available, numSamples - available);
}

std::unique_ptr<WavWriter> WavWriter::create (juce::OutputStream& stream, double sampleRate, int numChannels,
                                              int bitsPerSample, juce::String& error)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        new BorrowedStream (stream), sampleRate, (unsigned int) numChannels, bitsPerSample, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write a " + juce::String (bitsPerSample) + "-bit WAV file at " + juce::String (sampleRate) + " Hz";
        return nullptr;
    }
    // Below 32 bits the samples are integers that can clip; at 32 they are floats and nothing is
    // counted.
    return std::unique_ptr<WavWriter> (new WavWriter (std::move (writer), bitsPerSample < 32));
}

WavWriter::WavWriter (std::unique_ptr<juce::AudioFormatWriter> formatWriter, bool integerSamples)
    : writer (std::move (formatWriter)), countClips (integerSamples)
{
}

WavWriter::~WavWriter() = default;

bool WavWriter::write (const juce::AudioBuffer<float>& block, int numSamples)
{
    if (writer == nullptr)
        return false;
    // Counts samples, not frames: a frame over full scale in both channels adds two, and a value
    // of exactly 1.0 adds none.
    if (countClips)
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
        {
            const auto* samples = block.getReadPointer (ch);
            for (int i = 0; i < numSamples; ++i)
                clippedSamples += std::abs (samples[i]) > 1.0f ? 1 : 0;
        }
    return writer->writeFromAudioSampleBuffer (block, 0, numSamples);
}

// Later calls to write find no writer and return false; the clip count stays readable.
void WavWriter::finish() { writer.reset(); }
