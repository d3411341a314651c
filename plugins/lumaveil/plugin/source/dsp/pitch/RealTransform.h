#pragma once

#include "LaneComplexFft.h"

#include <memory>
#include <new>
#include <vector>

// Real transforms of 2^order points (order 4 or more) between the unit's own two arrays: `samples` and the
// bins 0..size / 2 as (re, im) pairs, in the layout of the framework's real-only transforms, the inverse unscaled
// (size times the signal the bins describe) and blind to the imaginary parts of DC and Nyquist. They run on the
// engine's own FFT: the samples are taken as a complex signal of half the length, whose spectrum is split into
// the real signal's (and merged back for the inverse). Construction plans the transforms and is not real-time
// safe; the transforms allocate nothing and make no system calls.
class RealTransform
{
public:
    explicit RealTransform (int order);

    // size floats.
    float* samples() { return sampleArray; }
    // size + 2 floats, then spare room for a loop over groups of eight bins to run past the last bin.
    float* bins() { return binArray; }

    // samples to bins; the samples are kept.
    void forward();
    // bins to samples; the bins are lost.
    void inverse();

    // `data` holds at least size + 2 floats: the real input in, the size / 2 + 1 bins out.
    void forward (float* data);

private:
    static constexpr std::align_val_t alignment { 64 };
    struct AlignedDelete
    {
        void operator() (float* storage) const { ::operator delete[] (storage, alignment); }
    };

    int size, half;
    std::unique_ptr<float[], AlignedDelete> storage;
    float* sampleArray;
    float* binArray;

    LaneComplexFft fft;
    std::vector<float> twiddleRe, twiddleIm; // exp (-2 pi i k / size), k = 0..size / 4
};
