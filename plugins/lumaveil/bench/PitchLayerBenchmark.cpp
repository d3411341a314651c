#include "dsp/PhaseMath.h"
#include "dsp/PitchLayer.h"
#include "dsp/RealTransform.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <dlfcn.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// The framework's FFT takes FFTW whenever it can load it. Refusing that one load while a unit is constructed
// lets the same run time the framework's own engine side by side with FFTW.
namespace
{
bool refuseFftw = false;
bool fftwRequested = false;
} // namespace

extern "C" void* dlopen (const char* file, int mode) noexcept
{
    using Open = void* (*) (const char*, int);
    static const auto systemOpen = reinterpret_cast<Open> (dlsym (RTLD_NEXT, "dlopen"));
    const bool isFftw = file != nullptr && std::strstr (file, "fftw") != nullptr;
    fftwRequested = fftwRequested || isFftw;
    return isFftw && refuseFftw ? nullptr : systemOpen (file, mode);
}

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

enum Backend : int64_t { fftw, fallback };

struct BackendChoice
{
    explicit BackendChoice (benchmark::State& state) : refusing (state.range (0) == fallback)
    {
        refuseFftw = refusing;
        fftwRequested = false;
    }
    ~BackendChoice() { refuseFftw = false; }

    // False when the FFTW variant is asked for but the framework was built without it.
    bool available (benchmark::State& state) const
    {
        if (refusing || fftwRequested)
            return true;
        state.SkipWithError ("juce_dsp built without JUCE_DSP_USE_SHARED_FFTW, or libfftw3f not loadable");
        return false;
    }

    bool refusing;
};

std::vector<float> randomValues (size_t count, float range)
{
    std::mt19937 generator (11);
    std::uniform_real_distribution<float> distribution (-range, range);
    std::vector<float> values (count);
    for (auto& v : values)
        v = distribution (generator);
    return values;
}

const char* backendName (const benchmark::State& state)
{
    return state.range (0) == fallback ? "juce fallback" : "fftw";
}

// Audio seconds per CPU second: the realtime factor; 100 / factor is the share of one core.
void setRealtimeFactor (benchmark::State& state, int64_t samplesPerIteration)
{
    state.counters["realtime_x"] = benchmark::Counter ((double) samplesPerIteration / sampleRate,
                                                       benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

// The engine's four units (Ascend and Descend pairs) on 512-sample blocks at 48 kHz.
static void BM_FourPitchLayers (benchmark::State& state)
{
    const BackendChoice backend (state);
    std::array<PitchLayer, 4> layers;
    if (! backend.available (state))
        return;
    state.SetLabel (backendName (state));

    for (size_t i = 0; i < layers.size(); ++i)
    {
        layers[i].prepare (sampleRate);
        layers[i].setPhaseOffset (0.42f + (float) i);
        layers[i].setGains (i < 2 ? 0.7f : 0.0f, i < 2 ? 0.0f : 0.7f);
    }

    // Ninety-seven blocks of a sine sweep, so that the frames do not see a repeating block.
    std::vector<double> input (97 * blockSize), output (blockSize);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.3 * std::sin (0.0371 * (double) i + 1.0e-6 * (double) (i * i));

    size_t block = 0;
    for (auto _ : state)
    {
        const double* source = input.data() + (block++ % 97) * blockSize;
        for (auto& layer : layers)
            layer.process (source, output.data(), blockSize);
        benchmark::DoNotOptimize (output.data());
    }
    setRealtimeFactor (state, blockSize);
}
BENCHMARK (BM_FourPitchLayers)->Arg (fftw)->Arg (fallback);

enum Direction : int64_t { forward, inverse };
enum Route : int64_t { halfSizeComplex, frameworkRealInPlace };

// One 4096-point real transform: the layer's half-size complex route against the framework's in-place real one
// (which FFTW serves with an allocation per call).
static void BM_RealTransform (benchmark::State& state)
{
    const BackendChoice backend (state);
    RealTransform halfSize (PitchLayer::fftOrder);
    juce::dsp::FFT framework (PitchLayer::fftOrder);
    if (! backend.available (state))
        return;
    const bool isInverse = state.range (1) == inverse, isFramework = state.range (2) == frameworkRealInPlace;
    state.SetLabel (std::string (backendName (state)) + (isInverse ? " inverse" : " forward")
                    + (isFramework ? ", framework real in place" : ", half-size complex"));

    const auto source = randomValues (2 * PitchLayer::frameSize, 1.0f);
    const size_t inputSize = (isInverse ? 2 : 1) * PitchLayer::frameSize;
    std::vector<float> data (2 * PitchLayer::frameSize);
    for (auto _ : state)
    {
        std::copy (source.begin(), source.begin() + (std::ptrdiff_t) inputSize, data.begin());
        if (isFramework && isInverse)
            framework.performRealOnlyInverseTransform (data.data());
        else if (isFramework)
            framework.performRealOnlyForwardTransform (data.data(), true);
        else if (isInverse)
            halfSize.inverse (data.data());
        else
            halfSize.forward (data.data());
        benchmark::DoNotOptimize (data.data());
    }
}
BENCHMARK (BM_RealTransform)->ArgsProduct ({ { fftw, fallback }, { forward, inverse }, { halfSizeComplex, frameworkRealInPlace } });

// One frame's worth of each function: the library against the vectorisable approximation.
enum Implementation : int64_t { library, approximation };

static void BM_Atan2PerFrame (benchmark::State& state)
{
    const auto y = randomValues (2052, 100.0f), x = randomValues (2052, 100.0f);
    std::vector<float> result (y.size());
    const bool fast = state.range (0) == approximation;
    state.SetLabel (fast ? "approximation" : "std::atan2");

    for (auto _ : state)
    {
        if (fast)
            for (size_t k = 0; k + 4 <= result.size(); k += 4)
                phasemath::atan2 (simd::Float4::load (&y[k]), simd::Float4::load (&x[k])).store (&result[k]);
        else
            for (size_t k = 0; k < result.size(); ++k)
                result[k] = std::atan2 (y[k], x[k]);
        benchmark::DoNotOptimize (result.data());
    }
}
BENCHMARK (BM_Atan2PerFrame)->Arg (library)->Arg (approximation);

static void BM_SinCosPerFrame (benchmark::State& state)
{
    const auto phases = randomValues (4100, phasemath::pi);
    std::vector<float> sines (phases.size()), cosines (phases.size());
    const bool fast = state.range (0) == approximation;
    state.SetLabel (fast ? "approximation" : "std::sin, std::cos");

    for (auto _ : state)
    {
        if (fast)
            for (size_t k = 0; k + 4 <= phases.size(); k += 4)
            {
                simd::Float4 s, c;
                phasemath::sinCos (simd::Float4::load (&phases[k]), s, c);
                s.store (&sines[k]);
                c.store (&cosines[k]);
            }
        else
            for (size_t k = 0; k < phases.size(); ++k)
            {
                sines[k] = std::sin (phases[k]);
                cosines[k] = std::cos (phases[k]);
            }
        benchmark::DoNotOptimize (sines.data());
        benchmark::DoNotOptimize (cosines.data());
    }
}
BENCHMARK (BM_SinCosPerFrame)->Arg (library)->Arg (approximation);
