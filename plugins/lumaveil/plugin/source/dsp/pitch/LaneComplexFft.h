#pragma once

#include <vector>

// Complex transforms of 2^order points (order 3 or more) on the engine's vector lanes: a Stockham autosort FFT of
// radix 4 (and one radix-2 pass where the order is odd), which keeps every pass in natural order and so needs no
// bit reversal. The signal comes and goes as (re, im) pairs; the spectrum lies in two arrays of its own, real and
// imaginary parts apart, for the caller to read or fill. Both directions are unscaled. Construction plans the
// passes and their twiddles; the transforms allocate nothing and make no system calls.
class LaneComplexFft
{
public:
    explicit LaneComplexFft (int order);

    // `pairs` (size (re, im) pairs) to the spectrum, exp (-2 pi i k m / size).
    void forward (const float* pairs);
    // The spectrum (lost) to `pairs`, exp (+2 pi i k m / size).
    void inverse (float* pairs);

    float* spectrumRe() { return bufferRe[spectrum]; }
    float* spectrumIm() { return bufferIm[spectrum]; }

private:
    struct Pass
    {
        int radix, stride, length; // length: the span the pass transforms, radix times its twiddles' count
        int twiddles;              // offset of w^(j p), j = 1..3, p < length / 4, as (re, im) rows per j
        int laneTwiddles;          // offset of the same spread over the pass's positions, for strides under 8
    };

    template <typename Lanes, bool inverse, typename Source, typename Sink>
    void runPasses (Source source, Sink sink);

    int size;
    std::vector<Pass> passes;
    std::vector<float> twiddles, storage;
    float* bufferRe[2];
    float* bufferIm[2];
    int spectrum; // the buffer the forward transform ends in and the inverse starts from
};
