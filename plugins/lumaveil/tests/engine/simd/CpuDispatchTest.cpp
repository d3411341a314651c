#include "EngineFixture.h"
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
    const char* choice = std::getenv ("LUMAVEIL_SIMD");
    const bool baselineAsked = choice != nullptr && std::string_view (choice) == "baseline";
#if LUMAVEIL_AVX2_BUILD
    EXPECT_EQ (simd::runsAvx2, ! baselineAsked && __builtin_cpu_supports ("x86-64-v3"));
#else
    EXPECT_FALSE (simd::runsAvx2);
#endif

    int lanes = 0;
    simd::dispatch ([&]<typename Isa> { lanes = Isa::floatLanes; });
    EXPECT_EQ (lanes, simd::runsAvx2 ? 8 : 4);
}

// Contraction is off, so both builds of every dispatched loop round alike: the whole engine with every section on
// gives the same samples on either.
TEST (CpuDispatch, BothBuildsGiveTheEngineBitIdenticalOutput)
{
    if (! simd::runsAvx2)
        GTEST_SKIP() << "this CPU or run has the baseline build only";

    const auto render = [] (bool avx2)
    {
        const bool saved = simd::runsAvx2;
        simd::runsAvx2 = avx2;
        LumaveilEngine engine;
        testing_support::setEverythingOn (engine.params);
        engine.params.characterPosition = 2; // the inline character path, with every stage
        engine.prepare (48000.0, 512);
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, 512);
        for (int block = 0; block < 40; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, 0.3f * (float) std::sin ((block * 512 + i) * (ch == 0 ? 0.031 : 0.047)));
            engine.process (buffer);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
            out.insert (out.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + 512);
        }
        simd::runsAvx2 = saved;
        return out;
    };

    const auto avx2 = render (true);
    EXPECT_GT (*std::max_element (avx2.begin(), avx2.end()), 0.05f);
    EXPECT_EQ (avx2, render (false));
}
