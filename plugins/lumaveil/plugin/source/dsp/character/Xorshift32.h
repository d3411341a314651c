#pragma once

#include <cstdint>

// The character stages' noise source: one 32-bit xorshift step, returning the new state.
inline std::uint32_t xorshift32 (std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The next xorshift output as a uniform number in [0, 1).
inline double xorshift32Uniform (std::uint32_t& state)
{
    return (double) xorshift32 (state) / 4294967296.0;
}
