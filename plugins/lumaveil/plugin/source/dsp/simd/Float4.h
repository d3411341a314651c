/*
 * Processes four floats at a time behind one interface with two bodies, chosen at compile time.
 * Data goes from memory into Float4 by load or loadPairs, through arithmetic that treats the lanes
 * independently, and back by the matching store. Comparisons yield a Mask4, which select turns
 * into a per-lane choice, so loops need no branches. Values are passed by copy and no state is
 * shared. A change to one body needs its counterpart in the other, or the builds stop agreeing.
 */
#pragma once

// Four float lanes for the spectral loops: SSE2 on x86-64 (where every CPU has it), plain arrays elsewhere.
// Explicit lanes rather than auto-vectorisation, which the compilers refuse for selects and square roots
// under the default strict floating-point flags.

#if (defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)) && ! defined(LUMAVEIL_SIMD_PLAIN)
 #define LUMAVEIL_FLOAT4_SSE2 1
 #include <emmintrin.h>
#else
 // Defined in both cases, as 1 or 0, so it has to be tested with #if; #ifdef would be true for the
 // plain form too.
 #define LUMAVEIL_FLOAT4_SSE2 0
 #include <cmath>
 #include <cstdint>
 #include <cstring>
 #include <functional>
#endif

namespace simd
{
#if LUMAVEIL_FLOAT4_SSE2

struct Mask4
{
    // A lane is all ones where the test held and all zeros elsewhere. The bitwise select depends
    // on that: a partly set lane would mix bits of both its inputs.
    __m128 bits;
};

struct Float4
{
    __m128 lanes;

    static Float4 broadcast (float x) { return { _mm_set1_ps (x) }; }
    // The unaligned load, so source may be any float address with four readable elements; store
    // makes the same allowance.
    static Float4 load (const float* source) { return { _mm_loadu_ps (source) }; }
    void store (float* destination) const { _mm_storeu_ps (destination, lanes); }

    // (re, im) pairs of four bins in and out of separate lanes.
    static void loadPairs (const float* source, Float4& first, Float4& second)
    {
        const __m128 low = _mm_loadu_ps (source), high = _mm_loadu_ps (source + 4);
        // _MM_SHUFFLE names the highest lane first, and the lower two lanes come from low. With
        // source holding 0 to 7, first becomes 0, 2, 4, 6 and second 1, 3, 5, 7.
        first = { _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0)) };
        second = { _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1)) };
    }

    static void storePairs (float* destination, Float4 first, Float4 second)
    {
        // The inverse of loadPairs: first0, second0, first1, second1 here, then lanes 2 and 3 in
        // the same pattern. Eight floats are written.
        _mm_storeu_ps (destination, _mm_unpacklo_ps (first.lanes, second.lanes));
        _mm_storeu_ps (destination + 4, _mm_unpackhi_ps (first.lanes, second.lanes));
    }

    // a's and b's lanes in turns, `chunk` at a time (a's first chunk, b's first, a's second...): the first four
    // lanes of that in `low`, the last four in `high`.
    template <int chunk>
    static void interleave (Float4 a, Float4 b, Float4& low, Float4& high)
    {
        // a and b are copies, so low and high may be the very variables that were passed in.
        static_assert (chunk == 1 || chunk == 2);
        if constexpr (chunk == 1)
        {
            low = { _mm_unpacklo_ps (a.lanes, b.lanes) };
            high = { _mm_unpackhi_ps (a.lanes, b.lanes) };
        }
        else
        {
            low = { _mm_movelh_ps (a.lanes, b.lanes) };
            // movehl puts the upper half of its second operand first, hence the swapped arguments:
            // the result is a2, a3, b2, b3.
            high = { _mm_movehl_ps (b.lanes, a.lanes) };
        }
    }

    Float4 reversed() const { return { _mm_shuffle_ps (lanes, lanes, _MM_SHUFFLE (0, 1, 2, 3)) }; }

    friend Float4 operator+ (Float4 a, Float4 b) { return { _mm_add_ps (a.lanes, b.lanes) }; }
    friend Float4 operator- (Float4 a, Float4 b) { return { _mm_sub_ps (a.lanes, b.lanes) }; }
    friend Float4 operator* (Float4 a, Float4 b) { return { _mm_mul_ps (a.lanes, b.lanes) }; }
    friend Float4 operator/ (Float4 a, Float4 b) { return { _mm_div_ps (a.lanes, b.lanes) }; }
    // The comparisons are ordered: a NaN on either side clears the lane, so select then takes
    // ifClear.
    friend Mask4 operator> (Float4 a, Float4 b) { return { _mm_cmpgt_ps (a.lanes, b.lanes) }; }
    friend Mask4 operator<= (Float4 a, Float4 b) { return { _mm_cmple_ps (a.lanes, b.lanes) }; }
    friend Mask4 operator>= (Float4 a, Float4 b) { return { _mm_cmpge_ps (a.lanes, b.lanes) }; }
    friend Mask4 operator== (Float4 a, Float4 b) { return { _mm_cmpeq_ps (a.lanes, b.lanes) }; }
};

inline Float4 select (Mask4 m, Float4 ifSet, Float4 ifClear)
{
    // andnot inverts its first operand, so the mask keeps ifSet's bits and its complement keeps
    // ifClear's. Both inputs are already computed for all lanes, whichever is chosen.
    return { _mm_or_ps (_mm_and_ps (m.bits, ifSet.lanes), _mm_andnot_ps (m.bits, ifClear.lanes)) };
}

// -0.0f has only the sign bit set, and andnot clears that bit.
inline Float4 abs (Float4 x) { return { _mm_andnot_ps (_mm_set1_ps (-0.0f), x.lanes) }; }
// Operand order matters for NaN, since the instruction returns its second operand then: min
// (limit, x) lets a NaN in x through, min (x, limit) replaces it with limit.
inline Float4 min (Float4 a, Float4 b) { return { _mm_min_ps (a.lanes, b.lanes) }; }
inline Float4 max (Float4 a, Float4 b) { return { _mm_max_ps (a.lanes, b.lanes) }; }
inline Float4 sqrt (Float4 x) { return { _mm_sqrt_ps (x.lanes) }; }

// Towards zero; for |x| < 2^31.
inline Float4 truncate (Float4 x) { return { _mm_cvtepi32_ps (_mm_cvttps_epi32 (x.lanes)) }; }

inline Float4 copySign (Float4 magnitude, Float4 sign)
{
    // Only the sign bit comes from sign; the sign that magnitude had is dropped.
    const __m128 signBit = _mm_set1_ps (-0.0f);
    return { _mm_or_ps (_mm_andnot_ps (signBit, magnitude.lanes), _mm_and_ps (signBit, sign.lanes)) };
}

// Set where the sign bit is, so also for -0.
inline Mask4 signBitSet (Float4 x) { return { _mm_castsi128_ps (_mm_srai_epi32 (_mm_castps_si128 (x.lanes), 31)) }; }

#else

struct Mask4
{
    bool bits[4];
};

struct Float4
{
    float lanes[4];

    template <typename Function>
    static Float4 make (Function&& laneValue)
    {
        // Calls laneValue once per lane index, 0 to 3; the braces fix the order from left to
        // right.
        return { { laneValue (0), laneValue (1), laneValue (2), laneValue (3) } };
    }

    template <typename Function>
    static Mask4 test (Function&& laneTest)
    {
        return { { laneTest (0), laneTest (1), laneTest (2), laneTest (3) } };
    }

    static Float4 broadcast (float x) { return { { x, x, x, x } }; }
    static Float4 load (const float* source) { return make ([&] (int i) { return source[i]; }); }
    void store (float* destination) const { std::memcpy (destination, lanes, sizeof lanes); }

    static void loadPairs (const float* source, Float4& first, Float4& second)
    {
        first = make ([&] (int i) { return source[2 * i]; });
        second = make ([&] (int i) { return source[2 * i + 1]; });
    }

    static void storePairs (float* destination, Float4 first, Float4 second)
    {
        for (int i = 0; i < 4; ++i)
        {
            destination[2 * i] = first.lanes[i];
            destination[2 * i + 1] = second.lanes[i];
        }
    }

    template <int chunk>
    static void interleave (Float4 a, Float4 b, Float4& low, Float4& high)
    {
        static_assert (chunk == 1 || chunk == 2);
        // Even chunks come from a, odd ones from b; the index is the chunk's number within its
        // source times chunk, plus the offset inside it. For chunk 2 and i = 5: 5 / 2 = 2 is even,
        // so a, at 5 / 4 * 2 + 5 % 2 = 3, giving a3 in a0 a1 b0 b1 a2 a3 b2 b3.
        const auto lane = [&] (int i) { return ((i / chunk) % 2 == 0 ? a : b).lanes[i / (2 * chunk) * chunk + i % chunk]; };
        low = make (lane);
        high = make ([&] (int i) { return lane (i + 4); });
    }

    Float4 reversed() const { return make ([&] (int i) { return lanes[3 - i]; }); }

    friend Float4 operator+ (Float4 a, Float4 b) { return make ([&] (int i) { return a.lanes[i] + b.lanes[i]; }); }
    friend Float4 operator- (Float4 a, Float4 b) { return make ([&] (int i) { return a.lanes[i] - b.lanes[i]; }); }
    friend Float4 operator* (Float4 a, Float4 b) { return make ([&] (int i) { return a.lanes[i] * b.lanes[i]; }); }
    friend Float4 operator/ (Float4 a, Float4 b) { return make ([&] (int i) { return a.lanes[i] / b.lanes[i]; }); }
    friend Mask4 operator> (Float4 a, Float4 b) { return test ([&] (int i) { return a.lanes[i] > b.lanes[i]; }); }
    friend Mask4 operator<= (Float4 a, Float4 b) { return test ([&] (int i) { return a.lanes[i] <= b.lanes[i]; }); }
    friend Mask4 operator>= (Float4 a, Float4 b) { return test ([&] (int i) { return a.lanes[i] >= b.lanes[i]; }); }
    // Gives what == gives: -0 equals 0, and NaN equals nothing.
    friend Mask4 operator== (Float4 a, Float4 b) { return test ([&] (int i) { return std::equal_to<float>() (a.lanes[i], b.lanes[i]); }); }
};

inline Float4 select (Mask4 m, Float4 ifSet, Float4 ifClear)
{
    return Float4::make ([&] (int i) { return m.bits[i] ? ifSet.lanes[i] : ifClear.lanes[i]; });
}

inline Float4 abs (Float4 x) { return Float4::make ([&] (int i) { return std::abs (x.lanes[i]); }); }
// As the SSE instructions: the second operand when either is NaN.
inline Float4 min (Float4 a, Float4 b) { return Float4::make ([&] (int i) { return a.lanes[i] < b.lanes[i] ? a.lanes[i] : b.lanes[i]; }); }
// Equal lanes also fall to b, so zeros of opposite sign give the second operand, as _mm_max_ps
// does.
inline Float4 max (Float4 a, Float4 b) { return Float4::make ([&] (int i) { return a.lanes[i] > b.lanes[i] ? a.lanes[i] : b.lanes[i]; }); }
inline Float4 sqrt (Float4 x) { return Float4::make ([&] (int i) { return std::sqrt (x.lanes[i]); }); }
inline Float4 truncate (Float4 x) { return Float4::make ([&] (int i) { return std::trunc (x.lanes[i]); }); }
inline Float4 copySign (Float4 magnitude, Float4 sign) { return Float4::make ([&] (int i) { return std::copysign (magnitude.lanes[i], sign.lanes[i]); }); }
inline Mask4 signBitSet (Float4 x) { return Float4::test ([&] (int i) { return std::signbit (x.lanes[i]); }); }

#endif
} // namespace simd
