#include "RenderToolFixture.h"

#include <sys/stat.h>

using namespace render_test;

// Input files are not trusted: a header that claims more than the file holds, rates the tool cannot render and
// channels it cannot use are each reported in one line, and only the audio that is there is rendered.
TEST_F (RenderToolTest, RendersOnlyTheAudioAnInputHolds)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        std::vector<std::string> extraArgs;
        int exitCode;
        const char* message;
        int outputSamples; // with --tail 0; -1 when nothing is written
    };
    const Case cases[] = {
        { "a data chunk longer than the file", [] (const juce::File& f) { writePcmHeader (f, 48000, 2, 48000 * 4, 12000 * 4); },
          {}, 0, "in.wav is truncated: its header claims 1.00 s of audio, the file holds 0.25 s", 12000 },
        { "a header claiming 4 GB", [] (const juce::File& f) { writePcmHeader (f, 8000, 1, 0xfffffff0u, 800 * 2); },
          {}, 0, "is truncated", 800 },
        { "a sample rate of 1 Hz", [] (const juce::File& f) { writePcmHeader (f, 1, 2, 400, 400); },
          {}, 1, "in.wav is at 1 Hz; the tool renders at 8000 to 384000 Hz", -1 },
        { "a sample rate of 768 kHz", [] (const juce::File& f) { writePcmHeader (f, 768000, 2, 400, 400); },
          {}, 1, "is at 768000 Hz", -1 },
        { "six channels", [] (const juce::File& f) { writeSine (f, 44100.0, 6, 0.1); },
          {}, 0, "in.wav has 6 channels: rendering the first two, the others are dropped", 4410 },
        { "--rate with a file", [] (const juce::File& f) { writeSine (f, 44100.0, 2, 0.1); },
          { "--rate", "96000" }, 0, "--rate applies to the demo signal only: in.wav is rendered at its own 44100 Hz", 4410 },
        { "no audio at all", [] (const juce::File& f) { writePcmHeader (f, 48000, 2, 4000, 0); },
          {}, 1, "holds no usable audio", -1 },
        { "not a WAV file", [] (const juce::File& f) { f.replaceWithText ("just text"); },
          {}, 1, "is not a readable WAV file", -1 },
        { "no such file", [] (const juce::File&) {}, {}, 1, "in.wav: No such file or directory", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        file ("in.wav").deleteFile();
        file ("out.wav").deleteFile();
        c.make (file ("in.wav"));

        std::vector<std::string> args { "in.wav", "out.wav", "--tail", "0" };
        args.insert (args.end(), c.extraArgs.begin(), c.extraArgs.end());
        const auto run = this->run (args);
        EXPECT_EQ (run.exitCode, c.exitCode) << run.err;
        EXPECT_NE (run.err.find (c.message), std::string::npos) << run.err;
        if (c.outputSamples < 0)
            EXPECT_FALSE (file ("out.wav").exists());
        else
            EXPECT_EQ (readWav (file ("out.wav")).samples.getNumSamples(), c.outputSamples);
    }
}

// Input and output stream through in blocks: ten minutes of input cost no more memory than one second.
TEST_F (RenderToolTest, MemoryStaysBoundedForAnyLength)
{
    constexpr int rate = 8000;
    writePcmHeader (file ("short.wav"), rate, 1, rate * 2, rate * 2);
    writePcmHeader (file ("long.wav"), rate, 1, rate * 2 * 600, (juce::int64) rate * 2 * 600);

    const std::vector<std::string> common { "--bypass", "--tail", "0", "--bits", "16" };
    auto render = [&] (const char* input)
    {
        std::vector<std::string> args { input, "out.wav" };
        args.insert (args.end(), common.begin(), common.end());
        return run (args);
    };
    const auto shortRun = render ("short.wav");
    const auto longRun = render ("long.wav");
    ASSERT_EQ (longRun.exitCode, 0) << longRun.err;
    EXPECT_EQ (readWav (file ("out.wav")).samples.getNumSamples(), rate * 600);
    // Holding the whole input and output would take 57 MB more.
    EXPECT_LT (longRun.peakMemoryKb - shortRun.peakMemoryKb, 12 * 1024)
        << shortRun.peakMemoryKb << " kB for 1 s, " << longRun.peakMemoryKb << " kB for 600 s";
}
