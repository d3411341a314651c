#include "FrameworkRealTransform.h"

#include "dsp/simd/Float4.h"

#include <cmath>

// The real signal x is transformed as the complex signal z[m] = x[2m] + i x[2m + 1] of half the length. With
// Z its transform, E[k] = (Z[k] + conj Z[h - k]) / 2 and O[k] = (Z[k] - conj Z[h - k]) / 2i are the transforms
// of the even and odd samples, and X[k] = E[k] + w^k O[k], X[h - k] = conj (E[k] - w^k O[k]) with
// w = exp (-2 pi i / size) and h = size / 2. The inverse runs the same relations backwards. Bins k and h - k
// are taken together, four k at a time; the middle bin h / 2 is its own partner and comes out the same twice.

using simd::Float4;

namespace
{
// Bins k..k + 3 (a), their partners h - k..h - k - 3 (b, in the same lane order) and w^k.
struct BinQuad
{
    Float4 aRe, aIm, bRe, bIm, wRe, wIm;

    static BinQuad load (const float* pairs, const std::vector<float>& twiddleRe, const std::vector<float>& twiddleIm,
                         int k, int half)
    {
        BinQuad q;
        Float4::loadPairs (pairs + 2 * k, q.aRe, q.aIm);
        Float4::loadPairs (pairs + 2 * (half - k - 3), q.bRe, q.bIm);
        q.bRe = q.bRe.reversed();
        q.bIm = q.bIm.reversed();
        q.wRe = Float4::load (&twiddleRe[(size_t) k]);
        q.wIm = Float4::load (&twiddleIm[(size_t) k]);
        return q;
    }

    static void store (float* pairs, int k, int half, Float4 re, Float4 im, Float4 partnerRe, Float4 partnerIm)
    {
        Float4::storePairs (pairs + 2 * k, re, im);
        Float4::storePairs (pairs + 2 * (half - k - 3), partnerRe.reversed(), partnerIm.reversed());
    }
};
} // namespace

FrameworkRealTransform::FrameworkRealTransform (int order)
    : size (1 << order), half (size / 2), fft (order - 1),
      twiddleRe ((size_t) half + 1), twiddleIm ((size_t) half + 1), buffer ((size_t) half)
{
    for (int k = 0; k <= half; ++k)
    {
        const double angle = -juce::MathConstants<double>::twoPi * k / size;
        twiddleRe[(size_t) k] = (float) std::cos (angle);
        twiddleIm[(size_t) k] = (float) std::sin (angle);
    }
}

void FrameworkRealTransform::forward (const float* samples, float* bins)
{
    fft.perform (reinterpret_cast<const Complex*> (samples), buffer.data(), false);

    const float* z = reinterpret_cast<const float*> (buffer.data());
    bins[0] = z[0] + z[1];
    bins[1] = 0.0f;
    bins[2 * half] = z[0] - z[1];
    bins[2 * half + 1] = 0.0f;

    const Float4 halfOf = Float4::broadcast (0.5f);
    for (int k = 1; k <= half / 2; k += 4)
    {
        const auto q = BinQuad::load (z, twiddleRe, twiddleIm, k, half);

        // E = (a + conj b) / 2, O = (a - conj b) / 2i, turned = w^k O
        const Float4 evenRe = halfOf * (q.aRe + q.bRe), evenIm = halfOf * (q.aIm - q.bIm);
        const Float4 oddRe = halfOf * (q.aIm + q.bIm), oddIm = halfOf * (q.bRe - q.aRe);
        const Float4 turnedRe = q.wRe * oddRe - q.wIm * oddIm, turnedIm = q.wRe * oddIm + q.wIm * oddRe;

        BinQuad::store (bins, k, half, evenRe + turnedRe, evenIm + turnedIm, evenRe - turnedRe, turnedIm - evenIm);
    }
}

// Unscaled, as FFTW's: the relations' halves are taken times size, and the framework's inverse, scaled by
// 1 / half, leaves size times the signal (powers of two, so nothing rounds differently).
void FrameworkRealTransform::inverse (const float* bins, float* samples)
{
    float* z = reinterpret_cast<float*> (buffer.data());

    // DC and Nyquist count by their real parts only.
    const float dc = bins[0], nyquist = bins[2 * half];
    const float scaledHalf = (float) half; // 0.5 * size
    z[0] = scaledHalf * (dc + nyquist);
    z[1] = scaledHalf * (dc - nyquist);

    const Float4 halfOf = Float4::broadcast (scaledHalf);
    for (int k = 1; k <= half / 2; k += 4)
    {
        const auto q = BinQuad::load (bins, twiddleRe, twiddleIm, k, half);

        // E = (a + conj b) / 2, O = (a - conj b) conj (w^k) / 2, Z[k] = E + i O, Z[h - k] = conj E + i conj O
        const Float4 evenRe = halfOf * (q.aRe + q.bRe), evenIm = halfOf * (q.aIm - q.bIm);
        const Float4 diffRe = halfOf * (q.aRe - q.bRe), diffIm = halfOf * (q.aIm + q.bIm);
        const Float4 oddRe = diffRe * q.wRe + diffIm * q.wIm, oddIm = diffIm * q.wRe - diffRe * q.wIm;

        BinQuad::store (z, k, half, evenRe - oddIm, evenIm + oddRe, evenRe + oddIm, oddRe - evenIm);
    }

    fft.perform (buffer.data(), reinterpret_cast<Complex*> (samples), true);
}
