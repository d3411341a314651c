/*
 * Checks what the engine promises around its sound processing: which buffers it accepts, its
 * latency, its gains and dry path, and how it copes with bad input. A fixture holds one engine,
 * and tests that need a fresh one for each case build their own. Parameters are written straight
 * into the engine's params and take effect through process, so tests that measure a settled level
 * first run silent blocks or look only at a late block.
 */
#include "EngineFixture.h"

#include "dsp/engine/GainLaw.h"

#include <gtest/gtest.h>

using namespace testing_support;

class EngineFrame : public ::testing::Test
{
protected:
    void prepare (double rate = 48000.0, int block = 512)
    {
        engine.prepare (rate, block);
    }

    // Runs enough blocks for every 20 ms ramp to settle.
    void settle (int blockSize = 512, int blocks = 8)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            engine.process (buffer);
        }
    }

    LumaveilEngine engine;
};

TEST_F (EngineFrame, BuffersItDoesNotTakeComeBackUnchanged)
{
    juce::AudioBuffer<float> stereo (2, 64);
    stereo.clear();
    stereo.setSample (0, 3, 0.5f);
    // An engine that has not been prepared must pass audio through rather than mute it.
    engine.process (stereo); // before prepare
    EXPECT_EQ (stereo.getSample (0, 3), 0.5f);

    prepare (48000.0, 256);
    // One channel is too few, 257 samples is one more than the prepared 256, and the empty buffer
    // only has to get through without failing.
    juce::AudioBuffer<float> mono (1, 64), tooLong (2, 257), empty (2, 0);
    mono.clear();
    mono.setSample (0, 3, 0.5f);
    tooLong.clear();
    tooLong.setSample (1, 200, 0.25f);
    engine.process (mono);
    engine.process (tooLong);
    engine.process (empty);
    EXPECT_EQ (mono.getSample (0, 3), 0.5f);
    EXPECT_EQ (tooLong.getSample (1, 200), 0.25f);
}

TEST_F (EngineFrame, OnlyChannelsZeroAndOneAreProcessed)
{
    prepare();
    juce::AudioBuffer<float> buffer (4, 128);
    buffer.clear();
    for (int ch = 0; ch < 4; ++ch)
        buffer.setSample (ch, 10, 0.5f);
    // Set before the engine's first block, so the gain starts at 0 instead of ramping down to it.
    engine.params.outputGain = 0.0f;
    settle (128, 4);
    buffer.clear();
    for (int ch = 0; ch < 4; ++ch)
        buffer.setSample (ch, 10, 0.5f);
    engine.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 10), 0.0f);
    EXPECT_EQ (buffer.getSample (1, 10), 0.0f);
    // A gain of 0 would show on any channel the engine touched, so 0.5 here proves that the extra
    // channels were left alone.
    EXPECT_EQ (buffer.getSample (2, 10), 0.5f);
    EXPECT_EQ (buffer.getSample (3, 10), 0.5f);
}

TEST_F (EngineFrame, InvalidPrepareLeavesTheEngineUnprepared)
{
    engine.prepare (0.0, 512);
    engine.prepare (-48000.0, 512);
    engine.prepare (48000.0, 0);
    // NaN needs its own case: it is neither above nor below zero, so a plain check for rate <= 0
    // would let it in.
    engine.prepare (std::numeric_limits<double>::quiet_NaN(), 512);
    EXPECT_EQ (engine.getLatencySamples(), 0);

    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    buffer.setSample (0, 0, 0.75f);
    engine.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 0.75f);
}

TEST_F (EngineFrame, LatencyIsTheDuckerLookahead)
{
    EXPECT_EQ (engine.getLatencySamples(), 0);
    struct Case { double rate; int latency; };
    // The lookahead is 5 ms in whole samples: 48000 * 0.005 = 240, while 44100 * 0.005 = 220.5
    // becomes 221.
    for (const auto& c : { Case { 44100.0, 221 }, Case { 48000.0, 240 }, Case { 88200.0, 441 }, Case { 96000.0, 480 } })
    {
        engine.prepare (c.rate, 512);
        EXPECT_EQ (engine.getLatencySamples(), c.latency) << c.rate;
    }
}

TEST_F (EngineFrame, MixZeroGivesTheDryOneLatencyLateTimesBothGains)
{
    engine.params.mix = 0.0f;
    engine.params.inputGain = 0.909f;
    engine.params.outputGain = 1.0f;
    prepare();
    settle();

    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < 512; ++i)
    {
        // The channels carry different signals, so swapped or mixed channels would also fail.
        buffer.setSample (0, i, 0.2f * std::sin (0.05f * (float) i));
        buffer.setSample (1, i, -0.1f);
    }
    // Processing happens in place, so the input is copied to be compared afterwards.
    const juce::AudioBuffer<float> input (buffer);
    engine.process (buffer);

    const double gain = gainLaw (0.909f) * gainLaw (1.0f);
    const int latency = engine.getLatencySamples();
    // Output before this index belongs to the silent blocks of settle. The step of 37 samples
    // spreads the checks over the rest of the block.
    for (int i = latency; i < 512; i += 37)
    {
        EXPECT_NEAR (buffer.getSample (0, i), input.getSample (0, i - latency) * gain, 1e-6);
        EXPECT_NEAR (buffer.getSample (1, i), input.getSample (1, i - latency) * gain, 1e-6);
    }
}

TEST_F (EngineFrame, GainKnobsAtTheBottomSilenceTheOutput)
{
    for (const bool input : { true, false })
    {
        LumaveilEngine e;
        (input ? e.params.inputGain : e.params.outputGain) = 0.0005f;
        e.params.mix = input ? 0.0f : 0.5f; // a tail may ring out of the tank after the input is cut
        e.prepare (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        std::minstd_rand random (3);
        for (int b = 0; b < 4; ++b)
        {
            fillNoise (buffer, random);
            e.process (buffer);
        }
        // Only the fourth block is measured, and it must be exactly zero, not merely quiet.
        EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f) << (input ? "input" : "output");
    }
}

TEST_F (EngineFrame, NonFiniteInputIsSilenceAndTheOutputRecoversAtOnce)
{
    setEverythingOn (engine.params);
    engine.params.mix = 0.3f;
    prepare();
    juce::AudioBuffer<float> buffer (2, 512);
    std::minstd_rand random (11);

    for (int b = 0; b < 20; ++b)
    {
        fillNoise (buffer, random);
        // The bad values arrive after five normal blocks, when filters and delays already hold
        // signal that a NaN could spoil for good.
        if (b == 5)
        {
            buffer.setSample (0, 17, std::numeric_limits<float>::quiet_NaN());
            buffer.setSample (1, 300, std::numeric_limits<float>::infinity());
            buffer.setSample (0, 301, -std::numeric_limits<float>::infinity());
        }
        engine.process (buffer);
        ASSERT_TRUE (allFinite (buffer)) << "block " << b;
        // Finite output alone would also be met by an engine that had gone silent, so later blocks
        // must still carry signal.
        if (b > 5)
        {
            EXPECT_GT (buffer.getMagnitude (0, 512), 0.0f);
        }
    }
}

TEST_F (EngineFrame, EverySampleRateAndRandomBlockSizesGiveFiniteBoundedOutput)
{
    std::minstd_rand random (5);
    for (const double rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        LumaveilEngine e;
        setEverythingOn (e.params);
        e.prepare (rate, 1024);
        // Sizes run from a single sample up to the prepared maximum, so internal block boundaries
        // fall at arbitrary places.
        std::uniform_int_distribution<int> blockSize (1, 1024);
        int rendered = 0;
        // Each rate renders at least two seconds of audio, which gives feedback time to build up
        // if it is going to exceed the bound.
        while (rendered < (int) rate * 2)
        {
            juce::AudioBuffer<float> buffer (2, blockSize (random));
            fillNoise (buffer, random, 0.5f);
            e.process (buffer);
            ASSERT_TRUE (allFinite (buffer)) << rate;
            ASSERT_LT (buffer.getMagnitude (0, buffer.getNumSamples()), 4.0f) << rate;
            rendered += buffer.getNumSamples();
        }
    }
}
