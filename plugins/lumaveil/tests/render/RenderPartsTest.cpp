#include "ParameterGuide.h"
#include "RenderOptions.h"
#include "RenderProgress.h"
#include "TailRule.h"

#include "LumaveilProcessor.h"

#include <gtest/gtest.h>

#include <sstream>

// One file alone is always the input, so no existing file becomes the output by surprise.
TEST (RenderOptions, NamesTheOutputOnlyExplicitlyOrSecond)
{
    struct Case
    {
        juce::StringArray args;
        const char* input;
        const char* output;
        const char* error;
    };
    const Case cases[] = {
        { { "-o", "out.wav" }, "", "out.wav", "" },
        { { "--output", "out.wav", "in.wav" }, "in.wav", "out.wav", "" },
        { { "in.wav", "-o", "out.wav" }, "in.wav", "out.wav", "" },
        { { "in.wav", "out.wav" }, "in.wav", "out.wav", "" },
        { { "song.wav" }, "", "", "\"song.wav\" is read as the input; name the output with -o FILE" },
        { {}, "", "", "no output file given" },
        { { "a.wav", "b.wav", "c.wav" }, "", "", "too many files" },
        { { "-o", "out.wav", "a.wav", "b.wav" }, "", "", "with -o give at most one input file" },
        { { "-o", "one.wav", "-o", "two.wav" }, "", "", "more than one output file given" },
        { { "-o" }, "", "", "-o needs a value" },
        { { "--list-params" }, "", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        juce::String error;
        const auto options = parseRenderOptions (c.args, error);
        EXPECT_EQ (options.has_value(), juce::String (c.error).isEmpty());
        EXPECT_TRUE (error.contains (c.error)) << error;
        if (options)
        {
            EXPECT_EQ (options->inputPath, c.input);
            EXPECT_EQ (options->outputPath, c.output);
        }
    }
}

TEST (RenderOptions, TakesTheSampleFormatAndRate)
{
    juce::String error;
    EXPECT_EQ (parseRenderOptions ({ "-o", "x.wav" }, error)->bitsPerSample, 32);
    EXPECT_EQ (parseRenderOptions ({ "-o", "x.wav", "--bits", "16" }, error)->bitsPerSample, 16);
    EXPECT_EQ (parseRenderOptions ({ "-o", "x.wav", "--bits", "24" }, error)->bitsPerSample, 24);
    for (const char* bad : { "8", "20", "float", "" })
        EXPECT_FALSE (parseRenderOptions ({ "-o", "x.wav", "--bits", bad }, error)) << bad;
    EXPECT_FALSE (parseRenderOptions ({ "-o", "x.wav", "--rate", "1" }, error));
    EXPECT_EQ (error, "--rate takes a number from 8000 to 384000");
}

namespace
{
// Feeds the rule blocks of a signal until it completes; returns the samples kept after the input.
juce::int64 tailOf (TailRule& rule, juce::int64 inputLength, const std::function<float (juce::int64)>& signal,
                    int blockSize = 512)
{
    juce::AudioBuffer<float> block (2, blockSize);
    juce::int64 kept = 0;
    for (juce::int64 start = 0; ! rule.isComplete() && start < 100'000'000; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
            for (int ch = 0; ch < 2; ++ch)
                block.setSample (ch, i, signal (start + i));
        kept += rule.samplesToKeep (block, start, blockSize);
    }
    return kept - inputLength;
}
} // namespace

TEST (TailRule, EndsHalfASecondIntoQuietCappedByTheLongestTail)
{
    constexpr double rate = 1000.0;
    const float justLoud = juce::Decibels::decibelsToGain (-89.5f), justQuiet = juce::Decibels::decibelsToGain (-90.5f);

    // Rings for 2 s after an input of 1.1 s, then falls quiet: 0.5 s of quiet end the tail.
    TailRule ringing (rate, 1100, std::nullopt, 60.0);
    EXPECT_EQ (tailOf (ringing, 1100, [&] (juce::int64 i) { return i < 3100 ? justLoud : justQuiet; }), 2000 + 500);
    EXPECT_TRUE (ringing.describe().contains ("until the output had stayed below -90 dBFS for 0.5 s"));

    // Never falls quiet: the plug-in's tail length ends it.
    TailRule endless (rate, 1100, std::nullopt, 60.0);
    EXPECT_EQ (tailOf (endless, 1100, [&] (juce::int64 i) { return (i % 400) == 0 ? justLoud : justQuiet; }), 60000);
    EXPECT_TRUE (endless.describe().contains ("still above -90 dBFS"));

    // Quiet already during the input: the tail still lasts half a second.
    TailRule silent (rate, 1100, std::nullopt, 60.0);
    EXPECT_EQ (tailOf (silent, 1100, [] (juce::int64) { return 0.0f; }), 500);
}

TEST (TailRule, AFixedTailIsExact)
{
    constexpr double rate = 1000.0;
    TailRule fixed (rate, 1100, 2.5, 60.0);
    EXPECT_EQ (tailOf (fixed, 1100, [] (juce::int64) { return 0.0f; }), 2500);
    EXPECT_EQ (fixed.describe(), "2.50 s of tail (as --tail gave)");

    // No tail, with the input ending inside a block and on a block's edge.
    for (const juce::int64 inputLength : { 1100, 1024 })
    {
        TailRule none (rate, inputLength, 0.0, 60.0);
        EXPECT_EQ (tailOf (none, inputLength, [] (juce::int64) { return 0.5f; }), 0) << inputLength;
    }
}

// The share shown once rested at 70 %: 448 s at 48 kHz times 100 overflowed 32 bits.
TEST (RenderProgress, ReachesTheEndOfALongInput)
{
    std::ostringstream shown;
    const juce::int64 length = 600 * 48000;
    RenderProgress progress (length, 48000.0, &shown);
    for (juce::int64 done = 512; done < length + 512; done += 512)
        progress.update (done);
    EXPECT_EQ (shown.str(), "  10 %\r  20 %\r  30 %\r  40 %\r  50 %\r  60 %\r  70 %\r  80 %\r  90 %\r  100 %\r");
}

// Every parameter has a unit and meaning; the gains read as knob positions on their dB law, not as dB.
TEST (ParameterGuide, ExplainsEveryParameter)
{
    LumaveilProcessor processor;
    for (auto* p : processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            EXPECT_NE (findParameterGuide (ranged->getParameterID()), nullptr) << ranged->getParameterID();
        }
    }

    std::ostringstream listing;
    listParameters (processor, listing);
    const auto text = juce::String (listing.str());
    EXPECT_TRUE (text.contains ("\tinput_gain\tInput\tknob 0..1\t0..1\t0.909 (0.0 dB)\tyes\tknob position on the -60..+6 dB law"))
        << text;
    EXPECT_TRUE (text.contains ("\texpanse\tExpanse\ts\t0..40\t3.99\tyes\treverb decay time")) << text;
    EXPECT_TRUE (text.contains ("\tchar_order\tCharacter Order\tchoice\tDrive Somnar Derez|")) << text;
}
