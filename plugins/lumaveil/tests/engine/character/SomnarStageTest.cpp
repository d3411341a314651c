#include "SomnarTestSignal.h"
#include "dsp/character/SomnarStage.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace somnar_test;

namespace
{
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
            const auto noisy = std::find_if (channel->begin(), channel->end(), [] (double x) { return ! juce::exactlyEqual (x, 0.0); });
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
