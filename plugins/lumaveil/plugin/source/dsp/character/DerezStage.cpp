#include "DerezStage.h"

#include "dsp/simd/CpuDispatch.h"
#include "dsp/filters/OnePoleCoefficients.h"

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
Double2 roundHalfAway (Double2 x)
{
    const Double2 whole = simd::truncate (x), fraction = x - whole;
    const Double2 zero = Double2::broadcast (0.0), one = Double2::broadcast (1.0);
    return whole + select (fraction >= Double2::broadcast (0.5), one, zero)
           - select (fraction <= Double2::broadcast (-0.5), one, zero);
}

// Steps of the envelope-relative quantiser; a value beyond the envelope is clamped to its full scale.
Double2 quantise (Double2 x, Double2 envelope)
{
    const Double2 steps = Double2::broadcast (quantiserSteps);
    const Double2 clamped = simd::min (Double2::broadcast (1.0), simd::max (Double2::broadcast (-1.0), x / envelope));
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
    simd::dispatch ([&]<typename>
    {
        const double periodA = sampleRate / holdRateA, periodB = sampleRate / holdRateB;
        const double step = (endAmount - startAmount) / numSamples;
        const Double2 attackCoefficient = Double2::broadcast (attack), releaseCoefficient = Double2::broadcast (release);
        const Double2 floor = Double2::broadcast (envelopeFloor);

        // Held in registers for the loop: the audio pointers could alias the members.
        Path a = pathA, b = pathB;
        Double2 level = envelope;
        double amount = startAmount, phaseA = counterA, phaseB = counterB;

        // A steady amount keeps its weights; a moving one takes new weights for every sample.
        const auto wetWeight = [] (double f) { return Double2::broadcast (std::clamp (2.0 * f, 0.0, 1.0)); };
        const auto blendWeight = [] (double f) { return Double2::broadcast (std::clamp (2.0 * (f - 0.5), 0.0, 1.0)); };
        const bool moving = step != 0.0;
        Double2 wet = wetWeight (amount + step), blend = blendWeight (amount + step);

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

            const Double2 filteredA = a.filter (x);
            if (holdA)
                a.held = quantise (filteredA, level);
            const Double2 filteredB = b.filter (x);
            if (holdB)
                b.held = quantise (filteredB, level);

            const Double2 reduced = a.held + blend * (b.held - a.held);
            (x + wet * (reduced - x)).store (left, right, i);
        }

        pathA = a;
        pathB = b;
        envelope = level;
        counterA = phaseA;
        counterB = phaseB;
    });
}
