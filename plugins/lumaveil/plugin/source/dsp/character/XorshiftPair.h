#pragma once

#include "dsp/simd/Double2.h"
#include "Xorshift32.h"

#include <array>
#include <cstdint>

// Two xorshift32 generators, the left and the right channel's, stepped together: the same sequences
// as xorshift32 and xorshift32Uniform on each state alone, in one register where SSE2 is there.
class XorshiftPair
{
public:
    explicit XorshiftPair (const std::array<std::uint32_t, 2>& initialStates)
    {
#if LUMAVEIL_DOUBLE2_SSE2
        states = _mm_setr_epi32 ((int) initialStates[0], (int) initialStates[1], 0, 0);
#else
        states = initialStates;
#endif
    }

    std::array<std::uint32_t, 2> getStates() const
    {
#if LUMAVEIL_DOUBLE2_SSE2
        return { (std::uint32_t) _mm_cvtsi128_si32 (states), (std::uint32_t) _mm_cvtsi128_si32 (_mm_srli_si128 (states, 4)) };
#else
        return states;
#endif
    }

    // Each lane's next output u (as a uniform number in [0, 1)) minus 1/2: exactly (x - 2^31) / 2^32.
    simd::Double2 nextCentred()
    {
#if LUMAVEIL_DOUBLE2_SSE2
        return { _mm_mul_pd (nextOffset(), _mm_set1_pd (1.0 / 4294967296.0)) };
#else
        return simd::Double2::make (xorshift32Uniform (states[0]) - 0.5, xorshift32Uniform (states[1]) - 0.5);
#endif
    }

    // 2 u - 1, in [-1, 1): exactly (x - 2^31) / 2^31.
    simd::Double2 nextBipolar()
    {
#if LUMAVEIL_DOUBLE2_SSE2
        return { _mm_mul_pd (nextOffset(), _mm_set1_pd (1.0 / 2147483648.0)) };
#else
        return simd::Double2::make (2.0 * xorshift32Uniform (states[0]) - 1.0, 2.0 * xorshift32Uniform (states[1]) - 1.0);
#endif
    }

private:
#if LUMAVEIL_DOUBLE2_SSE2
    // One step of both generators; their outputs x as doubles x - 2^31 (through the signed conversion).
    __m128d nextOffset()
    {
        states = _mm_xor_si128 (states, _mm_slli_epi32 (states, 13));
        states = _mm_xor_si128 (states, _mm_srli_epi32 (states, 17));
        states = _mm_xor_si128 (states, _mm_slli_epi32 (states, 5));
        return _mm_cvtepi32_pd (_mm_xor_si128 (states, _mm_set1_epi32 ((int) 0x80000000u)));
    }

    __m128i states;
#else
    std::array<std::uint32_t, 2> states;
#endif
};
