/*
 * Checks the sample format and the length of the files the tool writes. Each test puts a sine in
 * the fixture's folder, runs the tool on it, then compares the printed summary with the WAV file
 * read back. In the first test the float render has to come first, because the overshoots counted
 * in its samples are the clip count expected of the integer renders.
 */
#include "RenderToolFixture.h"

using namespace render_test;

namespace
{
// Counts every channel's samples separately and strictly above the level, so a sample at exactly
// 1.0 is no overshoot.
int samplesAbove (const juce::AudioBuffer<float>& buffer, float level)
{
    int count = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            count += std::abs (buffer.getSample (ch, i)) > level ? 1 : 0;
    return count;
}
} // namespace

// A loud input overshoots full scale at the output: a float file keeps the overshoot, an integer file clips it and
// the summary counts the clipped samples.
TEST_F (RenderToolTest, WritesFloatByDefaultAndCountsWhatIntegersClip)
{
    writeSine (file ("loud.wav"), 48000.0, 2, 0.5, juce::Decibels::decibelsToGain (-0.1f), 32, 100.0);
    // The list ends in -o so that the output name render() appends next becomes its value; further
    // options follow after that.
    const std::vector<std::string> args { "loud.wav", "--tail", "0.2", "--set", "output_gain=1", "-o" };

    auto render = [&] (const char* output, std::vector<std::string> extra)
    {
        auto all = args;
        all.push_back (output);
        all.insert (all.end(), extra.begin(), extra.end());
        return run (all);
    };
    const auto floatRun = render ("float.wav", {});
    ASSERT_EQ (floatRun.exitCode, 0) << floatRun.err;
    const auto floats = readWav (file ("float.wav"));
    EXPECT_TRUE (floats.floatingPoint);
    EXPECT_EQ (floats.bitsPerSample, 32u);
    const int overshoots = samplesAbove (floats.samples, 1.0f);
    // With no overshoot the integer runs below would have no clipping to count, and the test would
    // prove nothing.
    ASSERT_GT (overshoots, 0);
    EXPECT_NE (floatRun.out.find ("(32-bit float, 48000 Hz)"), std::string::npos) << floatRun.out;
    EXPECT_EQ (floatRun.out.find ("clipped"), std::string::npos) << floatRun.out;

    for (const auto bits : { 16, 24 })
    {
        SCOPED_TRACE (bits);
        const auto name = std::to_string (bits) + ".wav";
        const auto integerRun = render (name.c_str(), { "--bits", std::to_string (bits) });
        ASSERT_EQ (integerRun.exitCode, 0) << integerRun.err;
        const auto integers = readWav (file (name));
        EXPECT_FALSE (integers.floatingPoint);
        EXPECT_EQ (integers.bitsPerSample, (unsigned int) bits);
        EXPECT_LE (integers.samples.getMagnitude (0, integers.samples.getNumSamples()), 1.0f);
        EXPECT_NE (integerRun.out.find (std::to_string (bits) + "-bit integer"), std::string::npos) << integerRun.out;
        // The leading comma and space keep a count of 12 from matching the end of 112.
        EXPECT_NE (integerRun.out.find (", " + std::to_string (overshoots) + " samples clipped at 0 dBFS"), std::string::npos)
            << integerRun.out;
    }
}

// By default the render goes on until the output has rung out: its last half second is below -90 dBFS and the
// moment before it is not. --tail fixes the length instead.
TEST_F (RenderToolTest, RendersTheTailUntilTheOutputHasRungOut)
{
    writeSine (file ("in.wav"), 48000.0, 2, 0.25);
    const int inputLength = 12000, halfSecond = 24000;
    const float quiet = juce::Decibels::decibelsToGain (-90.0f);

    const auto ringing = run ({ "in.wav", "rung-out.wav", "--set", "expanse=1.5" });
    ASSERT_EQ (ringing.exitCode, 0) << ringing.err;
    EXPECT_NE (ringing.out.find ("s of tail (until the output had stayed below -90 dBFS for 0.5 s)"), std::string::npos)
        << ringing.out;
    const auto rungOut = readWav (file ("rung-out.wav")).samples;
    const int length = rungOut.getNumSamples();
    // More than 60000 samples means a tail of over 1 s, so the output really rang on after the
    // input.
    ASSERT_GT (length, inputLength + 2 * halfSecond);
    EXPECT_LT (rungOut.getMagnitude (length - halfSecond, halfSecond), quiet);
    // The one sample before the last 24000 must still be loud on some channel, which pins the end
    // exactly: one more quiet sample in the file would fail here.
    EXPECT_GE (rungOut.getMagnitude (length - halfSecond - 1, 1), quiet);

    const auto fixed = run ({ "in.wav", "fixed.wav", "--tail", "1.5" });
    ASSERT_EQ (fixed.exitCode, 0) << fixed.err;
    EXPECT_NE (fixed.out.find ("1.50 s of tail (as --tail gave)"), std::string::npos) << fixed.out;
    // 1.5 s at 48000 Hz is 72000 samples, 84000 with the input.
    EXPECT_EQ (readWav (file ("fixed.wav")).samples.getNumSamples(), inputLength + 72000);
}
