/*
 * Runs each channel through a tape and then a damage unit in 32-sample sub-blocks, then filters
 * the whole block and blends it with a saved dry copy at low amounts. prepare must come first,
 * since it seeds the units and sizes the dry buffers, and setBlockSettings supplies the start and
 * end values that process reads. Tape and damage settings follow the ramps from sub-block to
 * sub-block, while the tone filters are fixed for the block by the end amount.
 */
#pragma once

#include "TapeDamageReference.h"
#include "TapeModelReference.h"
#include "dsp/character/SomnarCurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace reference
{
// The somnar circuit written plainly: a tape and a damage unit per channel, the DC blocker, the tone section and the
// fade to dry, every coefficient computed where it is used. What the circuit's two-lane loops must equal.
class SomnarStage
{
public:
    void prepare (double rate, int maximumBlockSize)
    {
        sampleRate = rate;
        largestBlock = std::max (1, maximumBlockSize);
        // Fixed seeds make each run repeatable, and different ones keep the channels' noise from
        // being identical.
        const std::uint32_t tapeSeeds[2] = { 501, 607 }, damageSeeds[2] = { 701, 811 };
        for (size_t ch = 0; ch < 2; ++ch)
        {
            tapes[ch].setHissSeed (tapeSeeds[ch]);
            tapes[ch].prepare (rate);
            damage[ch].setSeed (damageSeeds[ch]);
            damage[ch].setSampleRate (rate);
            dry[ch].assign ((size_t) largestBlock, 0.0);
        }
        reset();
    }

    // Clears signal state only. The damage units' random generators run on, because
    // TapeDamage::reset leaves them alone; prepare is what seeds them again.
    void reset()
    {
        for (size_t ch = 0; ch < 2; ++ch)
        {
            tapes[ch].reset();
            damage[ch].reset();
            channels[ch] = {};
        }
    }

    void setBlockSettings (double somnarStart, double somnarEnd, double hissStart, double hissEnd, double saturationStart,
                           double saturationEnd)
    {
        const auto unit = [] (double v) { return std::clamp (v, 0.0, 1.0); };
        somnar = { unit (somnarStart), unit (somnarEnd) };
        hiss = { unit (hissStart), unit (hissEnd) };
        saturation = { unit (saturationStart), unit (saturationEnd) };
    }

    void process (double* left, double* right, int numSamples)
    {
        // Idle blocks return before anything is written, so the audio stays bit for bit the same
        // and the filter states stay frozen.
        if ((somnar.start < 1e-4 && somnar.end < 1e-4) || numSamples <= 0)
            return;
        double* samples[2] = { left, right };
        const double tone = macroCurve (somnar.end, 0.1, 0.35, 0.45, 0.45, 0.45, 0.45);
        // The wet share grows to full at somnar 0.01: an amount of 0.005 gives 0.5.
        const double fadeStart = std::min (somnar.start / 0.01, 1.0), fadeEnd = std::min (somnar.end / 0.01, 1.0);
        // Samples beyond the prepared block size are left unprocessed, since the dry buffers hold
        // no more than that.
        numSamples = std::min (numSamples, largestBlock);
        for (size_t ch = 0; ch < 2; ++ch)
            std::copy_n (samples[ch], numSamples, dry[ch].begin());

        for (int start = 0; start < numSamples; start += 32)
        {
            // Settings are taken at the sub-block's first sample. With 128 samples from 0.2 to 0.6
            // they use 0.2, 0.3, 0.4 and 0.5; the end value is left for the next block to start
            // from.
            const double f = numSamples < 2 ? 0.0 : (double) start / numSamples;
            const double g = somnar.at (f), sat = saturation.at (f), h = hiss.at (f);
            const int length = std::min (32, numSamples - start);
            for (size_t ch = 0; ch < 2; ++ch)
            {
                // At full amount and saturation the first setting is 1 + 5 * 0.45 = 3.25; without
                // saturation it is 1. Hiss is squared, so 0.5 gives 0.25.
                tapes[ch].setSettings (1.0 + 5.0 * macroCurve (g, 0.1, 0.28, 0.36, 0.40, 0.425, 0.45) * sat, 0.25,
                                       macroCurve (g, 0.1, 0.2, 0.275, 0.3, 0.375, 0.375),
                                       macroCurve (g, 0.0, 0.0, 0.0, 0.0, 0.0, 0.03), std::clamp (h * h, 0.0, 1.0));
                damage[ch].setSettings (macroCurve (g, 0.08, 0.1, 0.16, 0.201, 0.25, 0.25) * sat, g,
                                        macroCurve (g, 0.1, 0.28, 0.35, 0.35, 0.45, 0.45),
                                        macroCurve (g, 0.1, 0.2, 0.25, 0.3, 0.35, 0.35));
            }
            for (size_t ch = 0; ch < 2; ++ch)
                tapes[ch].process (samples[ch] + start, length);
            for (size_t ch = 0; ch < 2; ++ch)
                damage[ch].process (samples[ch] + start, length);
        }

        const double r = corner (60.0);
        // A higher tone darkens the sound: at 0 the low-pass sits at 20 kHz and the high-pass at
        // 20 Hz, at 0.45 they are at about 5.2 kHz and 65 Hz.
        const double a1 = corner (std::max (800.0, 20000.0 * std::pow (0.05, tone))), a2 = corner (20.0 + 100.0 * tone);
        const double a3 = corner (1200.0);
        // Dividing by numSamples - 1 lets the fade land on fadeEnd at the last sample; a single
        // sample takes fadeStart.
        const double e = numSamples < 2 ? 0.0 : 1.0 / (numSamples - 1);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& c = channels[ch];
            for (int i = 0; i < numSamples; ++i)
            {
                double x = samples[ch][i];
                const double blocked = x - c.previousInput + r * c.previousOutput;
                c.previousInput = x;
                x = c.previousOutput = blocked;
                // Three equal low-passes in series, then a high-pass made by subtracting a slow
                // average, then a lift of what lies above 1200 Hz. Each part works on the result
                // of the one before, so the order matters.
                if (tone > 1e-4)
                {
                    c.lowPass1 = (1.0 - a1) * x + a1 * c.lowPass1;
                    c.lowPass2 = (1.0 - a1) * c.lowPass1 + a1 * c.lowPass2;
                    c.lowPass3 = (1.0 - a1) * c.lowPass2 + a1 * c.lowPass3;
                    x = c.lowPass3;
                    c.highPassReference = (1.0 - a2) * x + a2 * c.highPassReference;
                    x -= c.highPassReference;
                    c.presenceReference = (1.0 - a3) * x + a3 * c.presenceReference;
                    x += 0.4 * tone * (x - c.presenceReference);
                }
                if (fadeStart < 1.0 || fadeEnd < 1.0)
                {
                    // With fadeStart at 0 the first sample is exactly the dry one, so the circuit
                    // enters without a click.
                    const double w = fadeStart + i * e * (fadeEnd - fadeStart);
                    x = (1.0 - w) * dry[ch][(size_t) i] + w * x;
                }
                samples[ch][i] = x;
            }
        }
    }

private:
    struct Ramp
    {
        double start = 0.0, end = 0.0;
        double at (double fraction) const { return start + (end - start) * fraction; }
    };

    // Filter memory of one channel, carried from block to block so that boundaries stay inaudible.
    struct Channel
    {
        double lowPass1 = 0.0, lowPass2 = 0.0, lowPass3 = 0.0, highPassReference = 0.0, presenceReference = 0.0;
        double previousInput = 0.0, previousOutput = 0.0;
    };

    // Feedback coefficient of a one-pole filter; a lower frequency gives a value closer to 1 and a
    // slower filter.
    double corner (double frequency) const { return std::exp (-2.0 * std::numbers::pi * frequency / sampleRate); }

    double sampleRate = 44100.0;
    int largestBlock = 1;
    Ramp somnar, hiss, saturation;
    std::array<TapeModel, 2> tapes;
    std::array<TapeDamage, 2> damage;
    std::array<std::vector<double>, 2> dry;
    std::array<Channel, 2> channels;
};
} // namespace reference
