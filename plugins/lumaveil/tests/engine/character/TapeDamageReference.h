/*
 * Applies up to three steps to each sample: a bandwidth low-pass, a saturation with a randomly
 * wandering offset, and an ageing step that turns down loud low frequencies and dulls the sound as
 * wear builds up. setSeed draws the unit's fixed character and setSampleRate sets the rate behind
 * the filters and ballistics, so both belong before process. A step whose settings are near zero
 * is skipped and its state stands still.
 */
#pragma once

#include "dsp/character/Xorshift32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace reference
{
// One channel of worn tape, written plainly, one sample and one step at a time: what the two-lane tape damage must
// equal to single precision.
class TapeDamage
{
public:
    void setSeed (std::uint32_t seed)
    {
        // The order of the draws is part of the result: process continues from the generator state
        // left here, so adding or removing a draw changes all later noise.
        generator = seed;
        driveSpread = (xorshift32Uniform (generator) - 0.5) * 0.1;
        bias = (xorshift32Uniform (generator) - 0.5) * 0.2;
        bandwidthFactor = 1.0 + (xorshift32Uniform (generator) - 0.5) * 0.3;
        for (int unused = 0; unused < 3; ++unused)
            xorshift32 (generator);
        lowPassFrequency = 8000.0 + (xorshift32Uniform (generator) - 0.5) * 3000.0;
    }

    void setSampleRate (double rate) { sampleRate = rate; }

    // The generator and the seeded constants survive. rider restarts at 1 because it is a gain,
    // and 1 means no reduction.
    void reset()
    {
        bandwidthState = wanderPosition = wanderVelocity = previousDriveMix = inputLevel = driveMixState = 0.0;
        rider = 1.0;
        ageingLevel = wear = wearState = splitState = 0.0;
    }

    void setSettings (double saturationAmount, double wanderAmount, double bandwidthAmount, double ageingAmount)
    {
        saturation = saturationAmount;
        wander = wanderAmount;
        bandwidth = bandwidthAmount;
        ageing = ageingAmount;
    }

    void process (double* samples, int numSamples)
    {
        if (saturation + wander + bandwidth + ageing < 1e-6)
            return;
        for (int i = 0; i < numSamples; ++i)
        {
            double x = samples[i];
            if (bandwidth > 1e-6)
            {
                // The fourth power keeps the cut small until late: 0.45 gives about 19.2 kHz, 1.0
                // gives 1.6 kHz, both before bandwidthFactor.
                const double fc = (1.0 - 0.92 * std::pow (bandwidth, 4.0)) * 20000.0 * bandwidthFactor;
                const double d = corner (std::max (1500.0, fc));
                x = bandwidthState = (1.0 - d) * x + d * bandwidthState;
            }
            if (saturation > 1e-6 || wander > 1e-6)
                x = saturate (x);
            if (ageing > 1e-6)
                x = age (x);
            samples[i] = x;
        }
    }

private:
    double corner (double frequency) const { return std::exp (-2.0 * std::numbers::pi * frequency / sampleRate); }

    // Negative values level off at -1 / 1.2. Positive ones follow tanh up to the knee and then a
    // line of slope 0.05 that joins without a jump: with s = 0.25 the knee is 2.5, and 4.5 gives
    // tanh (2.5) + 0.1, about 1.087.
    static double softClip (double a, double s)
    {
        if (a < 0.0)
            return std::tanh (1.2 * a) / 1.2;
        const double knee = 3.0 - 2.0 * s;
        return a <= knee ? std::tanh (a) : std::tanh (knee) + 0.05 * (a - knee);
    }

    double saturate (double x)
    {
        const double s = saturation, w = wander;
        const double a = std::abs (x);
        inputLevel += (a - inputLevel) * (a > inputLevel ? 0.005 : 0.0005);
        const double u = xorshift32Uniform (generator);
        // A leaky random walk: noise pushes the velocity, the velocity moves the position, and the
        // factors below 1 pull both back towards zero. Louder input pushes harder.
        wanderVelocity = (w * 0.0004 * (0.7 * inputLevel + 0.3) * (u - 0.5) + wanderVelocity) * 0.999;
        wanderPosition = (wanderVelocity + wanderPosition) * 0.9997;
        const double o = (w * bias + wanderPosition) * 0.2;
        const double f = (9.0 * s * s + 1.0) * (1.0 + driveSpread);
        const double e = corner (lowPassFrequency / (3.0 * s * s + 1.0));
        driveMixState = (1.0 - e) * x + e * driveMixState;
        const double c = ((1.0 - 0.6 * s * s) * x + 0.6 * s * s * driveMixState + o) * f;
        const double d = softClip (c, s);
        // Also clips the midpoint between the last driven sample and this one, to be averaged with
        // d. previousDriveMix must be read here before the next line replaces it.
        const double ePrime = softClip ((c + previousDriveMix) / 2.0, s);
        previousDriveMix = c;
        // What the offset alone would produce; subtracting it below keeps the offset from coming
        // out as DC.
        const double g = softClip (o * f, s);
        const double h = std::tanh (inputLevel * f);
        // Undoes the level lost to tanh. For tiny levels the ratio would approach 0 / 0, so it is
        // taken as 1.
        const double lift = h > 0.01 ? inputLevel * f / h : 1.0;
        const double k = ((d + ePrime) / 2.0 - g) * std::min (0.8 * f, lift) / f;
        // Fully wet from s = 1/3 up; s = 0.1 gives 0.3. At s = 0 the input passes unchanged,
        // although the wander keeps drawing random numbers.
        const double m = std::min (3.0 * s, 1.0);
        return (1.0 - m) * x + m * k;
    }

    double age (double x)
    {
        const double b = ageing * ageing;
        const double c = std::abs (x);
        const double d = 0.3 - 0.2 * b;
        // With ageing 0.35, b is 0.1225 and the threshold 0.2755, so a peak of 0.7755 aims for a
        // gain of about 0.91.
        const double target = c > d ? std::max (1.0 - (c - d) * b * 1.5, 0.4) : 1.0;
        const double k = std::exp (-1.0 / ((rider > target ? 0.1 : 0.5) * sampleRate));
        rider = (1.0 - k) * target + k * rider;
        const double p = corner (800.0);
        splitState = (1.0 - p) * x + p * splitState;
        // Only the part below 800 Hz is scaled by rider; the divisor then raises the sum. At rider
        // 0.4 the lows end up at 0.4 / 0.7, about 0.57, and the highs at about 1.43.
        double y = (x - splitState + rider * splitState) / std::max (0.5 * rider + 0.5, 0.5);
        ageingLevel += (c - ageingLevel) * (c > ageingLevel ? 0.002 : 0.0002);
        const double m = 0.25 - 0.15 * b;
        if (ageingLevel > m && m > 0.01)
        {
            const double ratio = std::pow (ageingLevel / m, 1.0 / (2.5 * b + 1.0) - 1.0);
            // The makeup cancels the reduction as long as ratio is at least 0.4. Below that it
            // stays at 2.5, so a ratio of 0.2 leaves half the level.
            y = std::min (3.5, 1.0 / std::max (ratio, 0.4)) * ratio * y;
        }
        // Wear grows with signal energy and leaks slowly, so a steady level c settles near 4 * c *
        // c * b, capped at 0.8.
        wear += c * c * b * 8e-5;
        wear -= wear * 2e-5;
        wear = std::clamp (wear, 0.0, 0.8);
        const double q = corner (std::max (4000.0, 18000.0 - 10000.0 * wear));
        wearState = (1.0 - q) * y + q * wearState;
        const double t = 0.7 * wear * b;
        return (1.0 - t) * y + t * wearState;
    }

    double sampleRate = 44100.0;
    double saturation = 0.0, wander = 0.0, bandwidth = 0.0, ageing = 0.0;
    double driveSpread = 0.0, bias = 0.0, bandwidthFactor = 1.0, lowPassFrequency = 8000.0;
    double bandwidthState = 0.0, wanderPosition = 0.0, wanderVelocity = 0.0, previousDriveMix = 0.0;
    double inputLevel = 0.0, driveMixState = 0.0;
    double rider = 1.0, ageingLevel = 0.0, wear = 0.0, wearState = 0.0, splitState = 0.0;
    // Advanced once per sample by saturate, so skipping that step also pauses the random sequence.
    std::uint32_t generator = 0;
};
} // namespace reference
