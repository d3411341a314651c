#include "RealTransform.h"

#include "dsp/simd/Float4.h"

#include <algorithm>

namespace
{
// The samples, then the bins with room for seven more: both start on a cache line.
constexpr size_t storageSize (int size) { return 2 * (size_t) size + 16; }

// Vector loads and stores, not the C library's copy: on some processors its string moves slow down some
// twenty-fold when the destination lies just above the source modulo 4096, and callers' arrays fall where the
// allocator puts them.
void copyFloats (const float* source, int count, float* destination)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        simd::Float4::load (source + i).store (destination + i);
    for (; i < count; ++i)
        destination[i] = source[i];
}
} // namespace

RealTransform::RealTransform (int order, Engine engine)
    : size (1 << order),
      storage (static_cast<float*> (::operator new[] (storageSize (size) * sizeof (float), alignment))),
      sampleArray (storage.get()), binArray (storage.get() + size),
      fftw (engine == Engine::fftwWhereAvailable ? FftwRealTransform::create (order, sampleArray, binArray) : nullptr),
      own (fftw == nullptr ? std::make_unique<LaneRealTransform> (order) : nullptr)
{
    // Zeros to start: loops over groups of eight bins read the spare room past the last bin, and a planner
    // may use the arrays as scratch.
    std::fill_n (storage.get(), storageSize (size), 0.0f);
}

void RealTransform::forward()
{
    if (fftw != nullptr)
        fftw->forward();
    else
        own->forward (sampleArray, binArray);
}

void RealTransform::inverse()
{
    if (fftw != nullptr)
        fftw->inverse();
    else
        own->inverse (binArray, sampleArray);
}

void RealTransform::forward (float* data)
{
    copyFloats (data, size, sampleArray);
    forward();
    copyFloats (binArray, size + 2, data);
}
