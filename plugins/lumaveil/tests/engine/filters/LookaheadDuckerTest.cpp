/*
 * Checks the ducker's delay and its gain separately, then both together against the plainly
 * written reference. With a constant wet of 1 the output is the gain itself, which the tests
 * compare with the reduction curve, the depth cap and the release. With no ducking the output is
 * the delayed input, which shows the lookahead sample by sample. State carries over between
 * process calls, so tests that measure a release first drive the same ducker into full reduction.
 */
#include "LookaheadDuckerReference.h"
#include "PlainReferenceProgramme.h"
#include "dsp/filters/LookaheadDucker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

double decibelsToGain (double db) { return std::pow (10.0, db / 20.0); }

// Runs a constant key against a constant unit wet and returns the gain on the last sample.
double duckedGain (LookaheadDucker& ducker, double keyLevel, double seconds, int blockSize = 480)
{
    std::vector<double> key ((size_t) blockSize, keyLevel), wetLeft ((size_t) blockSize), wetRight ((size_t) blockSize);
    // Only whole blocks run: 0.01 s is 480 samples, a single block. A shorter time would run none
    // and return the initial 0.0, not a gain.
    const int blocks = (int) (seconds * sampleRate) / blockSize;
    for (int b = 0; b < blocks; ++b)
    {
        // process overwrites the wet in place, so it has to be refilled or the next block would be
        // ducked twice.
        std::fill (wetLeft.begin(), wetLeft.end(), 1.0);
        std::fill (wetRight.begin(), wetRight.end(), 1.0);
        ducker.process (key.data(), key.data(), wetLeft.data(), wetRight.data(), blockSize);
    }
    EXPECT_EQ (wetLeft.back(), wetRight.back());
    return wetLeft.back();
}

LookaheadDucker preparedDucker (double depthDb)
{
    LookaheadDucker ducker;
    ducker.prepare (sampleRate);
    ducker.setDepth (depthDb);
    return ducker;
}
} // namespace

TEST (LookaheadDucker, LookaheadIsFiveMillisecondsRounded)
{
    // Halves round up: 0.005 * 44100 = 220.5 gives 221. At 100 Hz the 0.5 becomes 1, so a delay of
    // at least one sample remains.
    for (auto [rate, expected] : { std::pair { 44100.0, 221 }, std::pair { 48000.0, 240 },
                                   std::pair { 88200.0, 441 }, std::pair { 96000.0, 480 }, std::pair { 100.0, 1 } })
    {
        LookaheadDucker ducker;
        ducker.prepare (rate);
        EXPECT_EQ (ducker.getLookahead(), expected) << rate;
    }
}

// Also at rates whose lookahead is shorter than the blocks, so that samples written in a block are read in it.
TEST (LookaheadDucker, DelaysTheWetByExactlyTheLookaheadAcrossBlocks)
{
    for (double rate : { sampleRate, 1000.0, 100.0 })
    {
        LookaheadDucker ducker;
        ducker.prepare (rate);
        // No depth is set, so the key of 0.5 must leave the gain at exactly 1 and the comparisons
        // below can ask for equality.
        const int n = 2000, lookahead = ducker.getLookahead();
        std::vector<double> left (n), right (n), key (n, 0.5);
        for (int i = 0; i < n; ++i)
        {
            // Each sample has its own value, so a delay wrong by one sample shows, and the
            // opposite signs reveal swapped channels.
            left[(size_t) i] = i + 1.0;
            right[(size_t) i] = -(i + 1.0);
        }
        const auto input = left;

        // Block sizes run 1, 3, 7 and so on to 511, then the remaining 987, so at 48 kHz they fall
        // on both sides of the 240-sample lookahead.
        for (int start = 0, size = 1; start < n; start += size, size = size * 2 + 1)
        {
            const int count = std::min (size, n - start);
            ducker.process (key.data() + start, key.data() + start, left.data() + start, right.data() + start, count);
        }

        for (int i = 0; i < n; ++i)
        {
            const double expected = i < lookahead ? 0.0 : input[(size_t) (i - lookahead)];
            ASSERT_EQ (left[(size_t) i], expected) << rate << " Hz, sample " << i;
            ASSERT_EQ (right[(size_t) i], -expected) << rate << " Hz, sample " << i;
        }
    }
}

struct SteadyCase
{
    double keyDbfs, depthDb, expectedReductionDb;
};

class SteadyDucking : public testing::TestWithParam<SteadyCase> {};

TEST_P (SteadyDucking, SettlesOnTheCurveCappedByTheDepth)
{
    const auto c = GetParam();
    auto ducker = preparedDucker (c.depthDb);
    EXPECT_NEAR (duckedGain (ducker, decibelsToGain (c.keyDbfs), 8.0), decibelsToGain (-c.expectedReductionDb), 1.0e-6);
}

// Reduction is 0.95 dB per dB above -60 dBFS. At -40 that is 0.95 * 20 = 19, cut to 18 by the
// smaller depth. Inside the knee it is 0.95 * (level + 12)^2 / 48, so a key at -60 gives 0.95 *
// 144 / 48 = 2.85. At -48 both formulas give 11.4, so the curve has no step there.
INSTANTIATE_TEST_SUITE_P (Levels, SteadyDucking,
                          testing::Values (SteadyCase { -90.0, 36.0, 0.0 },        // below the knee
                                           SteadyCase { -72.0, 36.0, 0.0 },        // knee start
                                           SteadyCase { -60.0, 36.0, 2.85 },       // inside the knee
                                           SteadyCase { -48.0, 36.0, 11.4 },       // knee end, straight part from here
                                           SteadyCase { -40.0, 36.0, 19.0 },
                                           SteadyCase { -40.0, 18.0, 18.0 },       // half depth
                                           SteadyCase { 0.0, 36.0, 36.0 },         // full depth caps
                                           SteadyCase { 0.0, 0.00005, 0.0 }));     // below the smallest depth

TEST (LookaheadDucker, ZeroDepthReleasesThroughTheFollowers)
{
    auto ducker = preparedDucker (36.0);
    EXPECT_NEAR (duckedGain (ducker, 1.0, 3.0), decibelsToGain (-36.0), 1.0e-6);

    ducker.setDepth (0.0);
    const double justAfter = duckedGain (ducker, 1.0, 0.01);
    // The slow follower releases over 0.66 s, so after 10 ms about 35 of the 36 dB are still
    // there; a depth change that acted at once would jump to unity.
    EXPECT_LT (justAfter, decibelsToGain (-20.0));
    // Twelve seconds are about 18 release times, which leaves 36 * e^-18, under a millionth of a
    // dB.
    EXPECT_NEAR (duckedGain (ducker, 1.0, 12.0), 1.0, 1.0e-6);
}

TEST (LookaheadDucker, SilentKeyLetsGo)
{
    auto ducker = preparedDucker (36.0);
    duckedGain (ducker, 1.0, 3.0);
    // The depth stays at 36 dB, so here the key's envelope has to fall below the knee first, about
    // 0.04 s at its 5 ms release, before the followers can let go.
    EXPECT_NEAR (duckedGain (ducker, 0.0, 12.0), 1.0, 1.0e-6);
}

TEST (LookaheadDucker, ResetClearsRingsAndFollowers)
{
    auto ducker = preparedDucker (36.0);
    duckedGain (ducker, 1.0, 1.0);
    ducker.reset();

    // One sample more than the lookahead: the cleared rings give zeros up to the second-to-last
    // sample, and the last is the first new 1. It comes out at exactly 1 only if the followers
    // were cleared too.
    const int n = ducker.getLookahead() + 1;
    std::vector<double> key ((size_t) n, 0.0), left ((size_t) n, 1.0), right ((size_t) n, 1.0);
    ducker.process (key.data(), key.data(), left.data(), right.data(), n);
    EXPECT_EQ (left[(size_t) n - 2], 0.0);
    EXPECT_EQ (left.back(), 1.0);
    EXPECT_EQ (right.back(), 1.0);
}

namespace
{
// The programme keys the ducker; the wet is a steady pair of sines, so the output shows the gain.
template <typename Ducker>
StereoTestSignal renderDucker (const plain_reference::Automation& amount)
{
    const auto key = plain_reference::programme();
    auto s = StereoTestSignal::silence (plain_reference::length);
    for (int i = 0; i < plain_reference::length; ++i)
    {
        s.left[(size_t) i] = std::sin (0.01 * i);
        s.right[(size_t) i] = 0.5 * std::cos (0.023 * i);
    }
    Ducker ducker;
    ducker.prepare (plain_reference::rate);
    plain_reference::inBlocks (amount, [&] (int start, int length, float from, float) {
        // The amount scales the 36 dB range, so 0.5 is a depth of 18 dB. It is taken once per
        // block, from the block's start value, for both duckers alike.
        ducker.setDepth (std::clamp (from, 0.0f, 1.0f) * 36.0);
        ducker.process (key.left.data() + start, key.right.data() + start, s.left.data() + start, s.right.data() + start,
                        length);
    });
    return s;
}
} // namespace

// The ducker's runs, shortcuts and lanes stay within single precision of the ducker written plainly.
TEST (LookaheadDucker, MatchesThePlainImplementation)
{
    using namespace plain_reference;
    // The first case holds full depth; the second moves the depth to 0 and back, so releasing and
    // renewed ducking are compared too.
    const std::pair<const char*, Automation> cases[] = {
        { "ducking 1", steady (1.0) },
        { "ducking 0.5 to 0 to 0.5", rampUpAndBack (0.5, 0.0) },
    };
    for (const auto& [name, amount] : cases)
        expectMatches (renderDucker<LookaheadDucker> (amount), renderDucker<reference::LookaheadDucker> (amount), name);
}
