/*
 * Delays two channels by a slowly varying time, made of an LFO common to both and a random walk
 * for each. For every sample the modulation advances first, then the input enters the ring, and
 * the output is interpolated from the ring at the resulting delay. The phases, walks and rings
 * persist between process calls and restart together in reset. Prepare must come before process,
 * because it sizes the rings that every write wraps around.
 */
#pragma once

#include "dsp/character/Xorshift32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace reference
{
// The wow delay written plainly: three sines evaluated anew for every sample, the walks and a ring per channel read
// through its parabola. Below one sample of delay the newest sample stands in for the newer neighbour, which does not
// exist yet.
class WowDelay
{
public:
    void prepare (double newSampleRate)
    {
        // Written as a test for greater than zero, this also sends NaN to 44100, since comparisons
        // with NaN are false.
        sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
        // At 48000 Hz this gives 4804 slots. The delay is limited to ringSize - 4, and the read
        // looks one sample further back, so it stays inside the ring.
        ringSize = 4 + (int) (0.1 * sampleRate);
        for (auto& channel : channels)
            channel.ring.assign ((size_t) ringSize, 0.0);
        reset();
    }

    void reset()
    {
        const std::uint32_t seeds[2] = { 501, 607 };
        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& channel = channels[ch];
            std::fill (channel.ring.begin(), channel.ring.end(), 0.0);
            channel.writePosition = 0;
            channel.walkPosition = channel.walkVelocity = 0.0;
            channel.generator = seeds[ch];
        }
        phases[0] = 0.0;
        phases[1] = 1.7;
        phases[2] = 3.2;
    }

    void setSettings (double newDepth, double rateHz, double newRandomness)
    {
        depth = std::clamp (newDepth, 0.0, 1.0);
        rate = std::clamp (rateHz, 0.001, 4.0);
        randomness = std::clamp (newRandomness, 0.0, 4.0);
    }

    void process (double* left, double* right, int numSamples)
    {
        double* samples[2] = { left, right };
        constexpr double twoPi = 2.0 * std::numbers::pi;
        const double ratios[3] = { 0.5, 1.2, 2.8 }, weights[3] = { 0.55, 0.3, 0.15 };
        for (int i = 0; i < numSamples; ++i)
        {
            // With next to no depth the samples pass unchanged but are still recorded, so that
            // raising the depth later finds real history in the ring. The phases and walks stand
            // still meanwhile.
            if (depth < 1e-6)
            {
                for (size_t ch = 0; ch < 2; ++ch)
                    write (channels[ch], samples[ch][i]);
                continue;
            }

            double lfo = 0.0;
            for (int k = 0; k < 3; ++k)
            {
                lfo += weights[k] * std::sin (phases[k]);
                phases[k] += twoPi * ratios[k] * rate / sampleRate;
                while (phases[k] > twoPi)
                    phases[k] -= twoPi;
            }

            for (size_t ch = 0; ch < 2; ++ch)
            {
                auto& c = channels[ch];
                const double u = xorshift32Uniform (c.generator);
                // Centred noise is summed twice, into a velocity and then a position. The factors
                // just below 1 pull both back towards zero, so the walk cannot drift without
                // limit.
                c.walkVelocity = ((u - 0.5) * 2e-4 + c.walkVelocity) * 0.999;
                c.walkPosition = (c.walkVelocity + c.walkPosition) * 0.9999;
            }

            for (size_t ch = 0; ch < 2; ++ch)
            {
                auto& c = channels[ch];
                // The write comes before the read, so step 0 is the current input and a delay of 1
                // is the previous sample.
                write (c, samples[ch][i]);
                const double scale = depth * 0.002 * sampleRate;
                // At 48000 Hz and full depth one unit of modulation is 96 samples, centred on a
                // delay of 1. Negative swings would reach into the future, so they are held at
                // 0.5.
                const double delay = std::clamp ((randomness * c.walkPosition + lfo) * scale + 1.0, 0.5, ringSize - 4.0);
                samples[ch][i] = read (c, delay);
            }
        }
    }

private:
    struct Channel
    {
        std::vector<double> ring;
        int writePosition = 0;
        double walkPosition = 0.0, walkVelocity = 0.0;
        std::uint32_t generator = 0;
    };

    void write (Channel& c, double x) const
    {
        c.ring[(size_t) c.writePosition] = x;
        c.writePosition = (c.writePosition + 1) % ringSize;
    }

    // Sample k steps before the newest one.
    double back (const Channel& c, int k) const { return c.ring[(size_t) ((c.writePosition - 1 - k + 2 * ringSize) % ringSize)]; }

    // Fits a parabola through three neighbours and evaluates it t samples older than the centre.
    // On a ramp whose newest value is n, a delay of 2.25 gives exactly n - 2.25. A delay of 0.5
    // has no newer neighbour, so the centre stands in and the result is n - 0.375.
    double read (const Channel& c, double delay) const
    {
        const int i = (int) delay;
        const double t = delay - i;
        const double older = back (c, i + 1), centre = back (c, i), newer = i >= 1 ? back (c, i - 1) : centre;
        return (((older + newer) / 2.0 - centre) * t + (older - newer) / 2.0) * t + centre;
    }

    double sampleRate = 44100.0;
    int ringSize = 0;
    Channel channels[2];
    double depth = 0.0, rate = 0.1, randomness = 0.0;
    double phases[3] {};
};
} // namespace reference
