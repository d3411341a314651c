/*
 * Delays each channel by a slowly changing, fractional number of samples. Each chunk of up to 64
 * frames is first recorded whole into the rings; then the LFO and the random walks give one delay
 * per frame and channel, and the chunk is read back through them over the input. The LFO is common
 * to both channels, the walks are separate, and one write position serves both rings. prepare
 * allocates the rings, and until it has run process leaves the audio as it is.
 */
#include "WowDelay.h"

#include "dsp/simd/CpuDispatch.h"
#include "dsp/simd/LaneMath.h"
#include "XorshiftPair.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
using simd::Double2;

constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double depthThreshold = 1e-6;
constexpr double minimumDelay = 0.5;
constexpr std::array<double, 3> lfoRatios { 0.5, 1.2, 2.8 };
// The weights add up to 1, which keeps the summed sines within -1 to 1.
constexpr std::array<double, 3> lfoWeights { 0.55, 0.3, 0.15 };
constexpr std::array<double, 3> lfoStartPhases { 0.0, 1.7, 3.2 };
constexpr std::uint32_t walkSeeds[2] = { 501, 607 };

Double2 all (double x) { return Double2::broadcast (x); }

// For the cosine as a sine, kept in 0..2 pi.
double plusQuarterTurn (double phase)
{
    // One subtraction is enough for a phase within 0 to 2 pi: 5.0 turns into 6.571 and wraps to
    // about 0.288.
    const double turned = phase + 0.5 * std::numbers::pi;
    return turned > twoPi ? turned - twoPi : turned;
}

// One LFO component over four consecutive samples, rotating on by four increments at a time.
template <typename Lanes>
struct LfoComponent
{
    Lanes sines, cosines, stepCosine, stepSine;

    LfoComponent (double sine, double cosine, double incrementCosine, double incrementSine, double cosine4, double sine4)
        : stepCosine (Lanes::broadcast (cosine4)), stepSine (Lanes::broadcast (sine4))
    {
        // Lane j holds the phase advanced by j increments, built up from the first by the angle
        // addition formulas, so only one sine and cosine are needed per component.
        double s[4] = { sine }, c[4] = { cosine };
        for (size_t j = 1; j < 4; ++j)
        {
            s[j] = s[j - 1] * incrementCosine + c[j - 1] * incrementSine;
            c[j] = c[j - 1] * incrementCosine - s[j - 1] * incrementSine;
        }
        sines = Lanes::load (s);
        cosines = Lanes::load (c);
    }

    void rotate()
    {
        // Kept aside because the new cosines still need the old sines.
        const Lanes next = sines * stepCosine + cosines * stepSine;
        cosines = cosines * stepCosine - sines * stepSine;
        sines = next;
    }
};
} // namespace

void WowDelay::prepare (double newSampleRate)
{
    // A rate that is zero, negative or not a number falls back to 44100.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // A tenth of a second plus 4 samples: at 44100 Hz the ring is 4414 long, the storage 4478 and
    // each vector 4480.
    ringSize = 4 + (int) (0.1 * sampleRate);
    storageSize = ringSize + chunkSize;
    for (auto& channel : channels)
        channel.ring.assign ((size_t) storageSize + 2, 0.0);
    // The increments depend on the sample rate too, and setSettings refreshes them only when the
    // LFO rate changes.
    updateLfoStep();
    reset();
}

void WowDelay::reset()
{
    for (size_t ch = 0; ch < 2; ++ch)
    {
        auto& channel = channels[ch];
        std::fill (channel.ring.begin(), channel.ring.end(), 0.0);
        channel.walkPosition = channel.walkVelocity = 0.0;
        // Fixed seeds, different for the two channels: the walks differ from each other but repeat
        // after each reset.
        channel.generator = walkSeeds[ch];
    }
    writePosition = 0;
    phases = lfoStartPhases;
}

void WowDelay::setSettings (double newDepth, double rateHz, double newRandomness)
{
    depth = std::clamp (newDepth, 0.0, 1.0);
    randomness = std::clamp (newRandomness, 0.0, 4.0);
    const double newRate = std::clamp (rateHz, 0.001, 4.0);
    if (! juce::exactlyEqual (newRate, rate))
    {
        rate = newRate;
        updateLfoStep();
    }
}

void WowDelay::updateLfoStep()
{
    for (size_t k = 0; k < 3; ++k)
    {
        lfoStep.increment[k] = twoPi * lfoRatios[k] * rate / sampleRate;
        lfoStep.cosine[k] = std::cos (lfoStep.increment[k]);
        lfoStep.sine[k] = std::sin (lfoStep.increment[k]);
        lfoStep.cosine4[k] = std::cos (4.0 * lfoStep.increment[k]);
        lfoStep.sine4[k] = std::sin (4.0 * lfoStep.increment[k]);
    }
}

void WowDelay::record (const double* left, const double* right, int numSamples)
{
    const double* samples[2] = { left, right };
    for (int done = 0; done < numSamples;)
    {
        // Splits the write at the end of the storage: with 4478 slots and the position at 4450, 64
        // samples go in as 28 and then 36.
        const int length = std::min (numSamples - done, storageSize - writePosition);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& ring = channels[ch].ring;
            std::copy_n (samples[ch] + done, length, ring.begin() + writePosition);
            // A piece starting at slot 0 or 1 may change the slots that are mirrored behind the
            // storage. Later starts cannot, as a wrapped write continues in a new piece from slot
            // 0.
            if (writePosition < 2)
                std::copy_n (ring.begin(), 2, ring.begin() + storageSize);
        }
        writePosition = (writePosition + length) % storageSize;
        done += length;
    }
}

// Parabola through the samples i - 1, i and i + 1 steps back from the newest one, i the whole part of
// the delay. Below one sample of delay the newer neighbour does not exist yet, so the newest sample
// stands in for it.
inline Double2 WowDelay::readInterpolated (int newestPosition, Double2 delay) const
{
    const Double2 whole = simd::truncate (delay);
    const int steps[2] = { (int) whole.left(), (int) whole.right() };
    double older[2], centre[2], newer[2];
    for (size_t ch = 0; ch < 2; ++ch)
    {
        // Delays stay below the ring size, so one wrap suffices.
        int oldest = newestPosition - steps[ch] - 1;
        oldest += oldest < 0 ? storageSize : 0;
        const double* neighbours = channels[ch].ring.data() + oldest;
        older[ch] = neighbours[0];
        centre[ch] = neighbours[1];
        newer[ch] = neighbours[2];
    }

    const Double2 t = delay - whole;
    const Double2 o = Double2::make (older[0], older[1]), c = Double2::make (centre[0], centre[1]);
    // With the centre standing in, a delay of 0.5 gives 0.625 of the centre plus 0.375 of the
    // older sample.
    const Double2 n = simd::select (delay >= all (1.0), Double2::make (newer[0], newer[1]), c);
    // The fraction runs towards the older sample: 0 returns the centre exactly and 1 would return
    // the older one, so the curve stays continuous as the whole part steps on.
    return (((o + n) * all (0.5) - c) * t + (o - n) * all (0.5)) * t + c;
}

// The LFO over the next samples, four at a time (up to the next multiple of four). The rotations start
// each chunk at the phases, which then step on by the chunk's length at once.
void WowDelay::computeLfo (double* lfo, int numSamples)
{
    const Double2 firstSines = simd::sin (Double2::make (phases[0], phases[1]));
    const Double2 firstCosines = simd::sin (Double2::make (plusQuarterTurn (phases[0]), plusQuarterTurn (phases[1])));
    // The third component's sine and cosine share one call, as its two lanes.
    const Double2 third = simd::sin (Double2::make (phases[2], plusQuarterTurn (phases[2])));
    const double sines[3] = { firstSines.left(), firstSines.right(), third.left() };
    const double cosines[3] = { firstCosines.left(), firstCosines.right(), third.right() };

    simd::dispatch ([&]<typename Isa>
    {
        using Lanes = typename Isa::FourDoubles;
        auto component = [&] (size_t k)
        {
            return LfoComponent<Lanes> (sines[k], cosines[k], lfoStep.cosine[k], lfoStep.sine[k], lfoStep.cosine4[k], lfoStep.sine4[k]);
        };
        auto slow = component (0), middle = component (1), fast = component (2);
        const Lanes slowWeight = Lanes::broadcast (lfoWeights[0]), middleWeight = Lanes::broadcast (lfoWeights[1]);
        const Lanes fastWeight = Lanes::broadcast (lfoWeights[2]);
        for (int i = 0; i < numSamples; i += 4)
        {
            (slowWeight * slow.sines + middleWeight * middle.sines + fastWeight * fast.sines).store (lfo + i);
            slow.rotate();
            middle.rotate();
            fast.rotate();
        }
    });

    for (size_t k = 0; k < 3; ++k)
    {
        // Steps by the real length and not the rounded one: 61 samples fill 64 LFO values, yet the
        // next chunk must go on from sample 61. Starting again from the phases also keeps the
        // rotations' rounding errors from building up across chunks.
        phases[k] += numSamples * lfoStep.increment[k];
        while (phases[k] > twoPi)
            phases[k] -= twoPi;
    }
}

// The delays of the next samples: the random walks and the LFO, scaled and clamped.
void WowDelay::advanceModulation (Double2* delays, const double* lfo, int numSamples)
{
    simd::dispatch ([&]<typename>
    {
        const Double2 scale = all (depth * 0.002 * sampleRate);
        // Tiny rings (absurd sample rates) leave no room above the minimum: stay at the minimum there.
        const Double2 maximumDelay = all (std::max (minimumDelay, ringSize - 4.0));
        const Double2 spread = all (randomness);
        Double2 velocity = Double2::make (channels[0].walkVelocity, channels[1].walkVelocity);
        Double2 position = Double2::make (channels[0].walkPosition, channels[1].walkPosition);
        XorshiftPair generators ({ channels[0].generator, channels[1].generator });

        // The walk's products distributed over its sums, so that each recursion waits on one multiply-add.
        const Double2 step = all (2e-4 * 0.999), velocityKeep = all (0.999), positionKeep = all (0.9999);
        for (int i = 0; i < numSamples; ++i)
        {
            // Both recursions leak slightly, which pulls the walk back towards zero instead of
            // letting it drift away.
            velocity = generators.nextCentred() * step + velocity * velocityKeep;
            position = velocity * positionKeep + position * positionKeep;
            // The sweep is centred on a delay of 1 sample. At 44100 Hz and full depth the scale is
            // 88.2, so without the walk an LFO value of 0.5 gives 45.1 samples, while -0.5 gives
            // -43.1 and is held at 0.5. The upper limit keeps the read's oldest neighbour inside
            // the ring.
            delays[i] = simd::min (simd::max ((spread * position + all (lfo[i])) * scale + all (1.0), all (minimumDelay)),
                                   maximumDelay);
        }

        const auto states = generators.getStates();
        const double velocities[2] = { velocity.left(), velocity.right() };
        const double positions[2] = { position.left(), position.right() };
        for (size_t ch = 0; ch < 2; ++ch)
        {
            // Stored back so that the next chunk continues the same walk.
            channels[ch].walkVelocity = velocities[ch];
            channels[ch].walkPosition = positions[ch];
            channels[ch].generator = states[ch];
        }
    });
}

// The chunk just recorded, read back through its delays.
void WowDelay::readBack (double* left, double* right, const Double2* delays, int numSamples) const
{
    // Relies on record having just moved the write position past this same chunk. With 4478 slots,
    // a position of 36 and 64 samples, the chunk starts at slot 4450.
    simd::dispatch ([&]<typename>
    {
        const int chunkStart = (writePosition - numSamples + storageSize) % storageSize;
        for (int i = 0; i < numSamples; ++i)
        {
            const int newest = chunkStart + i < storageSize ? chunkStart + i : chunkStart + i - storageSize;
            readInterpolated (newest, delays[i]).store (left, right, i);
        }
    });
}

void WowDelay::process (double* left, double* right, int numSamples)
{
    if (left == nullptr || right == nullptr || numSamples <= 0 || ringSize <= 0)
        return;

    double lfo[chunkSize];
    Double2 delays[chunkSize];
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int length = std::min (chunkSize, numSamples - start);
        record (left + start, right + start, length);
        // Below the threshold the input passes through undelayed, and the LFO phases and walks
        // stand still until the depth rises again.
        if (depth >= depthThreshold)
        {
            computeLfo (lfo, length);
            advanceModulation (delays, lfo, length);
            readBack (left + start, right + start, delays, length);
        }
    }
}
