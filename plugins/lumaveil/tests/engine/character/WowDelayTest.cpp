#include "dsp/character/WowDelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double fs = 48000.0;

struct WowFixture : ::testing::Test
{
    WowDelay wow;
    std::vector<double> left, right;

    void SetUp() override { wow.prepare (fs); }

    // Runs n samples of a rising ramp (left and right equal), continuing from where the last call stopped.
    void runRamp (int n)
    {
        left.resize ((size_t) n);
        for (auto& x : left)
            x = ++rampValue;
        right = left;
        wow.process (left.data(), right.data(), n);
    }

    double rampValue = 0.0;
};
} // namespace

TEST (WowDelay, RingHoldsATenthOfASecondPlusFourSamples)
{
    struct Case { double sampleRate; int ringSize; };
    for (const auto& c : { Case { 44100.0, 4414 }, Case { 48000.0, 4804 }, Case { 0.0, 4414 }, Case { -1.0, 4414 } })
    {
        WowDelay wow;
        wow.prepare (c.sampleRate);
        EXPECT_EQ (wow.getRingSize(), c.ringSize) << c.sampleRate;
    }
}

TEST_F (WowFixture, BelowTheDepthThresholdItOnlyRecords)
{
    wow.setSettings (9e-7, 4.0, 4.0);
    runRamp (1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (left[(size_t) i], i + 1.0);

    // The wow then reads the recorded ramp, from an LFO that stood still at its start phases. On a
    // ramp the parabolic read is exact, so the output is the time minus the delay (to the LFO's
    // approximate sines: 1e-9 of 96 samples per unit).
    wow.setSettings (1.0, 0.1, 0.0);
    runRamp (1);
    const double lfo = 0.3 * std::sin (1.7) + 0.15 * std::sin (3.2);
    EXPECT_NEAR (left[0], 1001.0 - (1.0 + 0.002 * fs * lfo), 1e-7);
}

TEST_F (WowFixture, DelayStaysInsideItsClampAndNeverReadsUnwrittenSamples)
{
    // Full depth and randomness with a fast LFO sweeps the delay well below one sample every cycle.
    // Below one sample the read must not reach past the newest sample into the ring's oldest one.
    wow.setSettings (1.0, 4.0, 4.0);
    double shortest = 1e9, longest = 0.0;
    for (int block = 0; block < 200; ++block)
    {
        runRamp (480);
        for (size_t i = 0; i < left.size(); ++i)
        {
            const double now = rampValue - (double) (left.size() - 1 - i);
            for (double out : { left[i], right[i] })
            {
                shortest = std::min (shortest, now - out);
                longest = std::max (longest, now - out);
            }
        }
    }
    EXPECT_GE (shortest, 0.375 - 1e-9); // the read at the 0.5 sample clamp
    EXPECT_LT (shortest, 1.0);
    EXPECT_GT (longest, 50.0);
    EXPECT_LE (longest, wow.getRingSize() - 4.0);
}

TEST_F (WowFixture, RandomnessAloneSetsTheChannelsApart)
{
    struct Case { double randomness; bool channelsEqual; };
    for (const auto& c : { Case { 0.0, true }, Case { 1.0, false } })
    {
        wow.reset();
        wow.setSettings (0.085184, 0.1, c.randomness);
        runRamp (4800);
        EXPECT_EQ (left == right, c.channelsEqual) << c.randomness;
    }
}

TEST_F (WowFixture, ResetRestartsTheLfoTheWalksAndTheRings)
{
    wow.setSettings (0.5, 2.0, 2.0);
    runRamp (3000);
    const auto first = left;

    runRamp (3000);
    wow.reset();
    rampValue = 0.0;
    runRamp (3000);
    EXPECT_EQ (left, first);
}
