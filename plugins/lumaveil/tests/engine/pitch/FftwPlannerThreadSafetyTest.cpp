#include "dsp/pitch/FftwLibrary.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Another plug-in in the same host plans on the same FFTW without this binding's lock. Once the binding is made,
// FFTW's planner serialises itself, so planning from many threads at once, with and without that lock, is safe;
// without that, this crashes in FFTW's planner almost every run.
TEST (FftwPlanner, IsSafeForPlanningFromManyThreadsOnceBound)
{
    const auto fftw = FftwLibrary::load();
    if (fftw == nullptr)
        GTEST_SKIP() << "FFTW is not loaded in this build or on this machine";
    juce::DynamicLibrary threadsLibrary;
    if (! threadsLibrary.open ("libfftw3f_threads.so.3"))
        GTEST_SKIP() << "FFTW's threads library is not installed";
    ASSERT_TRUE (fftw->isPlannerThreadSafe());

    juce::DynamicLibrary library;
    ASSERT_TRUE (library.open ("libfftw3f.so.3"));
    using RawPlan = void*;
    const auto plan = reinterpret_cast<RawPlan (*) (int, float*, float*, unsigned)> (
        library.getFunction ("fftwf_plan_dft_r2c_1d"));
    const auto destroy = reinterpret_cast<void (*) (RawPlan)> (library.getFunction ("fftwf_destroy_plan"));
    ASSERT_TRUE (plan != nullptr && destroy != nullptr);

    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back ([&, t]
        {
            std::vector<float> input (8192), output (8194);
            for (int i = 0; i < 300; ++i)
            {
                const int size = 64 << ((i + t) % 7);
                if (t % 2 == 0)
                    destroy (plan (size, input.data(), output.data(), 1u << 6));
                else
                    fftw->destroy (fftw->planRealForward (size, input.data(), output.data()));
            }
        });
    for (auto& thread : threads)
        thread.join();
}
