#pragma once

#include <array>

// Sample-rate and bit-depth reducer of the character chain. Two paths run side by side on every sample:
// A low-passes and holds at 16 kHz, B at 9 kHz; both quantise the held value to 127 steps per polarity of a
// level envelope, so the step follows the programme level. The amount fades A in over its first half and
// crosses from A to B over its second half.
class DerezStage
{
public:
    void prepare (double sampleRate);
    void reset();
    void process (double* left, double* right, int numSamples, float startAmount, float endAmount);

private:
    // Transposed direct form II.
    struct Biquad
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0, s1 = 0.0, s2 = 0.0;

        double process (double x)
        {
            const double y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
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
        double envelope = 1.0e-4;
    };

    void designAntiAlias (double holdRate, Path Channel::* path);
    double followEnvelope (double x, double envelope) const;

    double sampleRate = 44100.0;
    double counterA = 0.0, counterB = 0.0;
    double attack = 0.0, release = 0.0;
    bool active = false;
    std::array<Channel, 2> channels;
};
