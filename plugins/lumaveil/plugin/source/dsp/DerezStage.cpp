/*
 * Reduces the sample rate and resolution of a stereo block in place. Each sample updates its
 * channel's envelope and runs through both low-pass paths; when a path's counter wraps, the
 * filtered value is quantised against that envelope and held, and the output mixes the dry sample
 * with the held values. The coefficients start at zero, so prepare has to run before process. A
 * block at rest leaves the audio untouched and makes the next active one start from reset.
 */
#include "DerezStage.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double holdRateA = 16000.0, holdRateB = 9000.0;
constexpr double quantiserSteps = 127.0;
constexpr double envelopeFloor = 1.0e-4;
constexpr float activityThreshold = 1.0e-4f;

// Steps of the envelope-relative quantiser; a value beyond the envelope is clamped to its full scale.
double quantise (double x, double envelope)
{
    // With an envelope of 0.5, x = 0.3 gives 0.6 * 127 = 76.2, rounded to 76, and so 0.2992. The
    // floor in followEnvelope keeps this divisor above zero.
    return std::round (std::clamp (x / envelope, -1.0, 1.0) * quantiserSteps) * envelope / quantiserSteps;
}
} // namespace

void DerezStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    attack = std::exp (-1.0 / (0.001 * sampleRate));
    release = std::exp (-1.0 / (0.1 * sampleRate));
    designAntiAlias (holdRateA, &Channel::a);
    designAntiAlias (holdRateB, &Channel::b);
    reset();
}

void DerezStage::reset()
{
    for (auto& channel : channels)
    {
        for (auto* path : { &channel.a, &channel.b })
        {
            for (auto& section : path->antiAlias)
                section.s1 = section.s2 = 0.0;
            path->held = 0.0;
        }
        channel.envelope = envelopeFloor;
    }
    counterA = counterB = 0.0;
    active = false;
}

// Butterworth (Q = 1 / sqrt 2) low-pass below the hold rate's Nyquist, kept under 0.225 of the sample rate.
void DerezStage::designAntiAlias (double holdRate, Path Channel::* path)
{
    // At 44.1 kHz the hold rate decides: 7200 Hz for A and 4050 Hz for B, both under 9922.5 Hz.
    const double corner = std::min (0.45 * 0.5 * sampleRate, 0.45 * holdRate);
    const double w = twoPi * corner / sampleRate;
    const double c = std::cos (w), alpha = std::sin (w) / std::sqrt (2.0), norm = 1.0 + alpha;

    for (auto& channel : channels)
    {
        for (auto& section : (channel.*path).antiAlias)
        {
            section.b0 = section.b2 = (1.0 - c) / 2.0 / norm;
            section.b1 = (1.0 - c) / norm;
            section.a1 = -2.0 * c / norm;
            section.a2 = (1.0 - alpha) / norm;
        }
    }
}

double DerezStage::followEnvelope (double x, double envelope) const
{
    const double level = std::abs (x);
    const double coefficient = level > envelope ? attack : release;
    return std::max ((envelope - level) * coefficient + level, envelopeFloor);
}

void DerezStage::process (double* left, double* right, int numSamples, float startAmount, float endAmount)
{
    if (numSamples < 1)
        return;

    // Both ends must be below the threshold, so a block that fades down to 0 is still processed.
    if (startAmount < activityThreshold && endAmount < activityThreshold)
    {
        active = false;
        return;
    }

    // Coming back from rest starts clean.
    if (! active)
        reset();
    active = true;

    const double periodA = sampleRate / holdRateA, periodB = sampleRate / holdRateB;
    const double step = ((double) endAmount - (double) startAmount) / numSamples;
    double amount = startAmount;
    double* const io[2] = { left, right };

    for (int i = 0; i < numSamples; ++i)
    {
        // Stepping first puts the last sample on endAmount. An amount of 0.25 gives wet 0.5 and
        // blend 0; 0.75 gives wet 1 and blend 0.5.
        amount += step;
        const double wet = std::clamp (2.0 * amount, 0.0, 1.0);
        const double blend = std::clamp (2.0 * (amount - 0.5), 0.0, 1.0);

        // Both channels hold on the same samples: the counters are shared.
        counterA += 1.0;
        const bool holdA = counterA >= periodA;
        if (holdA)
            counterA -= periodA;
        counterB += 1.0;
        // Subtracting the period rather than zeroing the counter keeps the fraction: at 48 kHz
        // periodB is 5.333, so B first holds at samples 6 and 11.
        const bool holdB = counterB >= periodB;
        if (holdB)
            counterB -= periodB;

        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& channel = channels[ch];
            const double x = io[ch][i];
            channel.envelope = followEnvelope (x, channel.envelope);

            // The filter state depends on every sample, so it runs even when nothing is held.
            const double filteredA = channel.a.filter (x);
            if (holdA)
                channel.a.held = quantise (filteredA, channel.envelope);
            const double filteredB = channel.b.filter (x);
            if (holdB)
                channel.b.held = quantise (filteredB, channel.envelope);

            const double reduced = channel.a.held + blend * (channel.b.held - channel.a.held);
            io[ch][i] = x + wet * (reduced - x);
        }
    }
}
