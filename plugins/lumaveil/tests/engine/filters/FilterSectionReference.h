#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace reference
{
// The filter section written plainly, sample by sample: Butterworth high-pass and low-pass biquads in direct
// form I (off at the ends of their ranges) and the tilt equaliser around a 1 kHz one-pole split. What the real
// section's designs and loops must equal to single precision.
class FilterSection
{
public:
    void prepare (double rate)
    {
        sampleRate = rate;
        split = std::exp (-2.0 * std::numbers::pi * 1000.0 / sampleRate);
        channels = {};
    }

    void setCorners (float highPassHz, float lowPassHz)
    {
        highPass = highPassHz < 21.0f ? Coefficients {} : design (highPassHz, true);
        lowPass = lowPassHz > 19999.0f ? Coefficients {} : design (lowPassHz, false);
    }

    // The highs and the lows move apart by the tilt, half of it each.
    void setTilt (float tiltDb)
    {
        const double tilt = std::clamp ((double) tiltDb, -12.0, 12.0);
        highGain = std::pow (10.0, tilt / 40.0);
        lowGain = 1.0 / highGain;
    }

    void process (double* left, double* right, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = processSample (channels[0], left[i]);
            right[i] = processSample (channels[1], right[i]);
        }
    }

private:
    struct Coefficients
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    struct History
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

        double process (const Coefficients& c, double x)
        {
            const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    struct Channel
    {
        History highPass, lowPass;
        double low = 0.0;
    };

    // The cookbook designs with Q = 1 / sqrt 2, the corner held at 0.46 of the sample rate.
    Coefficients design (double cornerHz, bool isHighPass) const
    {
        const double w = 2.0 * std::numbers::pi * std::min (cornerHz, 0.46 * sampleRate) / sampleRate;
        const double c = std::cos (w), alpha = std::sin (w) / std::numbers::sqrt2, a0 = 1.0 + alpha;
        const double b = (isHighPass ? 1.0 + c : 1.0 - c) / 2.0 / a0;
        return { b, (isHighPass ? -(1.0 + c) : 1.0 - c) / a0, b, -2.0 * c / a0, (1.0 - alpha) / a0 };
    }

    double processSample (Channel& ch, double x)
    {
        x = ch.lowPass.process (lowPass, ch.highPass.process (highPass, x));
        ch.low = (1.0 - split) * x + split * ch.low;
        return (x - ch.low) * highGain + ch.low * lowGain;
    }

    double sampleRate = 44100.0, split = 0.0, highGain = 1.0, lowGain = 1.0;
    Coefficients highPass, lowPass;
    std::array<Channel, 2> channels;
};
} // namespace reference
