#include "RealTransform.h"

#include "dsp/simd/CpuDispatch.h"
#include "dsp/simd/Float4.h"
#include "dsp/simd/Float8.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The real signal x is transformed as the complex signal z[m] = x[2m] + i x[2m + 1] of half the length. With
// Z its transform, E[k] = (Z[k] + conj Z[h - k]) / 2 and O[k] = (Z[k] - conj Z[h - k]) / 2i are the transforms
// of the even and odd samples, and X[k] = E[k] + w^k O[k], X[h - k] = conj (E[k] - w^k O[k]) with
// w = exp (-2 pi i / size) and h = size / 2. The inverse runs the same relations backwards. Bins k and h - k
// are taken together, a vector of k at a time; the middle bin h / 2 is its own partner and comes out the same
// twice.

namespace
{
// The samples, then the bins with room for seven more: both start on a cache line.
constexpr size_t storageSize (int size) { return 2 * (size_t) size + 16; }

// Vector loads and stores, not the C library's copy: on some processors its string moves slow down some
// twenty-fold when the destination lies just above the source modulo 4096, and callers' arrays fall where the
// allocator puts them.
void copyFloats (const float* source, int count, float* destination)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        simd::Float4::load (source + i).store (destination + i);
    for (; i < count; ++i)
        destination[i] = source[i];
}

// Bins k.. (a), their partners h - k.. (b, in the same lane order) and w^k, for the lanes of one vector.
template <typename Lanes>
struct BinPairs
{
    static constexpr int lanes = (int) (sizeof (Lanes) / sizeof (float));
    Lanes aRe, aIm, bRe, bIm;

    static BinPairs fromPairs (const float* pairs, int k, int half)
    {
        BinPairs q;
        Lanes::loadPairs (pairs + 2 * k, q.aRe, q.aIm);
        Lanes::loadPairs (pairs + 2 * (half - k - lanes + 1), q.bRe, q.bIm);
        q.bRe = q.bRe.reversed();
        q.bIm = q.bIm.reversed();
        return q;
    }

    static BinPairs fromSplit (const float* re, const float* im, int k, int half)
    {
        const int partner = half - k - lanes + 1;
        return { Lanes::load (re + k), Lanes::load (im + k), Lanes::load (re + partner).reversed(),
                 Lanes::load (im + partner).reversed() };
    }
};

template <typename Lanes>
void splitSpectrum (const float* zRe, const float* zIm, const float* twiddleRe, const float* twiddleIm, int half,
                    float* bins)
{
    using Bins = BinPairs<Lanes>;
    const Lanes halfOf = Lanes::broadcast (0.5f);
    for (int k = 1; k <= half / 2; k += Bins::lanes)
    {
        const auto q = Bins::fromSplit (zRe, zIm, k, half);
        const Lanes wRe = Lanes::load (twiddleRe + k), wIm = Lanes::load (twiddleIm + k);

        // E = (a + conj b) / 2, O = (a - conj b) / 2i, turned = w^k O
        const Lanes evenRe = halfOf * (q.aRe + q.bRe), evenIm = halfOf * (q.aIm - q.bIm);
        const Lanes oddRe = halfOf * (q.aIm + q.bIm), oddIm = halfOf * (q.bRe - q.aRe);
        const Lanes turnedRe = wRe * oddRe - wIm * oddIm, turnedIm = wRe * oddIm + wIm * oddRe;

        Lanes::storePairs (bins + 2 * k, evenRe + turnedRe, evenIm + turnedIm);
        Lanes::storePairs (bins + 2 * (half - k - Bins::lanes + 1), (evenRe - turnedRe).reversed(),
                           (turnedIm - evenIm).reversed());
    }
}

// Twice the relations' E and O, which leaves the unscaled inverse size times the signal.
template <typename Lanes>
void mergeSpectrum (const float* bins, const float* twiddleRe, const float* twiddleIm, int half, float* zRe,
                    float* zIm)
{
    using Bins = BinPairs<Lanes>;
    for (int k = 1; k <= half / 2; k += Bins::lanes)
    {
        const auto q = Bins::fromPairs (bins, k, half);
        const Lanes wRe = Lanes::load (twiddleRe + k), wIm = Lanes::load (twiddleIm + k);

        // E = a + conj b, O = (a - conj b) conj (w^k), Z[k] = E + i O, Z[h - k] = conj E + i conj O
        const Lanes evenRe = q.aRe + q.bRe, evenIm = q.aIm - q.bIm;
        const Lanes diffRe = q.aRe - q.bRe, diffIm = q.aIm + q.bIm;
        const Lanes oddRe = diffRe * wRe + diffIm * wIm, oddIm = diffIm * wRe - diffRe * wIm;

        const int partner = half - k - Bins::lanes + 1;
        (evenRe - oddIm).store (zRe + k);
        (evenIm + oddRe).store (zIm + k);
        (evenRe + oddIm).reversed().store (zRe + partner);
        (oddRe - evenIm).reversed().store (zIm + partner);
    }
}

// The vectors of the build where a quarter of the bins fills them, else four lanes.
template <typename Isa, typename Loop>
void onBinLanes (int half, Loop&& loop)
{
    if (half / 2 >= Isa::floatLanes)
        loop.template operator()<simd::FloatLanes<Isa::floatLanes>>();
    else
        loop.template operator()<simd::Float4>();
}
} // namespace

RealTransform::RealTransform (int order)
    : size (1 << order), half (size / 2),
      storage (static_cast<float*> (::operator new[] (storageSize (size) * sizeof (float), alignment))),
      sampleArray (storage.get()), binArray (storage.get() + size),
      fft (order - 1), twiddleRe ((size_t) half / 2 + 1), twiddleIm ((size_t) half / 2 + 1)
{
    // Zeros to start: loops over groups of eight bins read the spare room past the last bin.
    std::fill_n (storage.get(), storageSize (size), 0.0f);
    for (int k = 0; k <= half / 2; ++k)
    {
        const double angle = -std::numbers::pi * k / half;
        twiddleRe[(size_t) k] = (float) std::cos (angle);
        twiddleIm[(size_t) k] = (float) std::sin (angle);
    }
}

void RealTransform::forward()
{
    fft.forward (sampleArray);
    const float* zRe = fft.spectrumRe();
    const float* zIm = fft.spectrumIm();
    binArray[0] = zRe[0] + zIm[0];
    binArray[1] = 0.0f;
    binArray[2 * half] = zRe[0] - zIm[0];
    binArray[2 * half + 1] = 0.0f;

    simd::dispatch ([&]<typename Isa>
    {
        onBinLanes<Isa> (half, [&]<typename Lanes>
        {
            splitSpectrum<Lanes> (zRe, zIm, twiddleRe.data(), twiddleIm.data(), half, binArray);
        });
    });
}

void RealTransform::inverse()
{
    float* zRe = fft.spectrumRe();
    float* zIm = fft.spectrumIm();
    // DC and Nyquist count by their real parts only.
    const float dc = binArray[0], nyquist = binArray[2 * half];
    zRe[0] = dc + nyquist;
    zIm[0] = dc - nyquist;

    simd::dispatch ([&]<typename Isa>
    {
        onBinLanes<Isa> (half, [&]<typename Lanes>
        {
            mergeSpectrum<Lanes> (binArray, twiddleRe.data(), twiddleIm.data(), half, zRe, zIm);
        });
    });
    fft.inverse (sampleArray);
}

void RealTransform::forward (float* data)
{
    copyFloats (data, size, sampleArray);
    forward();
    copyFloats (binArray, size + 2, data);
}
