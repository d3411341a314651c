#include "DerezStage.h"

#include "dsp/simd/CpuDispatch.h"
#include "dsp/filters/OnePoleCoefficients.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
using simd::Double2;

constexpr double twoPi = 6.283185307179586;
constexpr double holdRateA = 16000.0, holdRateB = 9000.0;
constexpr double quantiserSteps = 127.0;
constexpr double envelopeFloor = 1.0e-4;
constexpr float activityThreshold = 1.0e-4f;

// Nearest whole number, halves away from zero, as std::round; for |x| < 2^31.
template <typename Lanes>
Lanes roundHalfAway (Lanes x)
{
    const Lanes whole = simd::truncate (x), fraction = x - whole;
    const Lanes zero = Lanes::broadcast (0.0), one = Lanes::broadcast (1.0);
    return whole + select (fraction >= Lanes::broadcast (0.5), one, zero)
           - select (fraction <= Lanes::broadcast (-0.5), one, zero);
}

// Steps of the envelope-relative quantiser; a value beyond the envelope is clamped to its full scale.
template <typename Lanes>
Lanes quantise (Lanes x, Lanes envelope)
{
    const Lanes steps = Lanes::broadcast (quantiserSteps);
    const Lanes clamped = simd::min (Lanes::broadcast (1.0), simd::max (Lanes::broadcast (-1.0), x / envelope));
    return roundHalfAway (clamped * steps) * envelope / steps;
}
} // namespace

void DerezStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    attack = timeCoefficient (0.001, sampleRate);
    release = timeCoefficient (0.1, sampleRate);
    designAntiAlias (holdRateA, pathA);
    designAntiAlias (holdRateB, pathB);
    reset();
}

void DerezStage::reset()
{
    for (auto* path : { &pathA, &pathB })
    {
        path->s1 = path->s2 = {};
        path->held = Double2 {};
    }
    envelope = Double2::broadcast (envelopeFloor);
    counterA = counterB = 0.0;
    active = false;
}

// Butterworth (Q = 1 / sqrt 2) low-pass below the hold rate's Nyquist, kept under 0.225 of the sample rate.
void DerezStage::designAntiAlias (double holdRate, Path& path)
{
    const double corner = std::min (0.45 * 0.5 * sampleRate, 0.45 * holdRate);
    const double w = twoPi * corner / sampleRate;
    const double c = std::cos (w), alpha = std::sin (w) / std::sqrt (2.0), norm = 1.0 + alpha;

    path.b0 = path.b2 = Double2::broadcast ((1.0 - c) / 2.0 / norm);
    path.b1 = Double2::broadcast ((1.0 - c) / norm);
    path.a1 = Double2::broadcast (-2.0 * c / norm);
    path.a2 = Double2::broadcast ((1.0 - alpha) / norm);
}

void DerezStage::process (double* left, double* right, int numSamples, float startAmount, float endAmount)
{
    if (numSamples < 1)
        return;

    if (startAmount < activityThreshold && endAmount < activityThreshold)
    {
        active = false;
        return;
    }

    // Coming back from rest starts clean.
    if (! active)
        reset();
    active = true;
    processActive (left, right, numSamples, startAmount, endAmount);
}

// Both channels in the lanes. Dispatched: AVX2's fused multiply-adds shorten the filters' chains from sample
// to sample, which bound this loop.
void DerezStage::processActive (double* left, double* right, int numSamples, double startAmount,
                                double endAmount)
{
    simd::dispatch ([&]<typename Isa>
    {
        // Paths A and B side by side: A's left and right in the low lanes, B's in the high ones.
        using Lanes = typename Isa::FourDoubles;
        const double periodA = sampleRate / holdRateA, periodB = sampleRate / holdRateB;
        const double step = (endAmount - startAmount) / numSamples;
        const Double2 attackCoefficient = Double2::broadcast (attack), releaseCoefficient = Double2::broadcast (release);
        const Double2 floor = Double2::broadcast (envelopeFloor);

        // Held in registers for the loop: the audio pointers could alias the members.
        const auto both = [this] (Double2 Path::* member) { return Lanes::pair (pathA.*member, pathB.*member); };
        const Lanes b0 = both (&Path::b0), b1 = both (&Path::b1), b2 = both (&Path::b2);
        const Lanes a1 = both (&Path::a1), a2 = both (&Path::a2);
        Lanes s1[2] = { Lanes::pair (pathA.s1[0], pathB.s1[0]), Lanes::pair (pathA.s1[1], pathB.s1[1]) };
        Lanes s2[2] = { Lanes::pair (pathA.s2[0], pathB.s2[0]), Lanes::pair (pathA.s2[1], pathB.s2[1]) };
        Lanes held = Lanes::pair (pathA.held, pathB.held);
        Double2 level = envelope;
        double amount = startAmount, phaseA = counterA, phaseB = counterB;

        // A steady amount keeps its weights; a moving one takes new weights for every sample.
        const auto wetWeight = [] (double f) { return Double2::broadcast (std::clamp (2.0 * f, 0.0, 1.0)); };
        const auto blendWeight = [] (double f) { return Double2::broadcast (std::clamp (2.0 * (f - 0.5), 0.0, 1.0)); };
        const bool moving = ! juce::exactlyEqual (step, 0.0);
        Double2 wet = wetWeight (amount + step), blend = blendWeight (amount + step);
        const Lanes holdBoth = Lanes::broadcast (1.0), holdNone = Lanes::broadcast (0.0);
        const Lanes holdOnlyA = Lanes::pair (Double2::broadcast (1.0), Double2::broadcast (0.0));
        const Lanes holdOnlyB = Lanes::pair (Double2::broadcast (0.0), Double2::broadcast (1.0));

        for (int i = 0; i < numSamples; ++i)
        {
            amount += step;
            if (moving)
            {
                wet = wetWeight (amount);
                blend = blendWeight (amount);
            }

            // Both channels hold on the same samples: the counters are shared.
            phaseA += 1.0;
            const bool holdA = phaseA >= periodA;
            if (holdA)
                phaseA -= periodA;
            phaseB += 1.0;
            const bool holdB = phaseB >= periodB;
            if (holdB)
                phaseB -= periodB;

            const Double2 x = Double2::load (left, right, i);
            const Double2 magnitude = simd::abs (x);
            const Double2 coefficient = select (magnitude > level, attackCoefficient, releaseCoefficient);
            level = simd::max (floor, (level - magnitude) * coefficient + magnitude);

            // Two transposed direct form II sections in series, both paths at once.
            Lanes y = Lanes::frames (x);
            for (size_t n = 0; n < 2; ++n)
            {
                const Lanes u = y;
                y = b0 * u + s1[n];
                s1[n] = b1 * u - a1 * y + s2[n];
                s2[n] = b2 * u - a2 * y;
            }

            if (holdA || holdB)
            {
                const Lanes hold = holdA ? (holdB ? holdBoth : holdOnlyA) : holdOnlyB;
                held = select (hold > holdNone, quantise (y, Lanes::frames (level)), held);
            }

            const Double2 heldA = held.lowHalf(), heldB = held.highHalf();
            const Double2 reduced = heldA + blend * (heldB - heldA);
            (x + wet * (reduced - x)).store (left, right, i);
        }

        for (size_t n = 0; n < 2; ++n)
        {
            pathA.s1[n] = s1[n].lowHalf(), pathB.s1[n] = s1[n].highHalf();
            pathA.s2[n] = s2[n].lowHalf(), pathB.s2[n] = s2[n].highHalf();
        }
        pathA.held = held.lowHalf();
        pathB.held = held.highHalf();
        envelope = level;
        counterA = phaseA;
        counterB = phaseB;
    });
}
