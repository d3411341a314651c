#pragma once

#include "dsp/character/DriveMakeupTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace reference
{
// The drive stage written plainly, channel by channel with the library's tanh and exp: what the lane maths and
// the dispatched loops of the real stage must equal to single precision.
class DriveStage
{
public:
    void prepare (double rate)
    {
        sampleRate = rate;
        dcCoefficient = std::exp (-2.0 * std::numbers::pi * 30.0 / sampleRate);
        channels = {};
    }

    void setAmount (float start, float end)
    {
        startAmount = std::clamp ((double) start, 0.0, 1.0);
        endAmount = std::clamp ((double) end, 0.0, 1.0);
    }

    void process (double* left, double* right, int numSamples)
    {
        // While the amount moves, the coefficients step every 32 samples; the end is reached by the next block.
        for (int start = 0; start < numSamples; start += 32)
        {
            const double fraction = numSamples < 2 ? 0.0 : (double) start / numSamples;
            const double amount = startAmount + (endAmount - startAmount) * fraction;
            for (int i = start; i < std::min (start + 32, numSamples); ++i)
            {
                left[i] = processSample (channels[0], left[i], amount);
                right[i] = processSample (channels[1], right[i], amount);
            }
        }
    }

private:
    struct Channel
    {
        double tone = 0.0, previousInput = 0.0, previousOutput = 0.0;
    };

    // An asymmetric soft clip (the negative half clips at tanh (1.15 u) / 1.15) with a Gaussian bump, a one-pole
    // low-pass that darkens with the amount, a 30 Hz DC blocker and the make-up gain.
    double processSample (Channel& c, double x, double amount) const
    {
        const double gain = 11.0 * amount * amount + 1.0;
        const double bump = 0.08 * (gain - 1.0) / 11.0;
        const double toneCoefficient = std::exp (-2.0 * std::numbers::pi * 20000.0 * std::pow (0.3, amount) / sampleRate);

        const double u = gain * x;
        double clipped = u < 0.0 ? std::tanh (1.15 * u) / 1.15 : std::tanh (u);
        clipped += bump * (std::exp (-0.5 * u * u) - 1.0);

        c.tone = toneCoefficient * c.tone + (1.0 - toneCoefficient) * (clipped / gain);
        const double y = c.tone - c.previousInput + dcCoefficient * c.previousOutput;
        c.previousInput = c.tone;
        c.previousOutput = y;
        return y * driveMakeupGain (amount);
    }

    double sampleRate = 44100.0, dcCoefficient = 0.0, startAmount = 0.0, endAmount = 0.0;
    std::array<Channel, 2> channels;
};
} // namespace reference
