/*
 * Turns crossover frequencies into filter coefficients and loads them, with the band gains, into
 * four-lane sections. A crossover is one first-order and two second-order sections, with its
 * high-pass and low-pass sides in separate lanes. Loading coefficients leaves the filter memories
 * as they are, and clear() zeroes the memories alone.
 */
#include "BandReturnFilter.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace
{
// Bilinear transform of s^2 + damping * s + 1, normalised by a0: g = 1 with damping 1 gives
// inverseA0 = 1/3, a1 = 0 and a2 = 1/3.
SecondOrderCoefficients secondOrder (float g, float damping)
{
    const float gSquared = g * g;
    const float inverseA0 = 1.0f / (gSquared + damping * g + 1.0f);
    return { 2.0f * (1.0f - gSquared) * inverseA0, (gSquared - damping * g + 1.0f) * inverseA0, inverseA0,
             gSquared * inverseA0 };
}
} // namespace

CrossoverDesign CrossoverDesign::forFrequency (float frequency, float piOverRate)
{
    // The cap keeps tan short of its pole at pi / 2, where g would reach 0 and then turn negative.
    // A frequency of a quarter of the rate gives g = 1.
    constexpr float highestAngle = 0.4f * 3.1415927f; // 0.4 of the rate
    const float g = 1.0f / std::tan (std::fmin (frequency * piOverRate, highestAngle));
    return { { g, 1.0f - g, 1.0f / (1.0f + g) }, secondOrder (g, outerDamping), secondOrder (g, innerDamping) };
}

void BandReturnFilter::CrossoverLanes::setCoefficients (const CrossoverDesign& design)
{
    // Lanes 0 and 1 high-pass, 2 and 3 low-pass.
    const auto highThenLow = [] (float high, float low) { return tank::Lanes4 { high, high, low, low }; };
    const auto& k = design.first;
    first.gain = highThenLow (k.g, 1.0f);
    first.previousWeight = highThenLow (-1.0f, 1.0f);
    first.feedback = tank::broadcast<tank::Lanes4> (k.feedback);
    first.scale = tank::broadcast<tank::Lanes4> (k.scale);

    // High-pass and low-pass share their poles, so a1 and a2 fill all lanes and only the
    // numerators differ.
    for (auto [section, coefficients] : { std::pair { &outer, &design.outer }, std::pair { &inner, &design.inner } })
    {
        section->a1 = tank::broadcast<tank::Lanes4> (coefficients->a1);
        section->a2 = tank::broadcast<tank::Lanes4> (coefficients->a2);
        section->middle = highThenLow (-2.0f, 2.0f);
        section->outputGain = highThenLow (coefficients->highPassGain, coefficients->inverseA0);
    }
}

void BandReturnFilter::setCoefficients (const BandReturnCoefficients& coefficients)
{
    highCrossover.setCoefficients (coefficients.high);
    lowCrossover.setCoefficients (coefficients.low);
    // Borrows the poles of the low crossover's outer section, so both must change together.
    highPhaseMatch.a1 = tank::broadcast<tank::Lanes4> (coefficients.low.outer.a1);
    highPhaseMatch.a2 = tank::broadcast<tank::Lanes4> (coefficients.low.outer.a2);
    lowGain = coefficients.lowGain;
    midGain = coefficients.midGain;
    highGain = coefficients.highGain;
}

void BandReturnFilter::clear()
{
    for (auto* crossover : { &highCrossover, &lowCrossover })
    {
        crossover->first.inputPrevious = crossover->first.output = tank::Lanes4 {};
        crossover->outer.v1 = crossover->outer.v2 = crossover->inner.v1 = crossover->inner.v2 = tank::Lanes4 {};
    }

    // This memory lies outside both crossovers, so the loop above does not reach it.
    highPhaseMatch.v1 = highPhaseMatch.v2 = tank::Lanes4 {};
}
