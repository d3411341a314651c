/*
 * Adds tape colour to a stereo block in place, in chunks of up to 64 frames. The stateless clip
 * first writes a chunk into a local buffer, then the recursive pass takes that buffer through
 * emphasis, de-emphasis, a roll-off and optional hiss, and overwrites the input. The clip thus
 * comes ahead of both emphasis stages. Filter states and noise generators carry on from chunk to
 * chunk until a reset. prepare has to run before the first process, since the clip's scales and
 * gains and the filter coefficients start at zero.
 */
#include "TapeModel.h"

#include "dsp/simd/CpuDispatch.h"
#include "dsp/simd/LaneMath.h"
#include "dsp/filters/OnePoleCoefficients.h"
#include "XorshiftPair.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
using simd::Double2;

constexpr double hissThreshold = 1e-6;
// Has to stay even: for an odd length the clip still stores a whole pair, so 63 frames fill
// entries 62 and 63 in the last step.
constexpr int chunkSize = 64;

// Linear in decibels: a base of 0 gives -66 dB (a gain of about 0.0005), a base of 1 gives -40 dB
// (0.01).
double shapedHissGain (double hissBase) { return std::pow (10.0, (26.0 * hissBase - 66.0) / 20.0); }
} // namespace

void TapeModel::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    emphasisCoefficient = cornerCoefficient (3180.0, sampleRate);
    // Called directly, because the setters skip unchanged values: they would miss a new sample
    // rate, and a drive left at its default would keep the initial zeros.
    updateSpeedCoefficients();
    updateDriveScaling();
    hissGain = shapedHissGain (hissBase);
    reset();
}

void TapeModel::reset()
{
    emphasisState = deEmphasisState = toneState = Double2 {};
    hissReference = hissOutput = hissLowPass = levelFollower = Double2 {};
    // Seeds set since the last reset take effect here, and the same seeds replay the same noise
    // after each reset.
    hissStates = hissSeeds;
}

void TapeModel::setTapeSpeed (double speed)
{
    if (juce::exactlyEqual (speed, tapeSpeed))
        return;
    tapeSpeed = speed;
    updateSpeedCoefficients();
}

void TapeModel::updateSpeedCoefficients()
{
    // A speed of 0.25 puts the roll-off at 10500 Hz and the hiss output corner at 13500 Hz; the
    // other two corners depend on the sample rate alone.
    toneCoefficient = cornerCoefficient (std::max (2000.0, 10000.0 * tapeSpeed + 8000.0), sampleRate);
    hissLowPassCoefficient = cornerCoefficient (1000.0, sampleRate);
    hissReferenceCoefficient = cornerCoefficient (100.0, sampleRate);
    hissOutputCoefficient = cornerCoefficient (6000.0 * tapeSpeed + 12000.0, sampleRate);
}

void TapeModel::updateDriveScaling()
{
    // Below the normalisation's floor the small-signal gain stays at 1 for a drive of 1.
    const double normalisation = std::max (3.0 * std::tanh (drive / 3.0), 1.0);
    positiveScale = drive / 3.0;
    // The factor 1.15 drives the negative half harder and is divided out again in its gain, so
    // both halves meet at zero with the same slope while the negative one levels off lower. At a
    // drive of 1 the limits are 3 and about -2.61.
    negativeScale = 1.15 * drive / 3.0;
    positiveGain = drive * 3.0 / normalisation;
    negativeGain = drive * 3.0 / (1.15 * normalisation);
}

// The sub-block's settings; what derives from them is recomputed only when they change.
void TapeModel::setSettings (double driveAmount, double emphasisAmount, double hissBaseAmount, double hissLevelAmount)
{
    if (! juce::exactlyEqual (driveAmount, drive))
    {
        drive = driveAmount;
        updateDriveScaling();
    }
    if (! juce::exactlyEqual (hissBaseAmount, hissBase))
    {
        hissBase = hissBaseAmount;
        hissGain = shapedHissGain (hissBase);
    }
    emphasis = emphasisAmount;
    hissLevel = hissLevelAmount;
}

void TapeModel::process (double* left, double* right, int numSamples)
{
    if (left == nullptr || right == nullptr)
        return;
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int length = std::min (chunkSize, numSamples - start);
        Double2 saturated[chunkSize];
        saturate (left + start, right + start, saturated, length);
        filter (left + start, right + start, saturated, length);
    }
}

// The clip, two frames at a time: it has no state, so its samples overlap freely (an odd count clips
// one spare frame, read from the last one).
void TapeModel::saturate (const double* left, const double* right, Double2* saturated, int numSamples) const
{
    simd::dispatch ([&]<typename Isa>
    {
        using Lanes = typename Isa::FourDoubles;
        const Lanes zero = Lanes::broadcast (0.0);
        const Lanes upScale = Lanes::broadcast (positiveScale), downScale = Lanes::broadcast (negativeScale);
        const Lanes upGain = Lanes::broadcast (positiveGain), downGain = Lanes::broadcast (negativeGain);
        for (int i = 0; i < numSamples; i += 2)
        {
            const Lanes x = i + 1 < numSamples ? Lanes::frames (left, right, i) : Lanes::frames (Double2::load (left, right, i));
            const auto positive = x >= zero;
            const Lanes clipped = simd::tanh (x * select (positive, upScale, downScale));
            (clipped * select (positive, upGain, downGain)).store (saturated + i);
        }
    });
}

// The emphasis pair, the roll-off and the hiss: the recursive part, both channels at once.
void TapeModel::filter (double* left, double* right, const Double2* saturated, int numSamples)
{
    simd::dispatch ([&]<typename>
    {
        const Double2 g = Double2::broadcast (emphasisCoefficient), gIn = Double2::broadcast (1.0 - emphasisCoefficient);
        const Double2 o = Double2::broadcast (toneCoefficient), oIn = Double2::broadcast (1.0 - toneCoefficient);
        const Double2 emphasisGain = Double2::broadcast (emphasis * 1.8);
        const bool hissOn = hissBase >= hissThreshold && hissLevel >= hissThreshold;

        const Double2 a = Double2::broadcast (hissLowPassCoefficient), aIn = Double2::broadcast (1.0 - hissLowPassCoefficient);
        const Double2 b = Double2::broadcast (hissReferenceCoefficient), bIn = Double2::broadcast (1.0 - hissReferenceCoefficient);
        const Double2 c = Double2::broadcast (hissOutputCoefficient), cIn = Double2::broadcast (1.0 - hissOutputCoefficient);
        const Double2 half = Double2::broadcast (0.5), follow = Double2::broadcast (0.001);
        const Double2 shapedGain = Double2::broadcast (hissGain * hissLevel);
        const Double2 followingGain = Double2::broadcast (0.1 * hissBase * hissLevel);

        // States in locals: the output stores could otherwise alias them and force reloads.
        Double2 e = emphasisState, r = deEmphasisState, t = toneState;
        Double2 p = hissLowPass, q = hissReference, v = hissOutput, f = levelFollower;
        XorshiftPair generators (hissStates);

        for (int i = 0; i < numSamples; ++i)
        {
            const Double2 y = saturated[i];
            e = gIn * y + g * e;
            // Lifts what lies above the corner by adding back the difference from the low-pass.
            // With an emphasis of 0 this line and the matching cut below change nothing, and only
            // the roll-off remains.
            const Double2 h = y + (y - e) * emphasisGain;
            r = gIn * h + g * r;
            const Double2 z = h - (h - r) * emphasisGain;
            t = oIn * z + o * t;
            Double2 out = t;
            // While the hiss is off its filters, level follower and generators stand still, and
            // they resume from the same values later.
            if (hissOn)
            {
                const Double2 m1 = generators.nextBipolar();
                p = aIn * m1 + a * p;
                const Double2 raised = m1 + half * (m1 - p);
                // Subtracting this slow low-pass below takes the lows out of the noise, and the
                // output low-pass then limits its top.
                q = bIn * raised + b * q;
                const Double2 m2 = generators.nextBipolar();
                v = cIn * (raised - q) + c * v;
                // Moves a thousandth of the way per sample, a time constant of about 1000 samples
                // at any sample rate, or 23 ms at 44.1 kHz.
                f = f + follow * (simd::abs (t) - f);
                // Hiss is added to the output and not to the roll-off's state, so it is never
                // filtered again. The second noise scales with the followed level and fades with
                // the programme, while the shaped one stays constant.
                out = t + (shapedGain * v + m2 * f * followingGain);
            }
            out.store (left, right, i);
        }

        emphasisState = e, deEmphasisState = r, toneState = t;
        hissLowPass = p, hissReference = q, hissOutput = v, levelFollower = f;
        hissStates = generators.getStates();
    });
}
