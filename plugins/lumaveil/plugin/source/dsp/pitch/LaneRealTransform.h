#pragma once

#include "LaneComplexFft.h"

#include <vector>

// Real transforms of 2^order points (order 4 or more) in RealTransform's layout, on the engine's own FFT: the
// samples are taken as a complex signal of half the length, whose spectrum is split into the real signal's (and
// merged back for the inverse). The inverse is unscaled. Construction plans the transforms; they allocate nothing
// and make no system calls.
class LaneRealTransform
{
public:
    explicit LaneRealTransform (int order);

    void forward (const float* samples, float* bins);
    void inverse (const float* bins, float* samples);

private:
    int half;
    LaneComplexFft fft;
    std::vector<float> twiddleRe, twiddleIm; // exp (-2 pi i k / size), k = 0..size / 4
};
