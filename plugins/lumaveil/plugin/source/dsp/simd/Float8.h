#pragma once

#include "Float4.h"

#include <cstring>
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && ! defined(LUMAVEIL_SIMD_PLAIN)
 #include <immintrin.h>
#endif

// Eight float lanes for the spectral loops' AVX2 build, in GCC's generic vector types, with the operations and
// rounding of Float4 lane by lane. Only the AVX2 build of a dispatched loop takes them (Avx2::floatLanes);
// FloatLanes<N> names the lane type of N lanes.
namespace simd
{
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && ! defined(LUMAVEIL_SIMD_PLAIN)

struct Mask8
{
    typedef int Bits __attribute__ ((vector_size (32)));
    Bits bits;
};

struct Float8
{
    typedef float Lanes __attribute__ ((vector_size (32)));
    typedef int Ints __attribute__ ((vector_size (32)));
    Lanes lanes;

    static Float8 broadcast (float x) { return { Lanes {} + x }; }

    static Float8 load (const float* source)
    {
        Float8 x;
        std::memcpy (&x.lanes, source, sizeof x.lanes);
        return x;
    }

    void store (float* destination) const { std::memcpy (destination, &lanes, sizeof lanes); }

    // (re, im) pairs of eight bins in and out of separate lanes: within each half first, then the halves' quarters
    // into place, which takes fewer shuffles than across the whole vector at once.
    __attribute__ ((target ("avx2"))) static void loadPairs (const float* source, Float8& first, Float8& second)
    {
        const __m256 low = _mm256_loadu_ps (source), high = _mm256_loadu_ps (source + 8);
        first = { (Lanes) _mm256_permute4x64_pd (_mm256_castps_pd (_mm256_shuffle_ps (low, high, 0x88)), 0xd8) };
        second = { (Lanes) _mm256_permute4x64_pd (_mm256_castps_pd (_mm256_shuffle_ps (low, high, 0xdd)), 0xd8) };
    }

    static void storePairs (float* destination, Float8 first, Float8 second)
    {
        const Lanes low = __builtin_shufflevector (first.lanes, second.lanes, 0, 8, 1, 9, 2, 10, 3, 11);
        const Lanes high = __builtin_shufflevector (first.lanes, second.lanes, 4, 12, 5, 13, 6, 14, 7, 15);
        Float8 { low }.store (destination);
        Float8 { high }.store (destination + 8);
    }

    // a's and b's lanes in turns, `chunk` at a time (a's first chunk, b's first, a's second...): the first eight
    // lanes of that in `low`, the last eight in `high`.
    template <int chunk>
    static void interleave (Float8 a, Float8 b, Float8& low, Float8& high)
    {
        static_assert (chunk == 1 || chunk == 2 || chunk == 4);
        if constexpr (chunk == 1)
        {
            low = { __builtin_shufflevector (a.lanes, b.lanes, 0, 8, 1, 9, 2, 10, 3, 11) };
            high = { __builtin_shufflevector (a.lanes, b.lanes, 4, 12, 5, 13, 6, 14, 7, 15) };
        }
        else if constexpr (chunk == 2)
        {
            low = { __builtin_shufflevector (a.lanes, b.lanes, 0, 1, 8, 9, 2, 3, 10, 11) };
            high = { __builtin_shufflevector (a.lanes, b.lanes, 4, 5, 12, 13, 6, 7, 14, 15) };
        }
        else
        {
            low = { __builtin_shufflevector (a.lanes, b.lanes, 0, 1, 2, 3, 8, 9, 10, 11) };
            high = { __builtin_shufflevector (a.lanes, b.lanes, 4, 5, 6, 7, 12, 13, 14, 15) };
        }
    }

    Float8 reversed() const { return { __builtin_shufflevector (lanes, lanes, 7, 6, 5, 4, 3, 2, 1, 0) }; }

    friend Float8 operator+ (Float8 a, Float8 b) { return { a.lanes + b.lanes }; }
    friend Float8 operator- (Float8 a, Float8 b) { return { a.lanes - b.lanes }; }
    friend Float8 operator* (Float8 a, Float8 b) { return { a.lanes * b.lanes }; }
    friend Float8 operator/ (Float8 a, Float8 b) { return { a.lanes / b.lanes }; }
    friend Mask8 operator> (Float8 a, Float8 b) { return { a.lanes > b.lanes }; }
    friend Mask8 operator<= (Float8 a, Float8 b) { return { a.lanes <= b.lanes }; }
    friend Mask8 operator>= (Float8 a, Float8 b) { return { a.lanes >= b.lanes }; }
    friend Mask8 operator== (Float8 a, Float8 b) { return { a.lanes == b.lanes }; }
};

inline Float8 select (Mask8 m, Float8 ifSet, Float8 ifClear) { return { m.bits ? ifSet.lanes : ifClear.lanes }; }

inline Float8 abs (Float8 x) { return { (Float8::Lanes) ((Float8::Ints) x.lanes & 0x7fffffff) }; }
// As the SSE instructions: the second operand when either is NaN.
inline Float8 min (Float8 a, Float8 b) { return { a.lanes < b.lanes ? a.lanes : b.lanes }; }
inline Float8 max (Float8 a, Float8 b) { return { a.lanes > b.lanes ? a.lanes : b.lanes }; }

// Correctly rounded, by the eight-lane instruction: only the AVX2 build of a dispatched loop takes Float8.
__attribute__ ((target ("avx"))) inline Float8 sqrt (Float8 x) { return { __builtin_ia32_sqrtps256 (x.lanes) }; }

// Towards zero; for |x| < 2^31.
__attribute__ ((target ("avx"))) inline Float8 truncate (Float8 x) { return { _mm256_round_ps (x.lanes, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC) }; }

inline Float8 copySign (Float8 magnitude, Float8 sign)
{
    const auto bits = ((Float8::Ints) magnitude.lanes & 0x7fffffff) | ((Float8::Ints) sign.lanes & (int) 0x80000000);
    return { (Float8::Lanes) bits };
}

// Set where the sign bit is, so also for -0.
inline Mask8 signBitSet (Float8 x) { return { (Float8::Ints) x.lanes >> 31 }; }

#endif

template <int Lanes>
struct FloatLanesOf;

template <>
struct FloatLanesOf<4>
{
    using Type = Float4;
};

#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && ! defined(LUMAVEIL_SIMD_PLAIN)
template <>
struct FloatLanesOf<8>
{
    using Type = Float8;
};
#endif

template <int Lanes>
using FloatLanes = typename FloatLanesOf<Lanes>::Type;
} // namespace simd
