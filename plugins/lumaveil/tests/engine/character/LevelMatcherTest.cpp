/*
 * Tests LevelMatcher with constant levels, where output divided by input reads the gain directly,
 * and then around a real SomnarStage whose amount sweeps from 0 to 1. Every block follows the same
 * order: measure the input, run or imitate the circuit, then match the output in place. The
 * constant-level tests cover the settled gain, its limits and the two kinds of reset.
 */
#include "SomnarTestSignal.h"
#include "dsp/character/LevelMatcher.h"
#include "dsp/character/SomnarStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace somnar_test;

TEST (LevelMatcher, SettlesOnTheLevelRatioWithinItsLimits)
{
    struct Case { double inputLevel, circuitLevel, gain; };
    // Expected gain is inputLevel / circuitLevel held between 0.125 and 8: 0.1 / 2.0 = 0.05
    // becomes 0.125, and 0.1 / 0.002 = 50 becomes 8.
    const Case cases[] = {
        { 0.1, 0.2, 0.5 }, { 0.1, 0.05, 2.0 }, { 0.1, 2.0, 0.125 }, { 0.1, 0.002, 8.0 },
        { 0.0, 0.1, 1.0 }, // nothing to measure: back to unity
    };
    for (const auto& c : cases)
    {
        LevelMatcher matcher;
        matcher.prepare (fs);
        auto runFor = [&] (double inputLevel, double circuitLevel, int blocks)
        {
            Stereo in (blockSize, inputLevel), out (blockSize, circuitLevel);
            for (int b = 0; b < blocks; ++b)
            {
                // matchOutput scales in place, so the block is refilled each time; otherwise the
                // next pass would measure an already corrected level.
                out = Stereo (blockSize, circuitLevel);
                matcher.measureInput (in.left.data(), in.right.data(), blockSize);
                matcher.matchOutput (out.left.data(), out.right.data(), blockSize);
            }
            return out.left.back() / circuitLevel;
        };

        // Start every case from a correction away from its goal; the 200 ms release sets the pace.
        runFor (0.1, 0.2, 100);
        // 300 blocks of 512 samples last 3.2 s, or 16 release times. The silent case needs that
        // long: falling from 0.1 to 1e-5 alone takes about 9.2 release times.
        EXPECT_NEAR (runFor (c.inputLevel, c.circuitLevel, 300), c.gain, 1e-3 * c.gain) << c.circuitLevel;
    }
}

TEST (LevelMatcher, ResetIsUnityAtOnceWhileAnEnvelopeResetKeepsTheGain)
{
    LevelMatcher matcher;
    matcher.prepare (fs);
    // Reads the gain at the first sample of the block, before a ramp has had time to move it
    // noticeably.
    auto firstGain = [&] (double inputLevel, double circuitLevel)
    {
        Stereo in (blockSize, inputLevel), out (blockSize, circuitLevel);
        matcher.measureInput (in.left.data(), in.right.data(), blockSize);
        matcher.matchOutput (out.left.data(), out.right.data(), blockSize);
        return out.left[0] / circuitLevel;
    };

    // 24 blocks last 256 ms, enough for the gain to reach 0.1 / 0.2 = 0.5.
    for (int b = 0; b < 24; ++b)
        firstGain (0.1, 0.2);
    matcher.resetEnvelopes();
    // Equal levels now ask for unity, yet the first sample must still carry the old 0.5.
    EXPECT_NEAR (firstGain (0.1, 0.1), 0.5, 1e-3);

    for (int b = 0; b < 24; ++b)
        firstGain (0.1, 0.2);
    matcher.reset();
    // After a full reset both the current gain and the new goal are 1, so the comparison can be
    // exact.
    EXPECT_EQ (firstGain (0.1, 0.1), 1.0);
}

TEST (LevelMatcher, HoldsTheSteadyLevelWhileSomnarSweepsUp)
{
    // The circuit alone ends up far louder; matched, a steady tone stays near its level. Levels are
    // taken over windows of about 170 ms, since the damage unit's wandering bias rides the level too.
    SomnarStage matched, unmatched;
    LevelMatcher matcher;
    matched.prepare (fs, blockSize);
    unmatched.prepare (fs, blockSize);
    matcher.prepare (fs);

    constexpr int blocks = 192, window = 16;
    // Mean square of a sine of amplitude 0.25, the 0 dB point for both measurements.
    const double inputPower = 0.25 * 0.25 / 2.0;
    double matchedPower = 0.0, unmatchedPower = 0.0, worstMatchedDb = 0.0, unmatchedDb = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        // The sweep reaches 1 at block 144 of 192 and holds there. Each block's end equals the
        // next one's start, so the amount has no steps.
        const double start = std::min (1.0, b / (blocks * 0.75)), end = std::min (1.0, (b + 1) / (blocks * 0.75));
        // 375 Hz has a period of 128 samples, so each block holds four and its power does not
        // depend on phase.
        Stereo s = sine (blockSize, 0.25, 375.0, b * blockSize); // whole periods in every block
        Stereo raw = s;

        matched.setBlockSettings (start, end, 1.0, 1.0, 1.0, 1.0);
        // Has to come before process, which overwrites the input with the circuit's output.
        matcher.measureInput (s.left.data(), s.right.data(), blockSize);
        matched.process (s.left.data(), s.right.data(), blockSize);
        matcher.matchOutput (s.left.data(), s.right.data(), blockSize);

        unmatched.setBlockSettings (start, end, 1.0, 1.0, 1.0, 1.0);
        unmatched.process (raw.left.data(), raw.right.data(), blockSize);

        matchedPower += power (s.left) / window;
        unmatchedPower += power (raw.left) / window;
        if ((b + 1) % window == 0)
        {
            // The matched figure keeps the worst of all 12 windows, while unmatchedDb is
            // overwritten and ends as the last window, at full amount.
            worstMatchedDb = std::max (worstMatchedDb, std::abs (10.0 * std::log10 (matchedPower / inputPower)));
            unmatchedDb = 10.0 * std::log10 (unmatchedPower / inputPower);
            matchedPower = unmatchedPower = 0.0;
        }
    }
    EXPECT_LT (worstMatchedDb, 3.0);
    EXPECT_GT (unmatchedDb, 8.0);
}
