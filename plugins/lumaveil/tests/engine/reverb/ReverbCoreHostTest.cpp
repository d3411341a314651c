/*
 * Sends noise, impulses and silence through the reverb host and checks the output for exact
 * values, decay, bounds and agreement with a per-sample network. Small helpers build stereo
 * buffers of doubles, run them through the host in place and reduce the result to one number or a
 * yes or no. A host must be prepared before it has a core, and it keeps its tail between calls, so
 * excitation and tail can be separate buffers. The last test gives the host and the reference tank
 * the same blocks and settings and compares their samples.
 */
#include "ReverbTankReference.h"
#include "dsp/reverb/ReverbCoreHost.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int blockSize = 512;

// Both channels start zero-filled, so a freshly built Stereo serves as silence or as a bed for an
// impulse.
struct Stereo
{
    explicit Stereo (int numSamples) : left ((size_t) numSamples), right ((size_t) numSamples) {}

    int size() const { return (int) left.size(); }

    std::vector<double> left, right;
};

// Left and right are drawn in turn from one seeded generator, so a seed repeats its signal and a
// longer buffer begins with the samples of a shorter one.
Stereo noise (int numSamples, unsigned seed = 1)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> distribution (-0.5, 0.5);
    Stereo signal (numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        signal.left[(size_t) i] = distribution (generator);
        signal.right[(size_t) i] = distribution (generator);
    }

    return signal;
}

// Overwrites the signal with the host's output. The last block is cut short if needed: 48000
// samples run as 93 blocks of 512 and one of 384.
void processInBlocks (ReverbCoreHost& host, Stereo& signal)
{
    for (int start = 0; start < signal.size(); start += blockSize)
        host.process (signal.left.data() + start, signal.right.data() + start, std::min (blockSize, signal.size() - start));
}

ReverbCoreSettings settingsWith (float reverbTime, float size)
{
    ReverbCoreSettings settings; // the engine's values
    settings.reverbTime = reverbTime;
    settings.size = size;
    return settings;
}

// Samples since the impulse until the Schroeder energy decay curve of both channels has fallen by 30 dB.
int energyDecayTime30 (const Stereo& response)
{
    // The extra last element stays zero. It starts the backward sum and makes sure that a response
    // with energy falls below the threshold somewhere.
    std::vector<double> remaining ((size_t) response.size() + 1, 0.0);

    // Summing from the end leaves in element i the energy from sample i onwards. These values
    // never rise with i, so the first one below the threshold marks the decay time.
    for (int i = response.size() - 1; i >= 0; --i)
        remaining[(size_t) i] = remaining[(size_t) i + 1] + response.left[(size_t) i] * response.left[(size_t) i]
                                + response.right[(size_t) i] * response.right[(size_t) i];

    // The samples are squared already, so 30 dB is a factor of 1000. For a silent response nothing
    // lies below the zero threshold, and the result is the length plus one.
    const double threshold = remaining[0] * 1.0e-3;
    return (int) (std::find_if (remaining.begin(), remaining.end(), [threshold] (double e) { return e < threshold; })
                  - remaining.begin());
}

double energy (const std::vector<double>& samples, int start, int length)
{
    double sum = 0.0;

    for (int i = start; i < start + length; ++i)
        sum += samples[(size_t) i] * samples[(size_t) i];

    return sum;
}

bool allFinite (const Stereo& signal)
{
    const auto finite = [] (double x) { return std::isfinite (x); };
    return std::all_of (signal.left.begin(), signal.left.end(), finite)
           && std::all_of (signal.right.begin(), signal.right.end(), finite);
}

double peak (const Stereo& signal)
{
    double result = 0.0;

    for (int i = 0; i < signal.size(); ++i)
        result = std::max ({ result, std::abs (signal.left[(size_t) i]), std::abs (signal.right[(size_t) i]) });

    return result;
}

bool allZero (const Stereo& signal)
{
    // There is no tolerance here: the smallest residue counts as sound, while negative zero still
    // passes.
    const auto zero = [] (double x) { return juce::exactlyEqual (x, 0.0); };
    return std::all_of (signal.left.begin(), signal.left.end(), zero)
           && std::all_of (signal.right.begin(), signal.right.end(), zero);
}
} // namespace

// The first process call runs before there is a core; the two after prepare have one but pass zero
// and minus one samples. Comparison with a copy shows whether a sample changed.
TEST (ReverbCoreHost, LeavesBuffersUntouchedWithoutCoreOrSamples)
{
    ReverbCoreHost host;
    auto signal = noise (64);
    const auto original = signal;

    EXPECT_FALSE (host.hasCore());
    host.process (signal.left.data(), signal.right.data(), signal.size());
    host.prepare (48000.0, blockSize);
    host.process (signal.left.data(), signal.right.data(), 0);
    host.process (signal.left.data(), signal.right.data(), -1);

    EXPECT_TRUE (host.hasCore());
    EXPECT_EQ (signal.left, original.left);
    EXPECT_EQ (signal.right, original.right);
}

TEST (ReverbCoreHost, SilenceGivesExactZerosAfterPrepareAndClearEndsTailAtOnce)
{
    ReverbCoreHost host;
    host.prepare (48000.0, blockSize);
    host.applySettings (settingsWith (20.0f, 3.0f));

    Stereo silence (4 * blockSize);
    processInBlocks (host, silence);
    // Even a tiny constant added inside the core to keep its filters busy would fail this check.
    EXPECT_TRUE (allZero (silence));

    auto excitation = noise (blockSize);
    processInBlocks (host, excitation);
    Stereo tail (blockSize);
    processInBlocks (host, tail);
    // An assertion, because zeros after clear prove nothing unless there was a tail to end.
    // Prepare is not called again, so the silence below has to come from clear.
    ASSERT_GT (peak (tail), 1.0e-3);

    host.clear();
    Stereo afterClear (48000);
    processInBlocks (host, afterClear);
    EXPECT_TRUE (allZero (afterClear));
}

// A left impulse reaches the left output five samples later through the W tap and the four output rotations
// only, then fades through the damping pole; every other path runs through lines of at least a hundred samples.
TEST (ReverbCoreHost, DirectPathScalesByDampingAndDiffusion)
{
    struct Case
    {
        float damping, diffusion;
    };

    // In the last case sin(0) is 0, which closes the direct path, so the three samples from the
    // fifth on must vanish too.
    for (const auto& c : { Case { 0.0f, 1.0f }, Case { 0.8f, 0.5f }, Case { 0.3f, 0.0f } })
    {
        SCOPED_TRACE (c.diffusion);
        ReverbCoreHost host;
        host.prepare (48000.0, blockSize);
        auto settings = settingsWith (3.0f, 0.5f);
        settings.damping = c.damping;
        settings.diffusion = c.diffusion;
        // Without modulation the W tap has a delay of zero, at which its interpolator returns the
        // sample written five steps earlier.
        settings.modDepth = 0.0f;
        host.applySettings (settings);

        Stereo response (64);
        response.left[0] = 1.0;
        processInBlocks (host, response);

        // The damping pole lets in 1 - damping, and each of the four rotations passes its input
        // with gain sin(diffusion). Damping 0.8 and diffusion 0.5 give 0.2 * 0.4794^4 = 0.0106,
        // then 0.0085 and 0.0068 as the pole fades.
        const double direct = (1.0 - c.damping) * std::pow (std::sin ((double) c.diffusion), 4.0);

        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (response.left[(size_t) i], 0.0) << "sample " << i;

        EXPECT_NEAR (response.left[5], direct, 1.0e-6);
        EXPECT_NEAR (response.left[6], direct * c.damping, 1.0e-6);
        EXPECT_NEAR (response.left[7], direct * c.damping * c.damping, 1.0e-6);
    }
}

TEST (ReverbCoreHost, EnergyDecayTimeGrowsWithReverbTime)
{
    int previousDecay = 0;

    for (const float reverbTime : { 0.5f, 2.0f, 8.0f })
    {
        ReverbCoreHost host;
        host.prepare (48000.0, blockSize);
        host.applySettings (settingsWith (reverbTime, 1.0f));

        Stereo response (48000 * 12);
        response.left[0] = response.right[0] = 1.0;
        processInBlocks (host, response);

        const int decay = energyDecayTime30 (response);
        // The reverb time quadruples from step to step, but the decay need only grow by more than
        // 1.8 times: after 1000 samples the next must exceed 1800. The first step just has to be
        // positive.
        EXPECT_GT (decay, previousDecay * 9 / 5) << "reverbTime " << reverbTime;
        previousDecay = decay;
    }
}

TEST (ReverbCoreHost, StaysFiniteAndBoundedAtExtremeSettings)
{
    struct Corner
    {
        const char* name;
        float reverbTime, size, damping, diffusion, innerRotation, modDepth, modRate, bandGain;
    };

    // A reverb time of 60 and band gains of 1 are the upper ends of the ranges the reference tank
    // clamps to. The loop loses least there, so a gain slightly too high would build up over the
    // ten seconds.
    const Corner corners[] = {
        { "longest, largest, undamped, full modulation", 60.0f, 5.0f, 0.0f, 1.0f, 0.0f, 1.0f, 10.0f, 1.0f },
        { "longest, largest, fully damped, no diffusion", 60.0f, 5.0f, 0.8f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f },
        { "longest, smallest, undamped, inner rotation", 60.0f, 0.5f, 0.0f, 1.0f, 0.70710677f, 1.0f, 10.0f, 1.0f },
        { "shortest, smallest, no modulation", 0.1f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f },
        { "longest, largest, engine band gains, slow modulation", 60.0f, 5.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.01f, 0.9f },
    };

    for (const auto& corner : corners)
    {
        SCOPED_TRACE (corner.name);
        ReverbCoreHost host;
        host.prepare (48000.0, blockSize);
        ReverbCoreSettings settings;
        settings.reverbTime = corner.reverbTime;
        settings.size = corner.size;
        settings.damping = corner.damping;
        settings.diffusion = corner.diffusion;
        settings.innerRotation = corner.innerRotation;
        settings.modDepth = corner.modDepth;
        settings.modRate = corner.modRate;
        settings.lowGain = settings.midGain = settings.highGain = corner.bandGain;
        settings.lowCrossover = 6000.0f;
        settings.highCrossover = 10000.0f;
        host.applySettings (settings);

        auto signal = noise (48000 * 10);
        processInBlocks (host, signal);

        EXPECT_TRUE (allFinite (signal));
        // The noise stays within 0.5, so the output may reach forty times the input's peak.
        EXPECT_LT (peak (signal), 20.0);
    }
}

// Line lengths are counted in samples, so the tail decays over the same number of samples at every rate.
TEST (ReverbCoreHost, EverySampleRateGivesFiniteDecayingTail)
{
    for (const double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        ReverbCoreHost host;
        host.prepare (rate, blockSize);
        host.applySettings (settingsWith (3.2f, 1.0f));

        auto excitation = noise (8192);
        processInBlocks (host, excitation);
        // These are 288000 samples whatever the rate: 36 seconds at 8000, six at 48000 and 0.75 at
        // 384000.
        Stereo tail (48000 * 6);
        processInBlocks (host, tail);

        constexpr int window = 12000;
        const double early = energy (tail.left, 0, window) + energy (tail.right, 0, window);
        const double late = energy (tail.left, tail.size() - window, window)
                            + energy (tail.right, tail.size() - window, window);
        EXPECT_TRUE (allFinite (tail));
        // The floor keeps the ratio below from being measured on a tail that hardly exists. A
        // factor of 1e-5 in energy is a drop of 50 dB from the first window to the last.
        EXPECT_GT (early, 1.0e-3);
        EXPECT_LT (late, early * 1.0e-5);
    }
}

TEST (ReverbCoreHost, InstancesAtDifferentRatesDoNotDisturbEachOther)
{
    const auto input = noise (blockSize * 40);

    auto reference = input;
    ReverbCoreHost alone;
    alone.prepare (44100.0, blockSize);
    processInBlocks (alone, reference);

    auto interleaved = input;
    ReverbCoreHost first, second;
    first.prepare (44100.0, blockSize);

    for (int start = 0; start < interleaved.size(); start += blockSize)
    {
        // The second host is prepared anew before each block, at 96000 and 22050 in turn. If the
        // hosts shared coefficients or state, this would change what the first one computes.
        second.prepare ((start / blockSize) % 2 == 0 ? 96000.0 : 22050.0, blockSize);
        auto other = noise (blockSize, (unsigned) start);
        second.process (other.left.data(), other.right.data(), blockSize);
        first.process (interleaved.left.data() + start, interleaved.right.data() + start, blockSize);
    }

    // Both runs use the same blocks and default settings at 44100, so the results can be compared
    // exactly.
    EXPECT_EQ (interleaved.left, reference.left);
    EXPECT_EQ (interleaved.right, reference.right);
}

TEST (ReverbCoreHost, NonFiniteInputEntersAsSilence)
{
    ReverbCoreHost host;
    host.prepare (48000.0, blockSize);
    Stereo signal (blockSize * 8);
    signal.left[3] = std::nan ("");
    signal.right[7] = INFINITY;
    processInBlocks (host, signal);
    // A NaN or infinity that reached the feedback loop would circulate and spread. The zero check
    // catches this as well, since NaN equals nothing.
    EXPECT_TRUE (allZero (signal));
}

// The span kernels against the plain per-sample network, over settings that take every path: settled and gliding
// lines, clamped line offsets, uniform and clamped tap nodes, partial spans and odd block sizes. Input and output
// are float-exact through the host, so only the kernels' rounding could differ.
TEST (ReverbCoreHost, MatchesPerSampleNetworkToFloatPrecision)
{
    struct Case
    {
        const char* name;
        double rate;
        std::vector<int> blockSizes; // repeated in turn
        ReverbCoreSettings settings;
        float laterSize; // from the second second on, if positive
    };

    // The named fields are the ones a case changes; the others keep their defaults. An excursion
    // of -40 turns the modulated delays negative, which pushes tap nodes down to their lower limit
    // of zero.
    const Case cases[] = {
        { "engine settings", 48000.0, { 512 }, {}, 0.0f },
        { "full modulation, odd blocks", 44100.0, { 1, 3, 7, 37, 64, 511 },
          { .reverbTime = 8.0f, .size = 2.0f, .modDepth = 1.0f, .modRate = 0.5f }, 0.0f },
        { "largest tank, fastest modulation", 96000.0, { 256 },
          { .reverbTime = 60.0f, .size = 5.0f, .damping = 0.0f, .innerRotation = 0.7f, .modDepth = 1.0f,
            .modRate = 10.0f },
          0.0f },
        { "smallest tank, damped, band gains", 22050.0, { 100 },
          { .size = 0.5f, .damping = 0.9f, .diffusion = 0.3f, .modDepth = 1.0f, .lowGain = 0.2f, .lowCrossover = 150.0f,
            .highCrossover = 9000.0f },
          0.0f },
        { "size glides", 48000.0, { 512 }, { .size = 1.0f, .modDepth = 1.0f, .modRate = 0.5f }, 3.0f },
        // Jumps in size: the fast-gliding lines read far back into their history as they lengthen.
        { "size jumps from smallest to largest", 48000.0, { 512 }, { .size = 0.5f, .modDepth = 1.0f }, 5.0f },
        { "size jumps from largest to smallest", 48000.0, { 333 }, { .size = 5.0f, .modDepth = 1.0f }, 0.5f },
        { "negative excursion clamps tap nodes", 48000.0, { 128, 5 },
          { .modDepth = 1.0f, .modExcursion = -40.0f, .modRate = 0.5f }, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int length = (int) c.rate * 2;
        const int largestBlock = *std::max_element (c.blockSizes.begin(), c.blockSizes.end());
        ReverbCoreHost host;
        host.prepare (c.rate, largestBlock);
        ReferenceTank reference (c.rate);

        // A noise burst and two impulses, float-exact so both sides see the same input.
        auto signal = noise (length, 3);
        for (int i = 0; i < length; ++i)
        {
            signal.left[(size_t) i] = i < 4000 ? (double) (float) signal.left[(size_t) i] : 0.0;
            signal.right[(size_t) i] = i < 4000 ? (double) (float) signal.right[(size_t) i] : 0.0;
        }
        signal.left[(size_t) length / 3] = 1.0;
        signal.right[(size_t) length / 2] = -1.0;

        // Copied before the loop, because the host overwrites the signal in place while the
        // reference still needs the input.
        const std::vector<float> inLeft (signal.left.begin(), signal.left.end());
        const std::vector<float> inRight (signal.right.begin(), signal.right.end());
        std::vector<float> expectedLeft ((size_t) length), expectedRight ((size_t) length);
        double largestDifference = 0.0, peakExpected = 0.0;

        for (int start = 0, block = 0; start < length; ++block)
        {
            const int count = std::min (c.blockSizes[(size_t) block % c.blockSizes.size()], length - start);
            auto settings = c.settings;
            // The change waits for a block boundary: at 48000 with blocks of 512 the first start
            // that qualifies is 48128.
            if (c.laterSize > 0.0f && start >= (int) c.rate)
                settings.size = c.laterSize;

            // Both sides get the same settings and the same block split. The reference
            // renormalises its oscillators once per call, so other block lengths would round
            // differently.
            host.applySettings (settings);
            host.process (signal.left.data() + start, signal.right.data() + start, count);
            reference.process (settings, inLeft.data() + start, inRight.data() + start, expectedLeft.data() + start,
                               expectedRight.data() + start, count);

            for (int i = start; i < start + count; ++i)
            {
                const auto at = (size_t) i;
                largestDifference = std::max ({ largestDifference, std::abs (signal.left[at] - expectedLeft[at]),
                                                std::abs (signal.right[at] - expectedRight[at]) });
                peakExpected = std::max ({ peakExpected, std::abs ((double) expectedLeft[at]),
                                           std::abs ((double) expectedRight[at]) });
            }

            start += count;
        }

        // The tolerance is relative: with a peak of 0.5, a difference of 5e-6 still passes. The
        // lower limit on the peak rules out a match between two nearly silent outputs.
        EXPECT_GT (peakExpected, 0.05);
        EXPECT_LE (largestDifference, 1.0e-5 * peakExpected);
    }
}
