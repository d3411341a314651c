#pragma once

#include "FftwLibrary.h"

#include <memory>

// Real transforms of 2^order points by FFTW, in RealTransform's layout, between two arrays given once: the
// plans are measured on them and run on them only. FFTW runs its vector code where they are aligned for it.
class FftwRealTransform
{
public:
    // Plans for `size` samples and size / 2 + 1 bins, which outlive the transform; null where FFTW can't be
    // loaded or won't plan the size.
    static std::unique_ptr<FftwRealTransform> create (int order, float* samples, float* bins);
    ~FftwRealTransform();

    void forward() noexcept;
    void inverse() noexcept;

    FftwRealTransform (const FftwRealTransform&) = delete;
    FftwRealTransform& operator= (const FftwRealTransform&) = delete;

private:
    FftwRealTransform (std::shared_ptr<const FftwLibrary> library, int order, float* samples, float* bins);

    std::shared_ptr<const FftwLibrary> fftw;
    int size;
    float* samples;
    float* bins;
    FftwLibrary::Plan forwardPlan, inversePlan;
};
