#include "dsp/reverb/ReverbCoreHost.h"
#include "dsp/simd/CpuDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

// The suite runs twice, once with LUMAVEIL_SIMD=baseline: that run must take the baseline build everywhere.
TEST (CpuDispatch, TakesTheAvx2BuildOnlyWhereTheCpuHasItAndTheEnvironmentAllows)
{
#if LUMAVEIL_AVX2_BUILD
    const char* choice = std::getenv ("LUMAVEIL_SIMD");
    const bool baselineAsked = choice != nullptr && std::string_view (choice) == "baseline";
    EXPECT_EQ (simd::runsAvx2, ! baselineAsked && __builtin_cpu_supports ("x86-64-v3"));
#else
    EXPECT_FALSE (simd::runsAvx2);
#endif

    int lanes = 0;
    simd::dispatch ([&]<typename Isa> { lanes = Isa::floatLanes; });
    EXPECT_EQ (lanes, simd::runsAvx2 ? 8 : 4);
}

// The tank fuses no multiply-add, so its eight-lane AVX2 build and its four-lane baseline build give the same
// samples, with every path of the kernels taken: gliding sizes, modulation and odd block sizes.
TEST (CpuDispatch, BothBuildsGiveTheReverbTankBitIdenticalOutput)
{
    if (! simd::runsAvx2)
        GTEST_SKIP() << "this CPU or run has the baseline build only";

    const auto render = [] (bool avx2)
    {
        const bool saved = simd::runsAvx2;
        simd::runsAvx2 = avx2;
        ReverbCoreHost host;
        host.prepare (48000.0, 512);
        ReverbCoreSettings settings;
        settings.modDepth = 1.0f;
        settings.modRate = 3.0f;
        std::vector<double> out;
        std::vector<double> left (512), right (512);
        constexpr int sizes[] = { 512, 77, 1, 300, 33 };
        for (int block = 0; block < 60; ++block)
        {
            const int n = sizes[block % 5];
            settings.size = 1.0f + 0.05f * (float) block; // glides
            host.applySettings (settings);
            for (int i = 0; i < n; ++i)
            {
                left[(size_t) i] = 0.3 * std::sin ((block * 512 + i) * 0.031);
                right[(size_t) i] = block < 30 ? 0.3 * std::cos ((block * 512 + i) * 0.047) : 0.0;
            }
            host.process (left.data(), right.data(), n);
            out.insert (out.end(), left.begin(), left.begin() + n);
            out.insert (out.end(), right.begin(), right.begin() + n);
        }
        simd::runsAvx2 = saved;
        return out;
    };

    const auto avx2 = render (true);
    EXPECT_GT (*std::max_element (avx2.begin(), avx2.end()), 0.01);
    EXPECT_EQ (avx2, render (false));
}
