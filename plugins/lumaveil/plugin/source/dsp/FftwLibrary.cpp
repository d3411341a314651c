#include "FftwLibrary.h"

#include <mutex>

namespace
{
// FFTW's planner flags. Measuring costs a fraction of a second for the first plan of each size in a process
// (later ones reuse what it learnt) and buys faster transforms than the planner's estimate.
constexpr unsigned measure = 0;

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
    static const std::shared_ptr<const FftwLibrary> binding = []
    {
        std::shared_ptr<FftwLibrary> library (new FftwLibrary());
        return library->bind() ? library : nullptr;
    }();
    return binding;
#endif
}

// The versioned name is the run-time package's; the bare one comes only with the development files.
bool FftwLibrary::bind()
{
    if (! library.open ("libfftw3f.so.3") && ! library.open ("libfftw3f.so"))
        return false;

    return bindFunction (library, planForward, "fftwf_plan_dft_r2c_1d")
           && bindFunction (library, planInverse, "fftwf_plan_dft_c2r_1d")
           && bindFunction (library, destroyPlan, "fftwf_destroy_plan")
           && bindFunction (library, executePlan, "fftwf_execute");
}

FftwLibrary::Plan FftwLibrary::planRealForward (int size, float* input, float* outputPairs) const
{
    const std::scoped_lock lock (plannerLock);
    return planForward (size, input, outputPairs, measure);
}

FftwLibrary::Plan FftwLibrary::planRealInverse (int size, float* inputPairs, float* output) const
{
    const std::scoped_lock lock (plannerLock);
    return planInverse (size, inputPairs, output, measure);
}

void FftwLibrary::destroy (Plan plan) const
{
    const std::scoped_lock lock (plannerLock);
    destroyPlan (plan);
}
