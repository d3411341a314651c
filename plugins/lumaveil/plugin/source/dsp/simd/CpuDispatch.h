#pragma once

#include "Double4.h"

// Where the toolchain can dispatch at run time (GCC on x86-64 Linux), the hot loops are built twice:
// for AVX2 with FMA and for the SSE2 baseline. Elsewhere they are built once, for the baseline.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__)
 #define LUMAVEIL_TWO_BUILDS 1
 // For loops on Double2: both builds from the one body, picked at load time.
 #define LUMAVEIL_DISPATCHED __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#else
 #define LUMAVEIL_TWO_BUILDS 0
 #define LUMAVEIL_DISPATCHED
#endif

namespace simd
{
#if LUMAVEIL_TWO_BUILDS
namespace dispatch
{
inline const bool runsAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}();

template <typename Loop>
__attribute__ ((target ("arch=x86-64-v3"), flatten)) void onVectors (Loop& loop)
{
    loop.template operator()<Double4>();
}

template <typename Loop>
__attribute__ ((flatten)) void onHalves (Loop& loop)
{
    loop.template operator()<Double4Halves>();
}
} // namespace dispatch
#endif

// Runs a loop written for either four-lane type (a lambda templated on it) on the one this CPU runs
// best: the vector type on AVX2, the halves on the SSE2 baseline.
template <typename Loop>
void onFourLanes (Loop&& loop)
{
#if LUMAVEIL_TWO_BUILDS
    if (dispatch::runsAvx2)
        dispatch::onVectors (loop);
    else
        dispatch::onHalves (loop);
#else
    loop.template operator()<Double4>();
#endif
}
} // namespace simd
