/*
 * Picks AVX2 only if it was compiled in, the environment does not force baseline and the CPU
 * supports it.
 */
#include "CpuDispatch.h"

#include <cstdlib>
#include <string_view>

bool simd::builds::decideAvx2()
{
#if LUMAVEIL_AVX2_BUILD
    if (const char* choice = std::getenv ("LUMAVEIL_SIMD"); choice != nullptr && std::string_view (choice) == "baseline")
        return false;
    __builtin_cpu_init();
    return __builtin_cpu_supports ("x86-64-v3");
#else
    return false;
#endif
}
