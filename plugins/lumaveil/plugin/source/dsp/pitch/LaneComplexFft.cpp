#include "LaneComplexFft.h"

#include "dsp/simd/CpuDispatch.h"
#include "dsp/simd/Float8.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// A pass of length L and stride s turns the positions e = p s + q (p < L / r, q < s) of the r spans a quarter
// (or half) of the signal apart into the r outputs of a radix-r butterfly, the j-th turned by w^(j p) with
// w = exp (-2 pi i / L), and writes them to q + s (r p + j). Each pass leaves the next a signal r times shorter
// of stride r s, all in natural order. Where s is at least the lane count the lanes run along q, and each output
// is a whole vector; under it (the first pass or two) they run along e, and the four outputs are interleaved
// s lanes at a time before they are stored.

namespace
{
// One lane, for the sizes too small for the vectors.
struct Float1
{
    float lane;

    static Float1 broadcast (float x) { return { x }; }
    static Float1 load (const float* source) { return { *source }; }
    void store (float* destination) const { *destination = lane; }

    static void loadPairs (const float* source, Float1& first, Float1& second)
    {
        first = { source[0] };
        second = { source[1] };
    }

    static void storePairs (float* destination, Float1 first, Float1 second)
    {
        destination[0] = first.lane;
        destination[1] = second.lane;
    }

    friend Float1 operator+ (Float1 a, Float1 b) { return { a.lane + b.lane }; }
    friend Float1 operator- (Float1 a, Float1 b) { return { a.lane - b.lane }; }
    friend Float1 operator* (Float1 a, Float1 b) { return { a.lane * b.lane }; }
};

template <typename Lanes>
constexpr int laneCount = (int) (sizeof (Lanes) / sizeof (float));

template <typename Lanes>
struct Complex
{
    Lanes re, im;

    friend Complex operator+ (Complex a, Complex b) { return { a.re + b.re, a.im + b.im }; }
    friend Complex operator- (Complex a, Complex b) { return { a.re - b.re, a.im - b.im }; }
};

// Where a pass reads and writes: the spectrum's two arrays, or the signal's (re, im) pairs.
struct Split
{
    float* re;
    float* im;
};

struct PairsIn
{
    const float* data;
};

struct PairsOut
{
    float* data;
};

template <typename Lanes>
Complex<Lanes> load (Split from, int position)
{
    return { Lanes::load (from.re + position), Lanes::load (from.im + position) };
}

template <typename Lanes>
Complex<Lanes> load (PairsIn from, int position)
{
    Complex<Lanes> x;
    Lanes::loadPairs (from.data + 2 * position, x.re, x.im);
    return x;
}

template <typename Lanes>
void store (Split to, int position, Complex<Lanes> x)
{
    x.re.store (to.re + position);
    x.im.store (to.im + position);
}

template <typename Lanes>
void store (PairsOut to, int position, Complex<Lanes> x)
{
    Lanes::storePairs (to.data + 2 * position, x.re, x.im);
}

// x w, or x conj (w) for the inverse.
template <bool inverse, typename Lanes>
Complex<Lanes> turned (Complex<Lanes> x, Lanes wRe, Lanes wIm)
{
    if constexpr (inverse)
        return { x.re * wRe + x.im * wIm, x.im * wRe - x.re * wIm };
    else
        return { x.re * wRe - x.im * wIm, x.re * wIm + x.im * wRe };
}

// The four-point transform in place; the inverse's turns by +i where the forward's turn by -i.
template <bool inverse, typename Lanes>
void butterfly (Complex<Lanes> (&x)[4])
{
    const auto sum02 = x[0] + x[2], difference02 = x[0] - x[2];
    const auto sum13 = x[1] + x[3], difference13 = x[1] - x[3];
    // difference13 turned by -i (forward) or +i (inverse)
    const Complex<Lanes> turnedDifference = inverse ? Complex<Lanes> { Lanes::broadcast (0.0f) - difference13.im, difference13.re }
                                                    : Complex<Lanes> { difference13.im, Lanes::broadcast (0.0f) - difference13.re };
    x[0] = sum02 + sum13;
    x[2] = sum02 - sum13;
    x[1] = difference02 + turnedDifference;
    x[3] = difference02 - turnedDifference;
}

template <bool inverse, typename Lanes, typename Source, typename Sink>
void radix4AlongStride (const float* twiddles, int stride, int length, int size, Source in, Sink out)
{
    constexpr int lanes = laneCount<Lanes>;
    const int quarter = size / 4, count = length / 4;
    for (int p = 0; p < count; ++p)
    {
        // The last pass (length 4) turns nothing and has no twiddles.
        Lanes wRe[3] {}, wIm[3] {};
        if (count > 1)
            for (int j = 0; j < 3; ++j)
            {
                wRe[j] = Lanes::broadcast (twiddles[2 * j * count + p]);
                wIm[j] = Lanes::broadcast (twiddles[(2 * j + 1) * count + p]);
            }

        for (int q = 0; q < stride; q += lanes)
        {
            const int position = p * stride + q;
            Complex<Lanes> x[4];
            for (int j = 0; j < 4; ++j)
                x[j] = load<Lanes> (in, position + j * quarter);
            butterfly<inverse> (x);
            if (count > 1)
                for (int j = 1; j < 4; ++j)
                    x[j] = turned<inverse> (x[j], wRe[j - 1], wIm[j - 1]);

            const int target = 4 * p * stride + q;
            for (int j = 0; j < 4; ++j)
                store (out, target + j * stride, x[j]);
        }
    }
}

template <int chunk, typename Lanes>
void interleave (Complex<Lanes> a, Complex<Lanes> b, Complex<Lanes>& low, Complex<Lanes>& high)
{
    Lanes::template interleave<chunk> (a.re, b.re, low.re, high.re);
    Lanes::template interleave<chunk> (a.im, b.im, low.im, high.im);
}

// Strides under the lane count: the lanes run along the positions, the twiddles spread over them.
template <int stride, bool inverse, typename Lanes, typename Source, typename Sink>
void radix4AlongPositions (const float* laneTwiddles, int size, Source in, Sink out)
{
    constexpr int lanes = laneCount<Lanes>;
    const int quarter = size / 4;
    for (int position = 0; position < quarter; position += lanes)
    {
        Complex<Lanes> x[4];
        for (int j = 0; j < 4; ++j)
            x[j] = load<Lanes> (in, position + j * quarter);
        butterfly<inverse> (x);
        for (int j = 1; j < 4; ++j)
        {
            const float* w = laneTwiddles + 2 * (j - 1) * quarter + position;
            x[j] = turned<inverse> (x[j], Lanes::load (w), Lanes::load (w + quarter));
        }

        // Chunks of `stride` in the order 0, 1, 2, 3 of each p: (0, 2) and (1, 3) in turns, then those in turns.
        Complex<Lanes> evenOdd[2], oddOdd[2], result[4];
        interleave<stride> (x[0], x[2], evenOdd[0], evenOdd[1]);
        interleave<stride> (x[1], x[3], oddOdd[0], oddOdd[1]);
        interleave<stride> (evenOdd[0], oddOdd[0], result[0], result[1]);
        interleave<stride> (evenOdd[1], oddOdd[1], result[2], result[3]);
        for (int t = 0; t < 4; ++t)
            store (out, 4 * position + t * lanes, result[t]);
    }
}

// The last pass of an odd order: length 2, stride size / 2, no twiddles.
template <typename Lanes, typename Source, typename Sink>
void radix2 (int size, Source in, Sink out)
{
    const int half = size / 2;
    for (int q = 0; q < half; q += laneCount<Lanes>)
    {
        const auto a = load<Lanes> (in, q), b = load<Lanes> (in, q + half);
        store (out, q, a + b);
        store (out, q + half, a - b);
    }
}

// The build's vectors where a quarter of the signal fills them, else four lanes where it fills those, else one.
template <typename Isa, typename Loop>
void onSignalLanes (int size, Loop&& loop)
{
    if (size / 4 >= Isa::floatLanes)
        loop.template operator()<simd::FloatLanes<Isa::floatLanes>>();
    else if (size / 4 >= 4)
        loop.template operator()<simd::Float4>();
    else
        loop.template operator()<Float1>();
}
} // namespace

LaneComplexFft::LaneComplexFft (int order)
    : size (1 << order)
{
    for (int length = size, stride = 1; length > 1;)
    {
        const int radix = length >= 4 ? 4 : 2;
        Pass pass { radix, stride, length, -1, -1 };
        if (radix == 4 && length > 4)
        {
            const int count = length / 4, quarter = size / 4;
            const auto twiddle = [length] (int j, int p, bool imaginary)
            {
                const double angle = -2.0 * std::numbers::pi * j * p / length;
                return (float) (imaginary ? std::sin (angle) : std::cos (angle));
            };

            pass.twiddles = (int) twiddles.size();
            for (int j = 1; j < 4; ++j)
                for (int part = 0; part < 2; ++part)
                    for (int p = 0; p < count; ++p)
                        twiddles.push_back (twiddle (j, p, part == 1));

            if (stride < 8)
            {
                pass.laneTwiddles = (int) twiddles.size();
                for (int j = 1; j < 4; ++j)
                    for (int part = 0; part < 2; ++part)
                        for (int position = 0; position < quarter; ++position)
                            twiddles.push_back (twiddle (j, position / stride, part == 1));
            }
        }
        passes.push_back (pass);
        stride *= radix;
        length /= radix;
    }

    storage.assign (4 * (size_t) size, 0.0f);
    for (int b = 0; b < 2; ++b)
    {
        bufferRe[b] = storage.data() + 2 * b * size;
        bufferIm[b] = bufferRe[b] + size;
    }
    spectrum = (int) (passes.size() - 1) % 2;
}

template <typename Lanes, bool inverse, typename Source, typename Sink>
void LaneComplexFft::runPasses (Source source, Sink sink)
{
    // The forward's first pass writes buffer 0, so its last ends in the spectrum; the inverse's first pass
    // reads the spectrum.
    const int firstBuffer = inverse ? 1 - spectrum : 0;
    const int last = (int) passes.size() - 1;

    const auto runPass = [&] (const Pass& pass, auto in, auto out)
    {
        constexpr int lanes = laneCount<Lanes>;
        if (pass.radix == 2)
            radix2<Lanes> (size, in, out);
        else if (pass.stride >= lanes)
            radix4AlongStride<inverse, Lanes> (twiddles.data() + std::max (pass.twiddles, 0), pass.stride, pass.length,
                                               size, in, out);
        else if constexpr (lanes > 1)
        {
            const float* laneTwiddles = twiddles.data() + pass.laneTwiddles;
            if constexpr (lanes > 4)
                if (pass.stride == 4)
                    return radix4AlongPositions<4, inverse, Lanes> (laneTwiddles, size, in, out);
            radix4AlongPositions<1, inverse, Lanes> (laneTwiddles, size, in, out);
        }
    };

    for (int i = 0; i <= last; ++i)
    {
        const Split in { bufferRe[(firstBuffer + i + 1) % 2], bufferIm[(firstBuffer + i + 1) % 2] };
        const Split out { bufferRe[(firstBuffer + i) % 2], bufferIm[(firstBuffer + i) % 2] };
        const Pass& pass = passes[(size_t) i];
        if (i == 0 && i == last)
            runPass (pass, source, sink);
        else if (i == 0)
            runPass (pass, source, out);
        else if (i == last)
            runPass (pass, in, sink);
        else
            runPass (pass, in, out);
    }
}

void LaneComplexFft::forward (const float* pairs)
{
    const Split result { spectrumRe(), spectrumIm() };
    simd::dispatch ([&]<typename Isa>
    {
        onSignalLanes<Isa> (size, [&]<typename Lanes> { runPasses<Lanes, false> (PairsIn { pairs }, result); });
    });
}

void LaneComplexFft::inverse (float* pairs)
{
    const Split start { spectrumRe(), spectrumIm() };
    simd::dispatch ([&]<typename Isa>
    {
        onSignalLanes<Isa> (size, [&]<typename Lanes> { runPasses<Lanes, true> (start, PairsOut { pairs }); });
    });
}
