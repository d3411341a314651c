#pragma once

#include "Double4.h"

// The one way the engine's hot loops meet the CPU. A loop is a lambda templated on an instruction-set tag;
// simd::dispatch runs it as the AVX2 build where the CPU has x86-64-v3 (AVX2, FMA and their companions) and as
// the baseline build everywhere else. Both builds do the same operations in the same order; the AVX2 build may
// fuse multiply-adds (see the engine's CMake file), so outside the reverb tank it rounds differently in the last
// bits, and the tests hold both builds to the same tolerances.
//
// Setting LUMAVEIL_SIMD=baseline in the environment keeps every loop on the baseline build, so the tests can
// run each path on one machine. The choice is made once, when the engine is loaded. Compiled with
// LUMAVEIL_SIMD_PLAIN, the engine has no x86 paths at all and runs on plain lanes, as on any other processor.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && ! defined(LUMAVEIL_SIMD_PLAIN)
 #define LUMAVEIL_AVX2_BUILD 1
#else
 #define LUMAVEIL_AVX2_BUILD 0
#endif

namespace simd
{
// The SSE2 baseline of x86-64, or plain lanes elsewhere: four-lane doubles as two halves (GCC's SSE2 lowering
// of the vector type splits its comparisons into scalar ones) and four float lanes.
struct Baseline
{
    using FourDoubles = Double4Halves;
    static constexpr bool wide = false;
    static constexpr int floatLanes = 4;
};

// AVX2: four-lane doubles in one register and eight float lanes.
struct Avx2
{
    using FourDoubles = Double4;
    static constexpr bool wide = true;
    static constexpr int floatLanes = 8;
};

namespace builds
{
bool decideAvx2();

#if LUMAVEIL_AVX2_BUILD
// The loop is taken by value: a closure of the build's own, which the stores of its body cannot reach, so that
// what it captures stays in registers.
template <typename Loop>
__attribute__ ((target ("arch=x86-64-v3"), flatten)) void onAvx2 (Loop loop)
{
    loop.template operator()<Avx2>();
}
#endif

template <typename Loop>
#if defined(__GNUC__)
__attribute__ ((flatten))
#endif
void onBaseline (Loop loop)
{
    loop.template operator()<Baseline>();
}
} // namespace builds

// Whether the loops run their AVX2 build in this process. Set once at load; only tests switch it between blocks.
inline bool runsAvx2 = builds::decideAvx2();

template <typename Loop>
void dispatch (Loop&& loop)
{
#if LUMAVEIL_AVX2_BUILD
    if (runsAvx2)
    {
        builds::onAvx2 (loop);
        return;
    }
#endif
    builds::onBaseline (loop);
}
} // namespace simd
