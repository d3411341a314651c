#include "LookaheadDucker.h"

#include "dsp/simd/CpuDispatch.h"
#include "dsp/simd/FastLaneMath.h"
#include "dsp/simd/LaneMath.h"
#include "OnePoleCoefficients.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

namespace
{
using simd::Double2;

constexpr double kneeFactor = 0.95;    // dB of reduction per dB of key above the knee
constexpr double kneeHalfWidthDb = 12.0;
constexpr double keyLevelOffsetDb = 60.0; // key levels are measured from -60 dBFS
constexpr double minimumDepthDb = 1.0e-4;
// Reductions below this give a gain that rounds to exactly 1, so the long release tail needs no exponential.
constexpr double negligibleReductionDb = 1.0e-16;
constexpr double decibelsPerNeper = 20.0 / std::numbers::ln10;
constexpr double nepersPerDecibel = std::numbers::ln10 / 20.0;
// Below this key envelope (-72 dBFS) nothing is reduced, so the level need not be taken.
const double kneeStartEnvelope = std::pow (10.0, (-kneeHalfWidthDb - keyLevelOffsetDb) / 20.0);

// One-pole steps whose coefficient is the attack's while the target is above the state. Both candidates
// are formed before the choice, which keeps the comparison off the chain from one sample to the next.
template <typename Coefficients>
Double2 follow (Double2 state, Double2 target, const Coefficients& c)
{
    const Double2 attacking = c.attackInput * target + c.attack * state;
    const Double2 releasing = c.releaseInput * target + c.release * state;
    return select (target > state, attacking, releasing);
}

template <typename Coefficients>
Coefficients coefficientsFor (Double2 attack, Double2 release)
{
    const Double2 one = Double2::broadcast (1.0);
    return { attack, one - attack, release, one - release };
}

// Inverse of the reduction curve: the key level (dB above -60 dBFS) at which it reaches reductionDb > 0.
double keyLevelFor (double reductionDb)
{
    if (reductionDb >= kneeFactor * kneeHalfWidthDb)
        return reductionDb / kneeFactor;
    return std::sqrt (reductionDb * 4.0 * kneeHalfWidthDb / kneeFactor) - kneeHalfWidthDb;
}
} // namespace

void LookaheadDucker::prepare (double sampleRate)
{
    keyCoefficients = coefficientsFor<FollowerCoefficients> (Double2::broadcast (timeCoefficient (0.0005, sampleRate)),
                                                             Double2::broadcast (timeCoefficient (0.005, sampleRate)));
    followerCoefficients = coefficientsFor<FollowerCoefficients> (
        Double2::make (timeCoefficient (0.001, sampleRate), timeCoefficient (0.210, sampleRate)),
        Double2::make (timeCoefficient (0.100, sampleRate), timeCoefficient (0.660, sampleRate)));
    lookahead = std::max (1, (int) std::lround (0.005 * sampleRate));
    ringSize = lookahead + 4;
    ringLeft.resize ((size_t) ringSize);
    ringRight.resize ((size_t) ringSize);
    reset();
}

void LookaheadDucker::reset()
{
    keyEnvelope = 0.0;
    followers = Double2 {};
    steadyReduction = -1.0;
    std::fill (ringLeft.begin(), ringLeft.end(), 0.0);
    std::fill (ringRight.begin(), ringRight.end(), 0.0);
    writeIndex = 0;
}

void LookaheadDucker::setDepth (double depthDb)
{
    depth = depthDb;
    if (depth > minimumDepthDb)
        fullDepthEnvelope = std::pow (10.0, (keyLevelFor (depth) - keyLevelOffsetDb) / 20.0);
}

// The key envelope and the followers are chains from sample to sample, with the level and the gain taken
// between them two samples at a time. The work goes in runs, and one loop steps the key of a run together
// with the followers of the run before, so that the two chains overlap.
void LookaheadDucker::process (const double* dryLeft, const double* dryRight, double* wetLeft,
                               double* wetRight, int numSamples)
{
    simd::dispatch ([&]<typename>
    {
        if (numSamples <= 0 || ringSize == 0)
            return;

        // The key envelope is kept in both lanes.
        const FollowerCoefficients keyFollower = keyCoefficients, reductionFollowers = followerCoefficients;
        Double2 envelope = Double2::broadcast (keyEnvelope), state = followers;
        const auto stepKey = [&] (Run& run, int i) {
            const int n = run.start + i;
            const double key = std::max (std::abs (dryLeft[n]), std::abs (dryRight[n]));
            envelope = follow (envelope, Double2::broadcast (key), keyFollower);
            run.envelopes[(size_t) i] = envelope;
        };
        const auto stepFollowers = [&] (Run& run, int i) {
            state = follow (state, Double2::broadcast (run.reductions[(size_t) i]), reductionFollowers);
            run.followers[(size_t) i] = state;
        };
        const auto beginRun = [&] (Run& run, int start) {
            run.start = start;
            run.length = std::min (runLength, numSamples - start);
            exchangeWithRing (run, wetLeft, wetRight);
        };

        std::array<Run, 2> runs;

        // Without ducking, followers that have let go completely stay at 0: the wet is only delayed, and only the
        // key's envelope moves on.
        if (depth <= minimumDepthDb && juce::exactlyEqual (state.left(), 0.0) && juce::exactlyEqual (state.right(), 0.0))
        {
            const double attack = keyFollower.attack.left(), attackInput = keyFollower.attackInput.left();
            const double release = keyFollower.release.left(), releaseInput = keyFollower.releaseInput.left();
            double e = keyEnvelope;
            for (int n = 0; n < numSamples; ++n)
            {
                const double key = std::max (std::abs (dryLeft[n]), std::abs (dryRight[n]));
                const double attacking = attackInput * key + attack * e, releasing = releaseInput * key + release * e;
                e = key > e ? attacking : releasing;
            }
            keyEnvelope = e;

            for (int start = 0; start < numSamples; start += runLength)
            {
                auto& run = runs[0];
                beginRun (run, start);
                std::copy_n (run.delayedLeft.data(), run.length, wetLeft + start);
                std::copy_n (run.delayedRight.data(), run.length, wetRight + start);
            }
            return;
        }

        Run* previous = nullptr;
        for (int start = 0, index = 0; start < numSamples; start += runLength, index ^= 1)
        {
            auto& run = runs[(size_t) index];
            beginRun (run, start);
            const int together = previous != nullptr ? run.length : 0;
            for (int i = 0; i < together; ++i)
            {
                stepKey (run, i);
                stepFollowers (*previous, i);
            }
            for (int i = together; i < run.length; ++i)
                stepKey (run, i);
            if (previous != nullptr)
            {
                for (int i = together; i < previous->length; ++i)
                    stepFollowers (*previous, i);
                applyGains (*previous, wetLeft, wetRight);
            }
            wantedReductions (run);
            previous = &run;
        }
        for (int i = 0; i < previous->length; ++i)
            stepFollowers (*previous, i);
        applyGains (*previous, wetLeft, wetRight);

        keyEnvelope = envelope.left();
        followers = state;
    });
}

// In pieces no longer than the lookahead, no sample read was written within the same piece, so each piece
// reads all its delayed samples and then writes all its new ones, as copies that wrap around the ring.
void LookaheadDucker::exchangeWithRing (Run& run, const double* wetLeft, const double* wetRight)
{
    const auto wrapped = [this] (int index) { return index < ringSize ? index : index - ringSize; };
    for (int done = 0; done < run.length;)
    {
        const int count = std::min (run.length - done, lookahead);
        const int read = wrapped (writeIndex + ringSize - lookahead);
        const int readFirst = std::min (count, ringSize - read), writeFirst = std::min (count, ringSize - writeIndex);
        for (auto [ring, delayed, wet] : { std::tuple { ringLeft.data(), run.delayedLeft.data(), wetLeft },
                                           std::tuple { ringRight.data(), run.delayedRight.data(), wetRight } })
        {
            std::copy_n (ring + read, readFirst, delayed + done);
            std::copy_n (ring, count - readFirst, delayed + done + readFirst);
            const double* const source = wet + run.start + done;
            std::copy_n (source, writeFirst, ring + writeIndex);
            std::copy_n (source + writeFirst, count - writeFirst, ring);
        }
        writeIndex = wrapped (writeIndex + count);
        done += count;
    }
}

void LookaheadDucker::applyGains (Run& run, double* wetLeft, double* wetRight)
{
    simd::dispatch ([&]<typename>
    {
        double* const left = wetLeft + run.start;
        double* const right = wetRight + run.start;
        const int length = run.length;
        if (length % 2 != 0)
        {
            run.followers[(size_t) length] = run.followers[(size_t) length - 1];
            run.delayedLeft[(size_t) length] = run.delayedLeft[(size_t) length - 1];
            run.delayedRight[(size_t) length] = run.delayedRight[(size_t) length - 1];
        }

        // The applied reduction is the larger follower's, two samples at a time.
        std::array<Double2, runLength / 2 + 1> applied;
        bool anyReduced = false, steady = true;
        const Double2 negligible = Double2::broadcast (negligibleReductionDb), held = Double2::broadcast (steadyReduction);
        for (int i = 0; i < length; i += 2)
        {
            const Double2 first = run.followers[(size_t) i], second = run.followers[(size_t) i + 1];
            const Double2 fast = Double2::make (first.left(), second.left()), slow = Double2::make (first.right(), second.right());
            const Double2 pair = simd::max (fast, slow);
            applied[(size_t) i / 2] = pair;
            anyReduced = anyReduced || simd::anySet (pair > negligible);
            steady = steady && ! simd::anySet ((pair < held) | (pair > held));
        }

        // Gains are 1 where nothing is reduced, and a reduction held exactly (the followers settled on the full
        // depth) keeps its gain.
        if (! anyReduced || steady)
        {
            const double gain = anyReduced ? steadyGain : 1.0;
            for (int i = 0; i < length; ++i)
            {
                left[i] = gain * run.delayedLeft[(size_t) i];
                right[i] = gain * run.delayedRight[(size_t) i];
            }
            return;
        }

        const Double2 one = Double2::broadcast (1.0), nepers = Double2::broadcast (-nepersPerDecibel);
        Double2 gain = one;
        for (int i = 0; i < length; i += 2)
        {
            const Double2 reduction = applied[(size_t) i / 2];
            gain = select (reduction > negligible, simd::fastExp (reduction * nepers), one);
            const Double2 l = gain * Double2::make (run.delayedLeft[(size_t) i], run.delayedLeft[(size_t) i + 1]);
            const Double2 r = gain * Double2::make (run.delayedRight[(size_t) i], run.delayedRight[(size_t) i + 1]);
            left[i] = l.left();
            right[i] = r.left();
            if (i + 1 < length)
            {
                left[i + 1] = l.right();
                right[i + 1] = r.right();
            }
        }
        steadyReduction = applied[(size_t) (length - 1) / 2].right();
        steadyGain = gain.right();
    });
}

// Two samples at a time; an odd run repeats its last envelope.
void LookaheadDucker::wantedReductions (Run& run) const
{
    simd::dispatch ([&]<typename>
    {
        const int length = run.length + run.length % 2;
        if (run.length % 2 != 0)
            run.envelopes[(size_t) run.length] = run.envelopes[(size_t) run.length - 1];
        const auto envelopePair = [&run] (size_t i) {
            return Double2::make (run.envelopes[i].left(), run.envelopes[i + 1].left());
        };
        if (depth <= minimumDepthDb)
        {
            std::fill_n (run.reductions.data(), length, 0.0);
            return;
        }

        // The level is taken only for runs that may reach into the knee.
        Double2 lowest = envelopePair (0), highest = lowest;
        for (size_t i = 2; i < (size_t) length; i += 2)
        {
            lowest = simd::min (lowest, envelopePair (i));
            highest = simd::max (highest, envelopePair (i));
        }
        const bool mayBeInsideKnee = std::max (highest.left(), highest.right()) > kneeStartEnvelope
                                     && std::min (lowest.left(), lowest.right()) < fullDepthEnvelope;

        // The curve rises monotonically with the key, so its flat ends are told apart from the envelope alone.
        const Double2 zero = Double2::broadcast (0.0), full = Double2::broadcast (depth);
        const Double2 kneeStart = Double2::broadcast (kneeStartEnvelope), kneeEnd = Double2::broadcast (fullDepthEnvelope);
        const Double2 decibels = Double2::broadcast (decibelsPerNeper), offset = Double2::broadcast (keyLevelOffsetDb);
        const Double2 halfWidth = Double2::broadcast (kneeHalfWidthDb), factor = Double2::broadcast (kneeFactor);
        const Double2 kneeCurvature = Double2::broadcast (kneeFactor / (4.0 * kneeHalfWidthDb));
        for (size_t i = 0; i < (size_t) length; i += 2)
        {
            const Double2 envelope = envelopePair (i);
            Double2 reduction = select (envelope >= kneeEnd, full, zero);
            if (mayBeInsideKnee)
            {
                const Double2 level = simd::log (envelope) * decibels + offset;
                const Double2 fromKneeStart = level + halfWidth;
                const Double2 knee = kneeCurvature * fromKneeStart * fromKneeStart;
                const Double2 curve = select (level >= halfWidth, factor * level, knee);
                reduction = select (envelope <= kneeStart, zero, select (envelope >= kneeEnd, full, simd::min (full, curve)));
            }
            reduction.store (run.reductions.data(), run.reductions.data() + 1, (int) i);
        }
    });
}
