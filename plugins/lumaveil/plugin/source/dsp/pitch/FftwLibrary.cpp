#include "FftwLibrary.h"

#include <mutex>

namespace
{
// FFTW_ESTIMATE: plans in milliseconds and picks the same plans every run, so results are reproducible and a
// host's plug-in scan pays nothing noticeable. Measured plans (FFTW_MEASURE) run some 7 % faster here but cost
// most of a second per process and may pick different plans from run to run.
constexpr unsigned planFlags = 1u << 6;

std::mutex plannerLock;

template <typename Function>
bool bindFunction (juce::DynamicLibrary& library, Function& function, const char* name)
{
    function = reinterpret_cast<Function> (library.getFunction (name));
    return function != nullptr;
}
} // namespace

std::shared_ptr<const FftwLibrary> FftwLibrary::load()
{
#if LUMAVEIL_NO_FFTW
    return nullptr;
#else
    // Never released: FFTW keeps its planner's state in its own globals for the life of the process, and
    // unloading the library at exit would strand that state.
    static const auto* const binding = new std::shared_ptr<const FftwLibrary> ([]
    {
        std::shared_ptr<FftwLibrary> library (new FftwLibrary());
        return library->bind() ? library : nullptr;
    }());
    return *binding;
#endif
}

// The versioned name is the run-time package's; the bare one comes only with the development files.
bool FftwLibrary::bind()
{
    if (! library.open ("libfftw3f.so.3") && ! library.open ("libfftw3f.so"))
        return false;

    if (! (bindFunction (library, planForward, "fftwf_plan_dft_r2c_1d")
           && bindFunction (library, planInverse, "fftwf_plan_dft_c2r_1d")
           && bindFunction (library, destroyPlan, "fftwf_destroy_plan")
           && bindFunction (library, executePlan, "fftwf_execute")))
        return false;

    // The threads library (from the same run-time package) links against the library just opened, so its hooks
    // serialise that one planner, whoever in the process calls it. Installed before this binding plans anything,
    // and kept loaded for as long as the binding.
    void (*makePlannerThreadSafe)() = nullptr;
    if (threadsLibrary.open ("libfftw3f_threads.so.3")
        && bindFunction (threadsLibrary, makePlannerThreadSafe, "fftwf_make_planner_thread_safe"))
    {
        const std::scoped_lock lock (plannerLock);
        makePlannerThreadSafe();
        plannerThreadSafe = true;
    }
    return true;
}

FftwLibrary::Plan FftwLibrary::planRealForward (int size, float* input, float* outputPairs) const
{
    const std::scoped_lock lock (plannerLock);
    return planForward (size, input, outputPairs, planFlags);
}

FftwLibrary::Plan FftwLibrary::planRealInverse (int size, float* inputPairs, float* output) const
{
    const std::scoped_lock lock (plannerLock);
    return planInverse (size, inputPairs, output, planFlags);
}

void FftwLibrary::destroy (Plan plan) const
{
    const std::scoped_lock lock (plannerLock);
    destroyPlan (plan);
}
