#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// Real transforms of 2^order points (order 4 or more) in the layout of the framework's real-only transforms:
// bins 0..size / 2 as (re, im) pairs, the inverse scaled by 1 / size and blind to the imaginary parts of DC
// and Nyquist. Computed through an out-of-place complex transform of half the size: the framework's own real
// transforms run in place, and FFTW allocates a buffer on every in-place transform. Out of place both of its
// back ends are allocation-free, and the half-size transform is also the faster on its own engine.
class RealTransform
{
public:
    explicit RealTransform (int order);

    // `data` holds at least size + 2 floats: the real input in, the size / 2 + 1 bins out.
    void forward (float* data);

    // `data` holds at least size + 2 floats: the bins in, the real output out.
    void inverse (float* data);

private:
    using Complex = juce::dsp::Complex<float>;

    int size, half;
    juce::dsp::FFT fft;
    std::vector<float> twiddleRe, twiddleIm;  // exp (-2 pi i k / size), k = 0..size / 2
    std::vector<Complex> buffer;
};
