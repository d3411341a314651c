#include "dsp/character/LevelMatcher.h"
#include "dsp/character/SomnarCurves.h"
#include "dsp/character/SomnarStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr int blockSize = 512;

struct Stereo
{
    std::vector<double> left, right;

    explicit Stereo (int length, double value = 0.0) : left ((size_t) length, value), right ((size_t) length, value) {}
};

Stereo sine (int length, double amplitude, double frequency, int offset = 0)
{
    Stereo s (length);
    for (int i = 0; i < length; ++i)
        s.left[(size_t) i] = s.right[(size_t) i] =
            amplitude * std::sin (2.0 * std::numbers::pi * frequency * (i + offset) / fs);
    return s;
}

double power (const std::vector<double>& x)
{
    double sum = 0.0;
    for (double v : x)
        sum += v * v;
    return sum / (double) x.size();
}

struct SomnarFixture : ::testing::Test
{
    SomnarStage stage;

    void SetUp() override { stage.prepare (fs, blockSize); }

    // Runs one block with the amount ramping from start to end and fixed hiss and saturation.
    Stereo run (Stereo s, double start, double end, double hiss, double saturation)
    {
        stage.setBlockSettings (start, end, hiss, hiss, saturation, saturation);
        stage.process (s.left.data(), s.right.data(), (int) s.left.size());
        return s;
    }
};
} // namespace

TEST (SomnarCurves, FollowTheirBreakpointsAndClampOnlyTheWowInput)
{
    struct Case { double x, tone, wow; };
    const Case cases[] = {
        { -0.5, 0.0, 0.0 }, { 0.0, 0.0, 0.0 }, { 1.0 / 240.0, 1.0 / 240.0, 0.01 }, { 0.1, 0.1, 0.24 },
        { 0.225, 0.225, 0.32 }, { 0.35, 0.35, 0.40 }, { 0.5, 0.45, 0.40 }, { 0.725, 0.45, 0.42 },
        { 1.0, 0.45, 0.44 }, { 1.5, 0.45, 0.44 },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (macroCurve (c.x, 0.1, 0.35, 0.45, 0.45, 0.45, 0.45), c.tone, 1e-12) << c.x;
        EXPECT_NEAR (wowDepthCurve (c.x), c.wow, 1e-12) << c.x;
    }
    // The upper segment is not clamped: only the wow curve limits its input.
    EXPECT_NEAR (macroCurve (1.2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.03), 0.06, 1e-12);
}

TEST_F (SomnarFixture, IdleCircuitPassesAudioUntouchedAndFadesInFromTheDrySignal)
{
    const Stereo input = sine (blockSize, 0.5, 440.0);

    const Stereo idle = run (input, 0.0, 0.00009, 1.0, 1.0);
    EXPECT_EQ (idle.left, input.left);
    EXPECT_EQ (idle.right, input.right);

    // Coming in from 0 the first sample is still the dry one; the circuit is then audible.
    const Stereo fading = run (input, 0.0, 0.005, 1.0, 1.0);
    EXPECT_EQ (fading.left[0], input.left[0]);
    EXPECT_NE (fading.left.back(), input.left.back());
}

TEST_F (SomnarFixture, HissOnlyAboveTheSomnarAndHissThresholds)
{
    // Silent input and no saturation: anything non-zero is hiss.
    struct Case { double start, end, hiss; int firstNoisySample; };
    const Case cases[] = {
        { 0.8, 0.8, 1.0, -1 },    // the hiss base is still 0 at 0.8
        { 1.0, 1.0, 1.0, 0 },
        { 1.0, 1.0, 0.0009, -1 }, // hiss level below 1e-6
        { 1.0, 1.0, 0.002, 0 },
        { 0.7, 0.9, 1.0, 64 },    // sub-blocks at 0.7, 0.764, 0.828, 0.892: the last two hiss
    };
    for (const auto& c : cases)
    {
        stage.prepare (fs, blockSize);
        const Stereo out = run (Stereo (100), c.start, c.end, c.hiss, 0.0);
        for (const auto* channel : { &out.left, &out.right })
        {
            const auto noisy = std::find_if (channel->begin(), channel->end(), [] (double x) { return x != 0.0; });
            const int first = noisy == channel->end() ? -1 : (int) (noisy - channel->begin());
            EXPECT_EQ (first, c.firstNoisySample) << c.start << " -> " << c.end << ", hiss " << c.hiss;
        }
    }
}

TEST_F (SomnarFixture, NoiseIsRepeatableAcrossInstancesAndDiffersBetweenChannels)
{
    SomnarStage other;
    other.prepare (fs, blockSize);

    for (int block = 0; block < 8; ++block)
    {
        Stereo a = sine (blockSize, 0.3, 220.0, block * blockSize);
        Stereo b = a;
        stage.setBlockSettings (1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
        other.setBlockSettings (1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
        stage.process (a.left.data(), a.right.data(), blockSize);
        other.process (b.left.data(), b.right.data(), blockSize);

        ASSERT_EQ (a.left, b.left);
        ASSERT_EQ (a.right, b.right);
        EXPECT_NE (a.left, a.right); // same input, different hiss and damage seeds
    }
}

TEST_F (SomnarFixture, ResetRestartsTheTapeHissButNotTheDamageWalk)
{
    // Without saturation the damage unit's walk is inaudible, so a reset repeats the block exactly;
    // with it the walk runs on across the reset and the block comes out differently.
    struct Case { double saturation; bool repeats; };
    for (const auto c : { Case { 0.0, true }, Case { 1.0, false } })
    {
        stage.prepare (fs, blockSize);
        const Stereo input = sine (blockSize, 0.3, 220.0);
        const Stereo first = run (input, 1.0, 1.0, 1.0, c.saturation);
        stage.reset();
        const Stereo second = run (input, 1.0, 1.0, 1.0, c.saturation);
        EXPECT_EQ (first.left == second.left && first.right == second.right, c.repeats) << c.saturation;
    }
}

TEST (LevelMatcher, SettlesOnTheLevelRatioWithinItsLimits)
{
    struct Case { double inputLevel, circuitLevel, gain; };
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
                out = Stereo (blockSize, circuitLevel);
                matcher.measureInput (in.left.data(), in.right.data(), blockSize);
                matcher.matchOutput (out.left.data(), out.right.data(), blockSize);
            }
            return out.left.back() / circuitLevel;
        };

        // Start every case from a correction away from its goal; the 200 ms release sets the pace.
        runFor (0.1, 0.2, 100);
        EXPECT_NEAR (runFor (c.inputLevel, c.circuitLevel, 300), c.gain, 1e-3 * c.gain) << c.circuitLevel;
    }
}

TEST (LevelMatcher, ResetIsUnityAtOnceWhileAnEnvelopeResetKeepsTheGain)
{
    LevelMatcher matcher;
    matcher.prepare (fs);
    auto firstGain = [&] (double inputLevel, double circuitLevel)
    {
        Stereo in (blockSize, inputLevel), out (blockSize, circuitLevel);
        matcher.measureInput (in.left.data(), in.right.data(), blockSize);
        matcher.matchOutput (out.left.data(), out.right.data(), blockSize);
        return out.left[0] / circuitLevel;
    };

    for (int b = 0; b < 24; ++b)
        firstGain (0.1, 0.2);
    matcher.resetEnvelopes();
    EXPECT_NEAR (firstGain (0.1, 0.1), 0.5, 1e-3);

    for (int b = 0; b < 24; ++b)
        firstGain (0.1, 0.2);
    matcher.reset();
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
    const double inputPower = 0.25 * 0.25 / 2.0;
    double matchedPower = 0.0, unmatchedPower = 0.0, worstMatchedDb = 0.0, unmatchedDb = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        const double start = std::min (1.0, b / (blocks * 0.75)), end = std::min (1.0, (b + 1) / (blocks * 0.75));
        Stereo s = sine (blockSize, 0.25, 375.0, b * blockSize); // whole periods in every block
        Stereo raw = s;

        matched.setBlockSettings (start, end, 1.0, 1.0, 1.0, 1.0);
        matcher.measureInput (s.left.data(), s.right.data(), blockSize);
        matched.process (s.left.data(), s.right.data(), blockSize);
        matcher.matchOutput (s.left.data(), s.right.data(), blockSize);

        unmatched.setBlockSettings (start, end, 1.0, 1.0, 1.0, 1.0);
        unmatched.process (raw.left.data(), raw.right.data(), blockSize);

        matchedPower += power (s.left) / window;
        unmatchedPower += power (raw.left) / window;
        if ((b + 1) % window == 0)
        {
            worstMatchedDb = std::max (worstMatchedDb, std::abs (10.0 * std::log10 (matchedPower / inputPower)));
            unmatchedDb = 10.0 * std::log10 (unmatchedPower / inputPower);
            matchedPower = unmatchedPower = 0.0;
        }
    }
    EXPECT_LT (worstMatchedDb, 3.0);
    EXPECT_GT (unmatchedDb, 8.0);
}
