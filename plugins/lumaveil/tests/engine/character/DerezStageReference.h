#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace reference
{
// The derez stage written plainly, sample by sample and channel by channel: what the real stage's loops must
// equal to single precision. Two paths run side by side: A low-passes and holds at 16 kHz, B at 9 kHz; both
// quantise the held value to 127 steps per polarity of a level envelope. The amount fades A in over its first
// half and crosses from A to B over its second half.
class DerezStage
{
public:
    void prepare (double rate)
    {
        sampleRate = rate;
        attack = std::exp (-1.0 / (0.001 * sampleRate));
        release = std::exp (-1.0 / (0.1 * sampleRate));
        designAntiAlias (holdRateA, &Channel::a);
        designAntiAlias (holdRateB, &Channel::b);
        reset();
    }

    void reset()
    {
        for (auto& channel : channels)
        {
            channel.a = channel.b = {};
            channel.a.antiAlias[0].coefficients = channel.a.antiAlias[1].coefficients = coefficientsA;
            channel.b.antiAlias[0].coefficients = channel.b.antiAlias[1].coefficients = coefficientsB;
            channel.envelope = envelopeFloor;
        }
        counterA = counterB = 0.0;
        active = false;
    }

    void process (double* left, double* right, int numSamples, float startAmount, float endAmount)
    {
        if (numSamples < 1)
            return;
        if (startAmount < 1.0e-4f && endAmount < 1.0e-4f)
        {
            active = false;
            return;
        }
        if (! active)
            reset(); // coming back from rest starts clean
        active = true;

        const double periodA = sampleRate / holdRateA, periodB = sampleRate / holdRateB;
        const double step = ((double) endAmount - (double) startAmount) / numSamples;
        double amount = startAmount;
        double* const io[2] = { left, right };

        for (int i = 0; i < numSamples; ++i)
        {
            amount += step;
            const double wet = std::clamp (2.0 * amount, 0.0, 1.0);
            const double blend = std::clamp (2.0 * (amount - 0.5), 0.0, 1.0);

            // Both channels hold on the same samples.
            counterA += 1.0;
            const bool holdA = counterA >= periodA;
            if (holdA)
                counterA -= periodA;
            counterB += 1.0;
            const bool holdB = counterB >= periodB;
            if (holdB)
                counterB -= periodB;

            for (size_t ch = 0; ch < 2; ++ch)
            {
                auto& channel = channels[ch];
                const double x = io[ch][i];
                const double level = std::abs (x);
                channel.envelope = std::max ((channel.envelope - level) * (level > channel.envelope ? attack : release)
                                                 + level,
                                             envelopeFloor);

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

private:
    static constexpr double holdRateA = 16000.0, holdRateB = 9000.0, envelopeFloor = 1.0e-4;

    struct Coefficients
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    // Transposed direct form II.
    struct Biquad
    {
        Coefficients coefficients;
        double s1 = 0.0, s2 = 0.0;

        double process (double x)
        {
            const auto& c = coefficients;
            const double y = c.b0 * x + s1;
            s1 = c.b1 * x - c.a1 * y + s2;
            s2 = c.b2 * x - c.a2 * y;
            return y;
        }
    };

    struct Path
    {
        std::array<Biquad, 2> antiAlias;
        double held = 0.0;

        double filter (double x) { return antiAlias[1].process (antiAlias[0].process (x)); }
    };

    struct Channel
    {
        Path a, b;
        double envelope = envelopeFloor;
    };

    // A value beyond the envelope is clamped to its full scale.
    static double quantise (double x, double envelope)
    {
        return std::round (std::clamp (x / envelope, -1.0, 1.0) * 127.0) * envelope / 127.0;
    }

    // Butterworth low-pass pair below the hold rate's Nyquist, kept under 0.225 of the sample rate.
    void designAntiAlias (double holdRate, Path Channel::* path)
    {
        const double corner = std::min (0.45 * 0.5 * sampleRate, 0.45 * holdRate);
        const double w = 2.0 * std::numbers::pi * corner / sampleRate;
        const double c = std::cos (w), alpha = std::sin (w) / std::sqrt (2.0), norm = 1.0 + alpha;
        const Coefficients design { (1.0 - c) / 2.0 / norm, (1.0 - c) / norm, (1.0 - c) / 2.0 / norm, -2.0 * c / norm,
                                    (1.0 - alpha) / norm };
        (path == &Channel::a ? coefficientsA : coefficientsB) = design;
    }

    double sampleRate = 44100.0, attack = 0.0, release = 0.0, counterA = 0.0, counterB = 0.0;
    bool active = false;
    Coefficients coefficientsA, coefficientsB;
    std::array<Channel, 2> channels;
};
} // namespace reference
