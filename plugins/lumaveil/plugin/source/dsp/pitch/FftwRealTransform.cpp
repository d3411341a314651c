/*
 * Plans both directions over the caller's two arrays at creation, which overwrites them, so they
 * are filled only afterwards; the transforms then just execute those plans.
 */
#include "FftwRealTransform.h"

std::unique_ptr<FftwRealTransform> FftwRealTransform::create (int order, float* samples, float* bins)
{
    auto library = FftwLibrary::load();
    if (library == nullptr)
        return nullptr;

    std::unique_ptr<FftwRealTransform> transform (new FftwRealTransform (std::move (library), order, samples, bins));
    // If only one plan was made, the destructor destroys it as the transform goes out of scope.
    return transform->forwardPlan != nullptr && transform->inversePlan != nullptr ? std::move (transform) : nullptr;
}

// The plans are declared last, so fftw, size and the arrays are set before planning uses them.
FftwRealTransform::FftwRealTransform (std::shared_ptr<const FftwLibrary> library, int order, float* samplesToUse,
                                      float* binsToUse)
    : fftw (std::move (library)), size (1 << order), samples (samplesToUse), bins (binsToUse),
      forwardPlan (fftw->planRealForward (size, samples, bins)),
      inversePlan (fftw->planRealInverse (size, bins, samples))
{
}

FftwRealTransform::~FftwRealTransform()
{
    for (auto plan : { forwardPlan, inversePlan })
        if (plan != nullptr)
            fftw->destroy (plan);
}

void FftwRealTransform::forward() noexcept
{
    fftw->execute (forwardPlan);
}

// The imaginary parts of DC and Nyquist are cleared first: a real signal has none, and the layout ignores them.
void FftwRealTransform::inverse() noexcept
{
    // With 16 points Nyquist is bin 8, its imaginary part bins[17].
    bins[1] = bins[size + 1] = 0.0f;
    fftw->execute (inversePlan);
}
