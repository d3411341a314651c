#pragma once

#include "dsp/simd/Double2.h"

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
    using Double2 = simd::Double2;

    // Two Butterworth sections in series with the same coefficients, transposed direct form II, the left and
    // right channel in the lanes; and the path's held value.
    struct Path
    {
        Double2 b0 {}, b1 {}, b2 {}, a1 {}, a2 {};
        std::array<Double2, 2> s1 {}, s2 {};
        Double2 held {};

        Double2 section (int n, Double2 x)
        {
            const Double2 y = b0 * x + s1[(size_t) n];
            s1[(size_t) n] = b1 * x - a1 * y + s2[(size_t) n];
            s2[(size_t) n] = b2 * x - a2 * y;
            return y;
        }

        Double2 filter (Double2 x) { return section (1, section (0, x)); }
    };

    void designAntiAlias (double holdRate, Path& path);
    void processActive (double* left, double* right, int numSamples, double startAmount, double endAmount);

    double sampleRate = 44100.0;
    double counterA = 0.0, counterB = 0.0;
    double attack = 0.0, release = 0.0;
    bool active = false;
    Path pathA, pathB;
    Double2 envelope {};
};
