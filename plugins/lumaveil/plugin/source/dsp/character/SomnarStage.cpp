/*
 * Runs a stereo block in place through tape model, tape damage, DC blocker and tone, then fades
 * the result against an untouched copy of the input near zero amount. setBlockSettings() stores
 * start and end values for three controls; process() turns them into unit settings at the start of
 * each sub-block and hands the finished wet signal to finish(). prepare() has to come before
 * process(), since it sizes the dry copy and sets the rate behind the filter corners. Tone and DC
 * blocker state carry over from block to block, so the blocks have to arrive in order.
 */
#include "SomnarStage.h"

#include "dsp/simd/CpuDispatch.h"
#include "dsp/filters/OnePoleCoefficients.h"
#include "SomnarCurves.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
using simd::Double2;

constexpr double activeThreshold = 1e-4;
constexpr double tapeSpeed = 0.25;
// Frames between setting updates while a control moves; shorter follows ramps more closely but
// calls configureUnits() more often.
constexpr int subBlockSize = 32;
constexpr std::uint32_t tapeSeeds[2] = { 501, 607 };
constexpr std::uint32_t damageSeeds[2] = { 701, 811 };

Double2 all (double x) { return Double2::broadcast (x); }
} // namespace

void SomnarStage::prepare (double newSampleRate, int newMaximumBlockSize)
{
    sampleRate = newSampleRate;
    maximumBlockSize = std::max (1, newMaximumBlockSize);

    tape.setHissSeeds (tapeSeeds[0], tapeSeeds[1]);
    tape.prepare (sampleRate);
    damage.setSeeds (damageSeeds[0], damageSeeds[1]);
    damage.setSampleRate (sampleRate);
    for (auto& channel : dry)
        channel.assign ((size_t) maximumBlockSize, 0.0);
    dcCoefficient = cornerCoefficient (60.0, sampleRate);
    presenceCoefficient = cornerCoefficient (1200.0, sampleRate);
    // No tone amount from process() is negative, so -1 makes the next setToneAmount() recompute
    // its corners for the new sample rate.
    toneAmount = -1.0;
    reset();
}

// Clears signal history only: the ramps, the tone coefficients and the dry copy stay as they are.
void SomnarStage::reset()
{
    tape.reset();
    damage.reset();
    tone = {};
    dcBlocker = {};
}

void SomnarStage::setBlockSettings (double somnarStart, double somnarEnd, double hissStart, double hissEnd,
                                    double saturationStart, double saturationEnd)
{
    auto unit = [] (double v) { return std::clamp (v, 0.0, 1.0); };
    somnar = { unit (somnarStart), unit (somnarEnd) };
    hiss = { unit (hissStart), unit (hissEnd) };
    saturation = { unit (saturationStart), unit (saturationEnd) };
}

// The fraction is the position within the block. With somnar and saturation both at 1, tapeDrive
// is 0.45 and the tape gets 1 + 5 * 0.45 = 3.25.
void SomnarStage::configureUnits (double fraction)
{
    const double g = somnar.at (fraction);
    const double sat = saturation.at (fraction);
    const double h = hiss.at (fraction);

    const double tapeDrive = macroCurve (g, 0.1, 0.28, 0.36, 0.40, 0.425, 0.45);
    const double emphasis = macroCurve (g, 0.1, 0.2, 0.275, 0.3, 0.375, 0.375);
    // Stays 0 up to a somnar amount of 0.8, then climbs to 0.03; at 0.9 it is 0.015.
    const double hissBase = macroCurve (g, 0.0, 0.0, 0.0, 0.0, 0.0, 0.03);
    const double damageSaturation = macroCurve (g, 0.08, 0.1, 0.16, 0.201, 0.25, 0.25);
    const double bandwidth = macroCurve (g, 0.1, 0.28, 0.35, 0.35, 0.45, 0.45);
    const double ageing = macroCurve (g, 0.1, 0.2, 0.25, 0.3, 0.35, 0.35);

    tape.setSettings (1.0 + 5.0 * tapeDrive * sat, emphasis, hissBase, std::clamp (h * h, 0.0, 1.0));
    damage.setSettings (damageSaturation * sat, g, bandwidth, ageing);
}

// A higher amount narrows the band from both ends. At 0.45 the low-pass corner is 20000 *
// 0.05^0.45, about 5200 Hz, and the high-pass corner is 65 Hz.
void SomnarStage::setToneAmount (double amount)
{
    if (juce::exactlyEqual (amount, toneAmount))
        return;
    toneAmount = amount;
    toneLowPass = cornerCoefficient (std::max (800.0, 20000.0 * std::pow (0.05, amount)), sampleRate);
    toneHighPass = cornerCoefficient (20.0 + 100.0 * amount, sampleRate);
}

// DC blocker, then the tone and the fade from the dry copy where they are on, both channels at once.
template <bool withTone, bool withFade>
void SomnarStage::finish (double* left, double* right, int numSamples, double fadeStart, double fadeEnd)
{
    simd::dispatch ([&]<typename>
    {
        const Double2 r = all (dcCoefficient);
        const Double2 a1 = all (toneLowPass), a1In = all (1.0 - toneLowPass);
        const Double2 a2 = all (toneHighPass), a2In = all (1.0 - toneHighPass);
        const Double2 a3 = all (presenceCoefficient), a3In = all (1.0 - presenceCoefficient);
        const Double2 presenceGain = all (0.4 * toneAmount);
        const double fadeStep = numSamples < 2 ? 0.0 : 1.0 / (numSamples - 1);
        auto dc = dcBlocker;
        auto s = tone;

        for (int i = 0; i < numSamples; ++i)
        {
            const Double2 input = Double2::load (left, right, i);
            // The right-hand side still reads the old output before the assignment replaces it;
            // the old input is likewise needed here, so it is updated afterwards.
            Double2 x = dc.previousOutput = input - dc.previousInput + r * dc.previousOutput;
            dc.previousInput = input;

            if constexpr (withTone)
            {
                s.lowPass1 = a1In * x + a1 * s.lowPass1;
                s.lowPass2 = a1In * s.lowPass1 + a1 * s.lowPass2;
                s.lowPass3 = a1In * s.lowPass2 + a1 * s.lowPass3;
                x = s.lowPass3;
                // The high-pass and the presence boost both subtract a one-pole low-pass from the
                // signal. At amount 0.45 the part above the presence corner is added back at 0.18.
                s.highPassReference = a2In * x + a2 * s.highPassReference;
                x = x - s.highPassReference;
                s.presenceReference = a3In * x + a3 * s.presenceReference;
                x = x + presenceGain * (x - s.presenceReference);
            }

            if constexpr (withFade)
            {
                // The step divides by numSamples - 1, so the last frame lands on fadeEnd; a single
                // frame uses fadeStart.
                const Double2 w = all (fadeStart + i * fadeStep * (fadeEnd - fadeStart));
                x = (all (1.0) - w) * Double2::load (dry[0].data(), dry[1].data(), i) + w * x;
            }
            x.store (left, right, i);
        }

        dcBlocker = dc;
        tone = s;
    });
}

void SomnarStage::process (double* left, double* right, int numSamples)
{
    if ((somnar.start < activeThreshold && somnar.end < activeThreshold) || numSamples <= 0)
        return;

    // The tone follows the block's end value alone and doesn't ramp: somnar 0.2 gives 0.1 + 0.25 *
    // 0.1 * 4 = 0.2.
    const double amount = macroCurve (somnar.end, 0.1, 0.35, 0.45, 0.45, 0.45, 0.45);
    // The wet share reaches 1 at a somnar amount of 0.01, so 0.005 is an even mix and larger
    // amounts need no dry copy.
    const double fadeStart = std::min (somnar.start / 0.01, 1.0);
    const double fadeEnd = std::min (somnar.end / 0.01, 1.0);
    const bool withTone = amount > activeThreshold;
    const bool withFade = fadeStart < 1.0 || fadeEnd < 1.0;

    numSamples = std::min (numSamples, maximumBlockSize);
    // The copy has to be taken before the units run, because they overwrite left and right.
    if (withFade)
    {
        std::copy_n (left, numSamples, dry[0].begin());
        std::copy_n (right, numSamples, dry[1].begin());
    }

    // Without ramps every sub-block has the same settings, so the units take the block in one go.
    const bool steady = juce::exactlyEqual (somnar.start, somnar.end) && juce::exactlyEqual (hiss.start, hiss.end)
                        && juce::exactlyEqual (saturation.start, saturation.end);
    const int step = steady ? numSamples : subBlockSize;
    tape.setTapeSpeed (tapeSpeed);
    for (int start = 0; start < numSamples; start += step)
    {
        // The fraction stays below 1: 96 moving samples use 0, 1/3 and 2/3, and the end value is
        // left to the next block.
        configureUnits (numSamples < 2 ? 0.0 : (double) start / numSamples);
        const int length = std::min (step, numSamples - start);
        tape.process (left + start, right + start, length);
        damage.process (left + start, right + start, length);
    }

    // finish() reads the coefficients set here, so this comes first.
    setToneAmount (amount);
    if (withTone)
        withFade ? finish<true, true> (left, right, numSamples, fadeStart, fadeEnd)
                 : finish<true, false> (left, right, numSamples, fadeStart, fadeEnd);
    else
        withFade ? finish<false, true> (left, right, numSamples, fadeStart, fadeEnd)
                 : finish<false, false> (left, right, numSamples, fadeStart, fadeEnd);
}
