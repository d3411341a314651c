/*
 * Tests a four-voice stereo chorus through its block interface, against fixed taps worked out by
 * hand and against a plain per-sample model. Signals are processed in place, so each test keeps a
 * copy of its input or builds the expected output separately. The unit carries delay lines and
 * voice phases from call to call, which is why each comparison starts from a newly prepared or
 * reset unit.
 */
#include "dsp/reverb/ModulationUnit.h"

#include "StereoTestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Feeds the signal through in consecutive blocks without resetting in between. The last block is
// cut to what remains: 6000 samples in blocks of 256 end with one of 112.
void processInBlocks (ModulationUnit& chorus, StereoTestSignal& s, int blockSize, float rateHz, float depth)
{
    const int total = (int) s.left.size();
    for (int start = 0; start < total; start += blockSize)
        chorus.process (s.left.data() + start, s.right.data() + start, std::min (blockSize, total - start), rateHz, depth);
}

// The chorus written out sample by sample with a sine evaluated for every voice and channel.
class ReferenceChorus
{
public:
    // Each ring holds 1024 samples, enough for the longest delay of 18 ms: 793.8 samples at 44.1
    // kHz, 864 at 48 kHz.
    explicit ReferenceChorus (double rate) : sampleRate (rate), left (1024), right (1024) {}

    void process (StereoTestSignal& s, float rateHz, float depth)
    {
        // Depth is clamped before use, so a depth of 4 must sound exactly like 1.
        const double d = std::clamp ((double) depth, 0.0, 1.0);
        // At 44.1 kHz and depth 1 the delays run from 485.1 to 793.8 samples, and the mix is 0.55
        // wet to 0.45 dry. Depth scales both the sweep and the wet share.
        const double base = 0.011 * sampleRate, sweep = 0.007 * sampleRate * d, wetShare = 0.55 * d;
        for (size_t i = 0; i < s.left.size(); ++i)
        {
            const double xL = s.left[i], xR = s.right[i];
            left[(size_t) write] = xL;
            right[(size_t) write] = xR;
            double sumL = 0.0, sumR = 0.0;
            for (size_t k = 0; k < 4; ++k)
            {
                const double delayL = (0.5 * std::sin (2.0 * std::numbers::pi * phase[k]) + 0.5) * sweep + base;
                // The right channel reads a quarter cycle ahead of the left. The sum may pass 1
                // without wrapping, since the sine is periodic.
                const double delayR = (0.5 * std::sin (2.0 * std::numbers::pi * (phase[k] + 0.25)) + 0.5) * sweep + base;
                sumL += weight[k] * read (left, delayL);
                sumR += weight[k] * read (right, delayR);
                phase[k] += (double) rateHz * multiplier[k] / sampleRate;
                // One subtraction is enough because a step is far below a whole cycle at the rates
                // used here.
                if (phase[k] >= 1.0)
                    phase[k] -= 1.0;
            }
            s.left[i] = xL * (1.0 - wetShare) + sumL * wetShare;
            s.right[i] = xR * (1.0 - wetShare) + sumR * wetShare;
            write = (write + 1) & 1023;
        }
    }

private:
    double read (const std::vector<double>& ring, double delay) const
    {
        // Example: write 100 and delay 485.6 give -385.6, which wraps to 638.4, so the result is
        // 0.6 of slot 638 plus 0.4 of slot 639. The position must be made non-negative first,
        // because the integer conversion truncates towards zero.
        double p = write - delay;
        while (p < 0.0)
            p += 1024.0;
        const int j = (int) p & 1023;
        return ring[(size_t) j] + (p - std::floor (p)) * (ring[(size_t) ((j + 1) & 1023)] - ring[(size_t) j]);
    }

    double sampleRate;
    std::vector<double> left, right;
    int write = 0;
    double phase[4] { 0.0, 0.25, 0.5, 0.75 };
    // The weights add up to 1, so the wet sum has the same gain as the dry signal for a constant
    // input.
    static constexpr double weight[4] { 0.4, 0.3, 0.2, 0.1 };
    static constexpr double multiplier[4] { 1.0, 0.89, 1.13, 0.73 };
};

ModulationUnit preparedChorus (double sampleRate)
{
    ModulationUnit chorus;
    chorus.prepare (sampleRate);
    return chorus;
}
} // namespace

TEST (Chorus, ZeroOrNegativeDepthLeavesTheSignalUntouched)
{
    // The comparison is exact, so the dry path may not even round the samples.
    for (float depth : { 0.0f, -0.5f })
    {
        auto chorus = preparedChorus (48000.0);
        const auto input = StereoTestSignal::noise (6000);
        auto output = input;
        processInBlocks (chorus, output, 256, 3.0f, depth);
        EXPECT_EQ (output.left, input.left) << depth;
        EXPECT_EQ (output.right, input.right) << depth;
    }
}

TEST (Chorus, StandingVoicesGiveFixedTapsWithTheRightChannelAQuarterCycleAhead)
{
    // At 48 kHz, depth 1 and rate 0 the delays are 528 + 336 * (0.5 sin + 0.5) samples: 528, 696 or 864.
    auto chorus = preparedChorus (48000.0);
    auto impulse = StereoTestSignal::silence (1000);
    impulse.left[0] = impulse.right[0] = 1.0;
    processInBlocks (chorus, impulse, 1000, 0.0f, 1.0f);

    // At depth 1 the wet share is 0.55, leaving 0.45 for the undelayed impulse.
    const auto wet = [] (double weight) { return 0.55 * weight; };
    std::vector<double> expectedLeft (1000), expectedRight (1000);
    expectedLeft[0] = expectedRight[0] = 0.45;
    // On the left, phases 0 and 0.5 both have sine 0, so the voices weighted 0.4 and 0.2 land
    // together on 528 + 168 = 696.
    expectedLeft[696] = wet (0.4 + 0.2);
    expectedLeft[864] = wet (0.3);
    expectedLeft[528] = wet (0.1);
    // A quarter cycle on, the first voice's sine is 1, giving 528 + 336 = 864. The second and
    // fourth voices now meet at 696.
    expectedRight[864] = wet (0.4);
    expectedRight[696] = wet (0.3 + 0.1);
    expectedRight[528] = wet (0.2);
    for (size_t i = 0; i < 1000; ++i)
    {
        ASSERT_NEAR (impulse.left[i], expectedLeft[i], 1.0e-9) << i;
        ASSERT_NEAR (impulse.right[i], expectedRight[i], 1.0e-9) << i;
    }
}

// The voices run on from block to block, their sweeps following the exact phases whatever the block size.
TEST (Chorus, SweepsMatchTheSampleBySampleFormulation)
{
    for (float depth : { 1.0f, 0.3f, 4.0f })
    {
        const auto input = StereoTestSignal::noise (48000);
        auto reference = input;
        // The model runs once per depth, as its result does not depend on blocks. At 2.7 Hz even
        // the slowest voice completes two cycles in these 48000 samples, so phase wrapping is
        // covered.
        ReferenceChorus (44100.0).process (reference, 2.7f, depth);

        // 97 does not divide 48000, so that run also ends on a short block.
        for (int blockSize : { 1, 97, 4096 })
        {
            auto chorus = preparedChorus (44100.0);
            auto output = input;
            processInBlocks (chorus, output, blockSize, 2.7f, depth);
            for (size_t i = 0; i < output.left.size(); ++i)
            {
                ASSERT_NEAR (output.left[i], reference.left[i], 1.0e-9) << depth << " " << blockSize << " " << i;
                ASSERT_NEAR (output.right[i], reference.right[i], 1.0e-9) << depth << " " << blockSize << " " << i;
            }
        }
    }
}

TEST (Chorus, ResetReturnsToTheFirstRun)
{
    const auto input = StereoTestSignal::noise (3000);
    auto chorus = preparedChorus (44100.0);
    auto first = input;
    processInBlocks (chorus, first, 512, 1.5f, 0.8f);

    // Reset has to clear the delay lines as well as the phases, or noise from the first run would
    // return within the first 18 ms of the second.
    chorus.reset();
    auto again = input;
    processInBlocks (chorus, again, 512, 1.5f, 0.8f);
    EXPECT_EQ (again.left, first.left);
    EXPECT_EQ (again.right, first.right);
}

TEST (Chorus, DoesNothingBeforePrepare)
{
    ModulationUnit chorus;
    const auto input = StereoTestSignal::noise (64);
    auto output = input;
    // Full depth is requested, so only the absence of a prepare call can keep the left channel
    // unchanged.
    processInBlocks (chorus, output, 64, 1.0f, 1.0f);
    EXPECT_EQ (output.left, input.left);
}
