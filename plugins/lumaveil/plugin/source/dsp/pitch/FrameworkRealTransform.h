#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// Real transforms of 2^order points (order 4 or more) by the framework's FFT, in RealTransform's layout,
// through an out-of-place complex transform of half the size: the faster route on the framework's own engine,
// and allocation-free on every back end it may have.
class FrameworkRealTransform
{
public:
    explicit FrameworkRealTransform (int order);

    void forward (const float* samples, float* bins);
    void inverse (const float* bins, float* samples);

private:
    using Complex = juce::dsp::Complex<float>;

    int size, half;
    juce::dsp::FFT fft;
    std::vector<float> twiddleRe, twiddleIm;  // exp (-2 pi i k / size), k = 0..size / 2
    std::vector<Complex> buffer;
};
