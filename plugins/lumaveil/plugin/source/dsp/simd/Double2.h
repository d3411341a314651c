/*
 * Lets a stereo loop handle both channels in one pass: load gathers one sample from each channel's
 * array, the operators work lane by lane, and store scatters the result back. Comparisons give a
 * Mask2, which select turns into a choice per lane, so the channels can take different results
 * without a branch. splitExponent and powerOfTwo take a double apart and build one through its
 * exponent bits. The preprocessor keeps one of two implementations with the same interface, so a
 * change to one has to be matched in the other.
 */
#pragma once

// Two double lanes, the left and the right channel of the stereo loops: SSE2 on x86-64 (where every
// CPU has it), plain arrays elsewhere. Both forms do the same operations in the same order.

#if (defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)) && ! defined(LUMAVEIL_SIMD_PLAIN)
 #define LUMAVEIL_DOUBLE2_SSE2 1
 #include <emmintrin.h>
#else
 #define LUMAVEIL_DOUBLE2_SSE2 0
 #include <cmath>
 #include <cstdint>
 #include <cstring>
#endif

namespace simd
{
#if LUMAVEIL_DOUBLE2_SSE2

struct Mask2
{
    // Each lane is all ones or all zeros, as the SSE2 comparisons produce it; select relies on
    // that to merge bitwise.
    __m128d bits;

    friend Mask2 operator| (Mask2 a, Mask2 b) { return { _mm_or_pd (a.bits, b.bits) }; }
};

struct Double2
{
    __m128d lanes;

    static Double2 broadcast (double x) { return { _mm_set1_pd (x) }; }
    // _mm_set_pd takes the high lane first, hence the swapped order: left must land in the low
    // lane, which left() and _mm_storel_pd read.
    static Double2 make (double left, double right) { return { _mm_set_pd (right, left) }; }
    static Double2 load (const double* left, const double* right, int i) { return make (left[i], right[i]); }

    void store (double* left, double* right, int i) const
    {
        _mm_storel_pd (left + i, lanes);
        _mm_storeh_pd (right + i, lanes);
    }

    double left() const { return _mm_cvtsd_f64 (lanes); }
    double right() const { return _mm_cvtsd_f64 (_mm_unpackhi_pd (lanes, lanes)); }

    friend Double2 operator+ (Double2 a, Double2 b) { return { _mm_add_pd (a.lanes, b.lanes) }; }
    friend Double2 operator- (Double2 a, Double2 b) { return { _mm_sub_pd (a.lanes, b.lanes) }; }
    friend Double2 operator* (Double2 a, Double2 b) { return { _mm_mul_pd (a.lanes, b.lanes) }; }
    friend Double2 operator/ (Double2 a, Double2 b) { return { _mm_div_pd (a.lanes, b.lanes) }; }
    // These comparisons are ordered: a lane where either operand is NaN comes out clear, so select
    // takes its ifClear value there.
    friend Mask2 operator< (Double2 a, Double2 b) { return { _mm_cmplt_pd (a.lanes, b.lanes) }; }
    friend Mask2 operator> (Double2 a, Double2 b) { return { _mm_cmpgt_pd (a.lanes, b.lanes) }; }
    friend Mask2 operator<= (Double2 a, Double2 b) { return { _mm_cmple_pd (a.lanes, b.lanes) }; }
    friend Mask2 operator>= (Double2 a, Double2 b) { return { _mm_cmpge_pd (a.lanes, b.lanes) }; }
};

inline Double2 select (Mask2 m, Double2 ifSet, Double2 ifClear)
{
    // Keeps the ifSet bits where the mask is ones and the ifClear bits where it is zeros. Both
    // arguments are already computed, so this picks a result but skips no work.
    return { _mm_or_pd (_mm_and_pd (m.bits, ifSet.lanes), _mm_andnot_pd (m.bits, ifClear.lanes)) };
}

inline bool anySet (Mask2 m) { return _mm_movemask_pd (m.bits) != 0; }

// -0.0 has only the sign bit set, so and-not clears the sign and leaves the other bits alone.
inline Double2 abs (Double2 x) { return { _mm_andnot_pd (_mm_set1_pd (-0.0), x.lanes) }; }
// Towards zero; for |x| < 2^31.
inline Double2 truncate (Double2 x) { return { _mm_cvtepi32_pd (_mm_cvttpd_epi32 (x.lanes)) }; }
// As std::min (b, a) and std::max (b, a): the second operand when either is NaN.
inline Double2 min (Double2 a, Double2 b) { return { _mm_min_pd (a.lanes, b.lanes) }; }
inline Double2 max (Double2 a, Double2 b) { return { _mm_max_pd (a.lanes, b.lanes) }; }

// 2^n for whole numbers n in -1022..1023.
inline Double2 powerOfTwo (Double2 n)
{
    // Doubles from 2^52 up to 2^53 are spaced 1 apart, so the sum holds n + 1023 in its lowest
    // bits. The shift moves those into the exponent field and pushes the sum's own exponent out.
    // For n = 3 the low bits are 1026, which as an exponent field means 2^3 = 8. A fractional n
    // would be rounded by the addition.
    const __m128d biased = _mm_add_pd (n.lanes, _mm_set1_pd (4503599627370496.0 + 1023.0)); // 2^52 + bias
    return { _mm_castsi128_pd (_mm_slli_epi64 (_mm_castpd_si128 (biased), 52)) };
}

// For positive normal x: x = mantissa * 2^exponent with the mantissa in [1, 2).
inline Double2 splitExponent (Double2 x, Double2& exponent)
{
    const __m128i bits = _mm_castpd_si128 (x.lanes);
    const __m128d twoToThe52 = _mm_set1_pd (4503599627370496.0);
    // The shifted bits are the biased exponent as a small integer. Set into the empty fraction of
    // 2^52 they read as the double 2^52 + biased, which converts integer to double without a
    // 64-bit conversion instruction. The sign bit is shifted down too, so x must be positive.
    const __m128d biased = _mm_or_pd (_mm_castsi128_pd (_mm_srli_epi64 (bits, 52)), twoToThe52);
    exponent = { _mm_sub_pd (biased, _mm_set1_pd (4503599627370496.0 + 1023.0)) };
    const __m128i fraction = _mm_and_si128 (bits, _mm_set1_epi64x (0x000fffffffffffffLL));
    // The bits of 1.0 supply the exponent field for 2^0 over x's own fraction. For x = 10 the
    // exponent is 1026 - 1023 = 3 and the mantissa 1.25.
    return { _mm_or_pd (_mm_castsi128_pd (fraction), _mm_set1_pd (1.0)) };
}

#else

struct Mask2
{
    bool bits[2];

    friend Mask2 operator| (Mask2 a, Mask2 b) { return { { a.bits[0] || b.bits[0], a.bits[1] || b.bits[1] } }; }
};

struct Double2
{
    double lanes[2];

    // Builds a value by calling the function with lane 0, then lane 1; the arithmetic below goes
    // through it, and the comparisons through test.
    template <typename Function>
    static Double2 make2 (Function&& laneValue) { return { { laneValue (0), laneValue (1) } }; }

    template <typename Function>
    static Mask2 test (Function&& laneTest) { return { { laneTest (0), laneTest (1) } }; }

    static Double2 broadcast (double x) { return { { x, x } }; }
    static Double2 make (double left, double right) { return { { left, right } }; }
    static Double2 load (const double* left, const double* right, int i) { return make (left[i], right[i]); }

    void store (double* left, double* right, int i) const
    {
        left[i] = lanes[0];
        right[i] = lanes[1];
    }

    double left() const { return lanes[0]; }
    double right() const { return lanes[1]; }

    friend Double2 operator+ (Double2 a, Double2 b) { return make2 ([&] (int i) { return a.lanes[i] + b.lanes[i]; }); }
    friend Double2 operator- (Double2 a, Double2 b) { return make2 ([&] (int i) { return a.lanes[i] - b.lanes[i]; }); }
    friend Double2 operator* (Double2 a, Double2 b) { return make2 ([&] (int i) { return a.lanes[i] * b.lanes[i]; }); }
    friend Double2 operator/ (Double2 a, Double2 b) { return make2 ([&] (int i) { return a.lanes[i] / b.lanes[i]; }); }
    friend Mask2 operator< (Double2 a, Double2 b) { return test ([&] (int i) { return a.lanes[i] < b.lanes[i]; }); }
    friend Mask2 operator> (Double2 a, Double2 b) { return test ([&] (int i) { return a.lanes[i] > b.lanes[i]; }); }
    friend Mask2 operator<= (Double2 a, Double2 b) { return test ([&] (int i) { return a.lanes[i] <= b.lanes[i]; }); }
    friend Mask2 operator>= (Double2 a, Double2 b) { return test ([&] (int i) { return a.lanes[i] >= b.lanes[i]; }); }
};

inline Double2 select (Mask2 m, Double2 ifSet, Double2 ifClear)
{
    return Double2::make2 ([&] (int i) { return m.bits[i] ? ifSet.lanes[i] : ifClear.lanes[i]; });
}

inline bool anySet (Mask2 m) { return m.bits[0] || m.bits[1]; }

inline Double2 abs (Double2 x) { return Double2::make2 ([&] (int i) { return std::abs (x.lanes[i]); }); }
inline Double2 truncate (Double2 x) { return Double2::make2 ([&] (int i) { return std::trunc (x.lanes[i]); }); }
// A NaN makes the comparison false, so b is returned, as _mm_min_pd does; std::fmin would return
// the number instead.
inline Double2 min (Double2 a, Double2 b) { return Double2::make2 ([&] (int i) { return a.lanes[i] < b.lanes[i] ? a.lanes[i] : b.lanes[i]; }); }
inline Double2 max (Double2 a, Double2 b) { return Double2::make2 ([&] (int i) { return a.lanes[i] > b.lanes[i] ? a.lanes[i] : b.lanes[i]; }); }

inline Double2 powerOfTwo (Double2 n)
{
    return Double2::make2 ([&] (int i) { return std::ldexp (1.0, (int) n.lanes[i]); });
}

inline Double2 splitExponent (Double2 x, Double2& exponent)
{
    Double2 mantissa;
    for (int i = 0; i < 2; ++i)
    {
        std::uint64_t bits;
        std::memcpy (&bits, &x.lanes[i], sizeof bits);
        exponent.lanes[i] = (double) (int) ((bits >> 52) & 0x7ff) - 1023.0;
        // Replaces sign and exponent with those of 1.0 and keeps the fraction, which puts the
        // mantissa in [1, 2).
        bits = (bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
        std::memcpy (&mantissa.lanes[i], &bits, sizeof bits);
    }
    return mantissa;
}

#endif
} // namespace simd
