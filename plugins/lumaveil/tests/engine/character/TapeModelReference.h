/*
 * Runs one channel in place through an asymmetric tanh saturation, an emphasis and de-emphasis
 * pair, a roll-off and added hiss, so that a faster model can be compared with it. The filters are
 * one-pole and take their coefficients from one shared formula, and their states carry over
 * between process calls. A new hiss seed takes effect only at the next reset, which prepare also
 * performs.
 */
#pragma once

#include "dsp/character/Xorshift32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace reference
{
// One channel of tape, written plainly with the library's tanh, exp and pow and every coefficient computed where it
// is used: what the two-lane tape model must equal to single precision.
class TapeModel
{
public:
    void setHissSeed (std::uint32_t seed) { hissSeed = seed; }

    void prepare (double rate)
    {
        sampleRate = rate;
        reset();
    }

    void reset()
    {
        emphasisState = deEmphasisState = toneState = 0.0;
        hissLowPass = hissReference = hissOutput = levelFollower = 0.0;
        generator = hissSeed;
    }

    void setSettings (double driveAmount, double speed, double emphasisAmount, double hissBaseAmount, double hissLevelAmount)
    {
        drive = driveAmount;
        tapeSpeed = speed;
        emphasis = emphasisAmount;
        hissBase = hissBaseAmount;
        hissLevel = hissLevelAmount;
    }

    void process (double* samples, int numSamples)
    {
        const double g = corner (3180.0);
        for (int i = 0; i < numSamples; ++i)
        {
            const double x = samples[i];
            const double u = drive * x / 3.0;
            const double c = u >= 0.0 ? std::tanh (u) : std::tanh (1.15 * u) / 1.15;
            // The divisor stays 1 while 3 tanh (drive / 3) is below 1, so drive 1 has unity
            // small-signal gain. At drive 3.25 it is about 2.383: small signals gain 3.25 * 3.25 /
            // 2.383 = 4.432, and positive peaks level off at 9.75 / 2.383 = 4.091.
            const double y = drive * 3.0 * c / std::max (3.0 * std::tanh (drive / 3.0), 1.0);

            emphasisState = (1.0 - g) * y + g * emphasisState;
            // On settled DC the low-pass state equals its input, so the added difference vanishes
            // and the level passes whatever the emphasis.
            const double h = y + (y - emphasisState) * emphasis * 1.8;
            deEmphasisState = (1.0 - g) * h + g * deEmphasisState;
            const double z = h - (h - deEmphasisState) * emphasis * 1.8;

            const double o = corner (std::max (2000.0, 10000.0 * tapeSpeed + 8000.0));
            toneState = (1.0 - o) * z + o * toneState;
            samples[i] = addHiss (toneState);
        }
    }

private:
    double corner (double frequency) const { return std::exp (-2.0 * std::numbers::pi * frequency / sampleRate); }

    double addHiss (double x)
    {
        // Returning before any draw or filter step freezes the hiss, so it later resumes exactly
        // where it stopped.
        if (hissBase < 1e-6 || hissLevel < 1e-6)
            return x;
        const double a = corner (1000.0), b = corner (100.0), c = corner (6000.0 * tapeSpeed + 12000.0);
        const double m1 = 2.0 * xorshift32Uniform (generator) - 1.0;
        hissLowPass = (1.0 - a) * m1 + a * hissLowPass;
        const double w = m1 + 0.5 * (m1 - hissLowPass);
        hissReference = (1.0 - b) * w + b * hissReference;
        // The second draw of the sample must follow m1, as both come from one generator and their
        // order fixes the sequence.
        const double m2 = 2.0 * xorshift32Uniform (generator) - 1.0;
        hissOutput = (1.0 - c) * (w - hissReference) + c * hissOutput;
        levelFollower += 0.001 * (std::abs (x) - levelFollower);
        return x + (std::pow (10.0, (26.0 * hissBase - 66.0) / 20.0) * hissOutput + m2 * levelFollower * 0.1 * hissBase) * hissLevel;
    }

    double sampleRate = 44100.0;
    double drive = 1.0, tapeSpeed = 0.25, emphasis = 0.0, hissBase = 0.0, hissLevel = 0.0;
    double emphasisState = 0.0, deEmphasisState = 0.0, toneState = 0.0;
    double hissLowPass = 0.0, hissReference = 0.0, hissOutput = 0.0, levelFollower = 0.0;
    std::uint32_t generator = 0xdeadbeef, hissSeed = 0xdeadbeef;
};
} // namespace reference
