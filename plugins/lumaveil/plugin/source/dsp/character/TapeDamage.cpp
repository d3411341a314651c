/*
 * Wears down a stereo signal in two optional halves: a band-limited, wandering saturation and a
 * level-dependent ageing. process() works in chunks, and the passes hand samples on through shared
 * scratch arrays, so their order is fixed: bandLimitAndDrive() fills the signal, saturate() clips
 * it, then rideGain(), shapeAgeing() and wearAndStore() age it and write it out. Recursive passes
 * step one stereo frame at a time, while the stateless ones take two frames at once. Seeds, sample
 * rate and settings all feed updateCoefficients(), whose results the passes read.
 */
#include "TapeDamage.h"

#include "dsp/simd/CpuDispatch.h"
#include "dsp/simd/LaneMath.h"
#include "dsp/filters/OnePoleCoefficients.h"
#include "Xorshift32.h"
#include "XorshiftPair.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{
using simd::Double2;
using simd::select;

constexpr double activeThreshold = 1e-6;
const double liftOnset = std::atanh (0.01); // where tanh (f F) passes 0.01

Double2 all (double x) { return Double2::broadcast (x); }

// tanh (a) up to the knee, then a slope of 0.05 on from tanh (knee); tanh (1.2 a) / 1.2 below 0. Its value is
// numerator / denominator + tail: the tanh's rational halves are kept apart so that the clipping loop can take
// all of its quotients from one division.
template <typename Lanes>
struct SoftClip
{
    Lanes numerator, denominator, tail;
};

// The lower bound of -10.5 keeps large negative input in a limited range, as the knee does for
// positive input. With knee 2, an input of 4 gives tanh (2) + 0.05 * 2, about 1.06; an input of -1
// gives tanh (-1.2) / 1.2, about -0.69.
template <typename Lanes>
inline SoftClip<Lanes> softClip (Lanes a, Lanes knee)
{
    const auto negative = a < Lanes::broadcast (0.0);
    const Lanes bounded = simd::min (a, knee) * select (negative, Lanes::broadcast (1.2), Lanes::broadcast (1.0));
    const Lanes x = simd::max (bounded, Lanes::broadcast (-10.5)), t = x * x;
    return { x * simd::tanhNumerator (t) * select (negative, Lanes::broadcast (1.0 / 1.2), Lanes::broadcast (1.0)),
             simd::tanhDenominator (t), Lanes::broadcast (0.05) * simd::max (a - knee, Lanes::broadcast (0.0)) };
}

template <typename Function>
Double2 perLane (Double2 x, Function&& f)
{
    return Double2::make (f (x.left()), f (x.right()));
}
} // namespace

// Draws fixed per-channel deviations, so left and right differ slightly in drive, bias and
// corners. A draw of 0.5 is neutral: no drive spread, no bias, bandwidth factor 1 and 8000 Hz. The
// advanced generator states are kept and drive the wander from here on.
void TapeDamage::setSeeds (std::uint32_t left, std::uint32_t right)
{
    states = { left, right };
    double spreads[4][2];
    for (size_t ch = 0; ch < 2; ++ch)
    {
        auto& state = states[ch];
        spreads[0][ch] = (xorshift32Uniform (state) - 0.5) * 0.1;
        spreads[1][ch] = (xorshift32Uniform (state) - 0.5) * 0.2;
        spreads[2][ch] = 1.0 + (xorshift32Uniform (state) - 0.5) * 0.3;
        // These draws move the sequence on; without them the next spread and the whole wander walk
        // would come out differently for the same seeds.
        for (int unused = 0; unused < 3; ++unused)
            xorshift32 (state);
        spreads[3][ch] = 8000.0 + (xorshift32Uniform (state) - 0.5) * 3000.0;
    }
    driveSpread = Double2::make (spreads[0][0], spreads[0][1]);
    bias = Double2::make (spreads[1][0], spreads[1][1]);
    bandwidthFactor = Double2::make (spreads[2][0], spreads[2][1]);
    lowPassFrequency = Double2::make (spreads[3][0], spreads[3][1]);
    updateCoefficients();
}

// The corners and poles depend on the rate, so they are rebuilt even when the settings stay the
// same.
void TapeDamage::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    riderFall = timeCoefficient (0.1, sampleRate);
    riderRise = timeCoefficient (0.5, sampleRate);
    splitCoefficient = cornerCoefficient (800.0, sampleRate);
    updateCoefficients();
}

// Clears the signal history but keeps settings, spreads and generator states, so the wander noise
// continues rather than restarting.
void TapeDamage::reset()
{
    bandwidthState = Double2 {};
    wanderPosition = wanderVelocity = Double2 {};
    previousDriveMix = Double2 {};
    inputLevel = Double2 {};
    driveMixState = Double2 {};
    // Unity is the rider's resting gain; starting from 0 would mute the low band until it had
    // risen.
    rider = all (1.0);
    ageingLevel = wear = wearState = splitState = Double2 {};
}

// The sub-block's settings; the coefficients are recomputed only when they change.
void TapeDamage::setSettings (double saturationAmount, double wanderAmount, double bandwidthAmount, double ageingAmount)
{
    if (juce::exactlyEqual (saturationAmount, saturation) && juce::exactlyEqual (wanderAmount, wander)
        && juce::exactlyEqual (bandwidthAmount, bandwidth) && juce::exactlyEqual (ageingAmount, ageing))
        return;
    saturation = saturationAmount;
    wander = wanderAmount;
    bandwidth = bandwidthAmount;
    ageing = ageingAmount;
    updateCoefficients();
}

void TapeDamage::updateCoefficients()
{
    // The fourth power keeps the loss small until the setting is high: bandwidth 0.45 with factor
    // 1 still gives about 19250 Hz, while 1 gives 1600 Hz. The 1500 Hz floor matters for factors
    // below 1 near that end.
    const double b4 = bandwidth * bandwidth * bandwidth * bandwidth;
    const double s2 = saturation * saturation;
    k.bandwidth = perLane (bandwidthFactor, [&] (double factor)
                           { return cornerCoefficient (std::max (1500.0, (1.0 - 0.92 * b4) * 20000.0 * factor), sampleRate); });
    k.driveMix = perLane (lowPassFrequency, [&] (double frequency)
                          { return cornerCoefficient (frequency / (3.0 * s2 + 1.0), sampleRate); });
    // Saturation 0.25 gives a drive of 9 * 0.0625 + 1 = 1.5625 before the channel's spread.
    k.drive = all (9.0 * s2 + 1.0) * (all (1.0) + driveSpread);
    k.inverseDrive = all (1.0) / k.drive;
    k.wanderBias = all (wander) * bias;
    k.wanderScale = wander * 0.0004;
    // This weight and driveMixWeight add up to 1, so saturation shifts the balance towards the
    // low-passed signal without changing the gain at low frequencies.
    k.dryWeight = 1.0 - 0.6 * s2;
    k.driveMixWeight = 0.6 * s2;
    // Fully wet from a saturation of one third upwards; 0.25 gives 0.75.
    k.mix = std::min (3.0 * saturation, 1.0);
    k.knee = 3.0 - 2.0 * saturation;

    const double b = ageing * ageing;
    k.ageingSquared = b;
    k.riderKnee = 0.3 - 0.2 * b;
    k.compressionKnee = 0.25 - 0.15 * b;
    // Level ratio to the power 1 / (2.5 b + 1), less one, leaves the gain. Ageing 1 gives 1 / 3.5
    // - 1, about -0.71, and with a knee of 0.1 an onset near 0.36. Ageing 0 gives exponent 0,
    // where the infinite onset avoids dividing by it and switches compression off.
    k.compressionExponent = 1.0 / (2.5 * b + 1.0) - 1.0;
    // The compression gain min (3.5, 1 / max (r, 0.4)) r is exactly 1 while r >= 0.4, so it acts
    // only above the level where r = (L / knee)^exponent falls to 0.4.
    k.compressionOnset = k.compressionKnee > 0.01 && k.compressionExponent < 0.0
                             ? k.compressionKnee * std::pow (0.4, 1.0 / k.compressionExponent)
                             : std::numeric_limits<double>::infinity();
    // Multiplied by a corner in Hz, this is the exponent of a one-pole coefficient, so
    // shapeAgeing() needs just one exponential per value.
    k.wearCornerScale = -2.0 * std::numbers::pi / sampleRate;
}

// The recursive half of the saturation: bandwidth loss, input level, wander walk and drive signal.
void TapeDamage::bandLimitAndDrive (const double* left, const double* right, int numSamples, bool saturationOn)
{
    simd::dispatch ([&]<typename>
    {
        const bool bandwidthOn = bandwidth > activeThreshold;
        const Double2 kb = k.bandwidth, kbIn = all (1.0) - k.bandwidth;
        const Double2 kd = k.driveMix, kdIn = all (1.0) - k.driveMix;
        const Double2 wanderScale = all (k.wanderScale), wanderBias = k.wanderBias, drive = k.drive;
        const Double2 dryWeight = all (k.dryWeight), driveMixWeight = all (k.driveMixWeight);
        Double2 band = bandwidthState, level = inputLevel, velocity = wanderVelocity, position = wanderPosition;
        Double2 driveMix = driveMixState;
        XorshiftPair generators (states);

        for (int i = 0; i < numSamples; ++i)
        {
            Double2 x = Double2::load (left, right, i);
            if (bandwidthOn)
                x = band = kbIn * x + kb * band;
            // Stored before the early continue, because the ageing passes and the plain output
            // read it even when saturation is off.
            signal[i] = x;
            if (! saturationOn)
                continue;

            const Double2 a = simd::abs (x);
            // Follows the level ten times faster upwards than downwards, with fixed steps per
            // sample.
            level = level + (a - level) * select (a > level, all (0.005), all (0.0005));
            // Noise is summed into a velocity and that into a position, giving a slow drift. The
            // factors just below 1 leak both sums so that they can't grow without bound. Louder
            // input widens the walk, from 0.3 of full scale in silence to 1 at level 1.
            velocity = (wanderScale * (all (0.7) * level + all (0.3)) * generators.nextCentred() + velocity) * all (0.999);
            position = (velocity + position) * all (0.9997);
            const Double2 offset = (wanderBias + position) * all (0.2);
            driveMix = kdIn * x + kd * driveMix;
            // Written one slot late: slot 0 is reserved for the last drive sample of the previous
            // chunk, which saturate() fills in.
            driven[i + 1] = (dryWeight * x + driveMixWeight * driveMix + offset) * drive;
            offsets[i] = offset;
            inputLevels[i] = level;
        }

        bandwidthState = band, inputLevel = level, wanderVelocity = velocity, wanderPosition = position;
        driveMixState = driveMix;
        states = generators.getStates();
    });
}

// The clipping half: no state but the previous drive sample, so the frames go in parallel.
void TapeDamage::saturate (int numSamples)
{
    // Both lines come before the early return so that the history stays continuous while the mix
    // is 0, which happens when wander alone is on. The old value has to be used before it is
    // replaced.
    driven[0] = previousDriveMix;
    previousDriveMix = driven[numSamples];
    if (k.mix <= 0.0)
        return; // a dry mix leaves the signal exactly as it is

    simd::dispatch ([&]<typename Isa>
    {
        using Lanes = typename Isa::FourDoubles;
        const Lanes drive = Lanes::frames (k.drive), inverseDrive = Lanes::frames (k.inverseDrive);
        const Lanes limit = Lanes::broadcast (0.8) * drive;
        const Lanes knee = Lanes::broadcast (k.knee);
        const Lanes liftThreshold = Lanes::broadcast (liftOnset);
        const Lanes mix = Lanes::broadcast (k.mix), dry = Lanes::broadcast (1.0 - k.mix);
        const Lanes half = Lanes::broadcast (0.5);
        const Lanes liftLimit = Lanes::broadcast (10.5);
        for (int i = 0; i < numSamples; i += 2)
        {
            // The clip is taken at the current drive sample and again halfway from the previous
            // one, and the two are averaged below. With an odd count the last step also covers one
            // spare frame, so the scratch arrays need room for an even number.
            const Lanes c = Lanes::load (driven + i + 1);
            const auto d = softClip (c, knee);
            const auto e = softClip ((c + Lanes::load (driven + i)) * half, knee);
            // The clipped offset alone. Subtracting it removes the constant part that bias and
            // wander add: with silent input the other two clips settle at nearly the same value
            // and the difference is close to 0.
            const auto g = softClip (Lanes::load (offsets + i) * drive, knee);

            // f F / tanh (f F) where tanh (f F) > 0.01, else 1; beyond 10.5 tanh is 1 to double precision.
            const Lanes levelDrive = Lanes::load (inputLevels + i) * drive;
            const Lanes u = simd::min (levelDrive, liftLimit), t = u * u;
            // The common factor u cancels out of u / tanh (u), leaving the two rational halves
            // swapped, so a level of 0 doesn't divide by zero.
            const Lanes liftNumerator = simd::tanhDenominator (t), liftDenominator = simd::tanhNumerator (t);

            // Every denominator is at least about 1 and at most about 1500, so their product neither overflows nor
            // loses precision: one reciprocal serves all four quotients.
            const Lanes de = d.denominator * e.denominator, gl = g.denominator * liftDenominator;
            const Lanes reciprocal = Lanes::broadcast (1.0) / (de * gl);
            const Lanes dValue = d.numerator * (e.denominator * gl * reciprocal) + d.tail;
            const Lanes eValue = e.numerator * (d.denominator * gl * reciprocal) + e.tail;
            const Lanes gValue = g.numerator * (de * liftDenominator * reciprocal) + g.tail;
            const Lanes liftValue = select (levelDrive > liftLimit, levelDrive, liftNumerator * (de * g.denominator * reciprocal));
            const Lanes lift = select (levelDrive > liftThreshold, liftValue, Lanes::broadcast (1.0));

            // The lift restores level lost to clipping. Capping it at 0.8 of the drive before
            // undoing the drive keeps the combined factor at 0.8 or less: drive 1.5625 allows a
            // lift of 1.25, while quiet input with lift 1 gets 0.64.
            const Lanes clipped = ((dValue + eValue) * half - gValue) * simd::min (lift, limit) * inverseDrive;
            (dry * Lanes::load (signal + i) + mix * clipped).store (signal + i);
        }
    });
}

// The recursive half of the ageing: gain rider and 800 Hz split, level follower and wear.
void TapeDamage::rideGain (int numSamples)
{
    simd::dispatch ([&]<typename>
    {
        const Double2 b = all (k.ageingSquared), riderKnee = all (k.riderKnee);
        const Double2 fall = all (riderFall), fallIn = all (1.0 - riderFall);
        const Double2 rise = all (riderRise), riseIn = all (1.0 - riderRise);
        const Double2 p = all (splitCoefficient), pIn = all (1.0 - splitCoefficient);
        const Double2 one = all (1.0);
        Double2 r = rider, split = splitState, level = ageingLevel, w = wear;

        for (int i = 0; i < numSamples; ++i)
        {
            const Double2 x = signal[i];
            const Double2 c = simd::abs (x);
            // Above the knee the target gain drops in proportion to the excess, down to 0.4. With
            // ageing 1 the knee is 0.1, so a sample of 0.5 gives 1 - 0.4 * 1.5 = 0.4.
            const Double2 target = select (c > riderKnee, simd::max (one - (c - riderKnee) * b * all (1.5), all (0.4)), one);
            const Double2 fallen = fallIn * target + fall * r, risen = riseIn * target + rise * r;
            // Gain falls with the 0.1 s coefficient and recovers with the 0.5 s one, so loud
            // passages duck quickly and come back slowly.
            r = select (r > target, fallen, risen);
            riders[i] = r;

            split = pIn * x + p * split;
            // Only the band below the split is ridden; the rest passes at full gain, and a rider
            // of 1 returns the input.
            signal[i] = x - split + r * split;

            // Uses the level from before the rider's gain, so the later compression reacts to the
            // incoming signal.
            level = level + (c - level) * select (c > level, all (0.002), all (0.0002));
            ageingLevels[i] = level;

            // Wear builds with signal energy and leaks slowly, settling near 4 c² b within the 0
            // to 0.8 limits. A steady 0.4 at ageing 1 heads for 4 * 0.16 = 0.64.
            w = w + c * c * b * all (8e-5);
            w = w - w * all (2e-5);
            w = simd::max (all (0.0), simd::min (all (0.8), w));
            wears[i] = w;
        }

        rider = r, splitState = split, ageingLevel = level, wear = w;
    });
}

// The stateless middle of the ageing: renormalisation, compression and the wear low-pass's pole.
void TapeDamage::shapeAgeing (int numSamples)
{
    simd::dispatch ([&]<typename Isa>
    {
        using Lanes = typename Isa::FourDoubles;
        const Lanes onset = Lanes::broadcast (k.compressionOnset), knee = Lanes::broadcast (k.compressionKnee);
        const Lanes exponent = Lanes::broadcast (k.compressionExponent);
        const Lanes cornerScale = Lanes::broadcast (k.wearCornerScale);
        const Lanes one = Lanes::broadcast (1.0), half = Lanes::broadcast (0.5);

        for (int i = 0; i < numSamples; i += 2)
        {
            const Lanes r = Lanes::load (riders + i);
            // Dividing by the mean of the rider and 1 gives back part of the lost level: at a
            // rider of 0.4 the divisor is 0.7, so lows end at about 0.57 and highs at about 1.43.
            Lanes y = Lanes::load (signal + i) / simd::max (half * r + half, half);
            const Lanes level = Lanes::load (ageingLevels + i);
            // The log and exponentials are skipped when no lane needs them. If one does, its
            // neighbours come to no harm: between knee and onset the product is 1, and at or below
            // the knee the select keeps y.
            if (simd::anySet (level > onset))
            {
                const Lanes ratio = simd::exp (exponent * simd::log (level / knee));
                // A ratio of 0.3 gives a gain of 1 / 0.4 = 2.5 and a net factor of 0.75.
                const Lanes gain = simd::min (one / simd::max (ratio, Lanes::broadcast (0.4)), Lanes::broadcast (3.5));
                y = select (level > knee, gain * ratio * y, y);
            }
            y.store (signal + i);

            const Lanes w = Lanes::load (wears + i);
            // More wear lowers the corner: 18000 Hz at none, 10000 Hz at the 0.8 limit.
            const Lanes corner = simd::max (Lanes::broadcast (4000.0), Lanes::broadcast (18000.0) - Lanes::broadcast (10000.0) * w);
            simd::exp (corner * cornerScale).store (wearPoles + i);
        }
    });
}

// The wear low-pass and its mix, out to the channels.
void TapeDamage::wearAndStore (double* left, double* right, int numSamples)
{
    simd::dispatch ([&]<typename>
    {
        const Double2 b = all (k.ageingSquared), one = all (1.0);
        Double2 lowPass = wearState;
        for (int i = 0; i < numSamples; ++i)
        {
            // The pole changes with each sample, so this recursion runs after shapeAgeing() has
            // filled them. At wear 0.8 and ageing 1 the low-passed share is 0.7 * 0.8 = 0.56.
            const Double2 y = signal[i], q = wearPoles[i];
            lowPass = (one - q) * y + q * lowPass;
            const Double2 t = all (0.7) * wears[i] * b;
            ((one - t) * y + t * lowPass).store (left, right, i);
        }
        wearState = lowPass;
    });
}

// Edits the channels in place. With all four settings at zero it returns before touching samples
// or filter state.
void TapeDamage::process (double* left, double* right, int numSamples)
{
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;
    if (saturation + wander + bandwidth + ageing < activeThreshold)
        return;

    // Wander counts as well, because its offset is generated in the saturation pass even when the
    // saturation amount is 0.
    const bool saturationOn = saturation > activeThreshold || wander > activeThreshold;
    const bool ageingOn = ageing > activeThreshold;
    // Chunks keep each pass within the scratch arrays; filter and level states carry across the
    // boundaries, so the split doesn't restart them.
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int length = std::min (chunkSize, numSamples - start);
        double* l = left + start;
        double* r = right + start;
        bandLimitAndDrive (l, r, length, saturationOn);
        if (saturationOn)
            saturate (length);
        if (ageingOn)
        {
            rideGain (length);
            shapeAgeing (length);
            wearAndStore (l, r, length);
        }
        else
            for (int i = 0; i < length; ++i)
                signal[i].store (l, r, i);
    }
}
