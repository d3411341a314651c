#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// FFTW's single-precision library, bound at run time where the system has it: nothing links against FFTW, and
// without it the engine uses its own FFT. Planning is slow, allocates and shares FFTW's global
// planner, which is not thread-safe: plans are made and destroyed off the audio thread, under one process-wide
// lock. That lock covers only this binding's planning, while other code in the host may plan on the same
// library: where FFTW's threads library is there too, binding makes the planner itself thread-safe. Executing a
// plan allocates nothing and makes no system calls, on any thread.
class FftwLibrary
{
public:
    struct PlanData;
    using Plan = PlanData*;

    // The process's one binding, shared by its users so that it outlives every plan; null where the library
    // can't be loaded or the build leaves it out.
    static std::shared_ptr<const FftwLibrary> load();

    // Out-of-place real transforms of `size` points: `size` reals to or from size / 2 + 1 (re, im) pairs,
    // unscaled; the inverse overwrites its input. A plan runs on the arrays it is made for, and making it
    // overwrites them. Null where FFTW refuses the size.
    Plan planRealForward (int size, float* input, float* outputPairs) const;
    Plan planRealInverse (int size, float* inputPairs, float* output) const;
    void destroy (Plan plan) const;

    void execute (Plan plan) const noexcept { executePlan (plan); }

    // Whether FFTW's planner serialises itself, for every user of the library in the process.
    bool isPlannerThreadSafe() const noexcept { return plannerThreadSafe; }

    FftwLibrary (const FftwLibrary&) = delete;
    FftwLibrary& operator= (const FftwLibrary&) = delete;

private:
    FftwLibrary() = default;
    bool bind();

    juce::DynamicLibrary library, threadsLibrary;
    bool plannerThreadSafe = false;
    Plan (*planForward) (int, float*, float*, unsigned) = nullptr;
    Plan (*planInverse) (int, float*, float*, unsigned) = nullptr;
    void (*destroyPlan) (Plan) = nullptr;
    void (*executePlan) (Plan) = nullptr;
};
