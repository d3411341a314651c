/*
 * Measures pitch processing at three levels: four whole layers fed block by block, one forward and
 * inverse transform, and the phase functions over a frame's worth of values. Inputs are built
 * before the timed loops from a fixed seed or a formula, so separate runs work on the same data.
 * The layers report a realtime factor, the others plain time. The two phase benchmarks take their
 * implementation as an argument, which puts library and approximation side by side on equal input.
 */
#include "dsp/pitch/PhaseMath.h"
#include "dsp/pitch/PitchLayer.h"
#include "dsp/pitch/RealTransform.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

std::vector<float> randomValues (size_t count, float range)
{
    std::mt19937 generator (11);
    std::uniform_real_distribution<float> distribution (-range, range);
    std::vector<float> values (count);
    for (auto& v : values)
        v = distribution (generator);
    return values;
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
    std::array<PitchLayer, 4> layers;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        layers[i].prepare (sampleRate);
        layers[i].setPhaseOffset (0.42f + (float) i);
        // Layers 0 and 1 get the gains (0.7, 0), layers 2 and 3 get (0, 0.7), so each pair drives
        // one of the two outputs of the gain setting.
        layers[i].setGains (i < 2 ? 0.7f : 0.0f, i < 2 ? 0.0f : 0.7f);
    }

    // Ninety-seven blocks of a sine sweep, so that the frames do not see a repeating block.
    std::vector<double> input (97 * blockSize), output (blockSize);
    // The phase step grows from 0.0371 to about 0.136 radians per sample over the 49664 samples,
    // which at 48 kHz is a sweep from about 283 Hz to about 1040 Hz.
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.3 * std::sin (0.0371 * (double) i + 1.0e-6 * (double) (i * i));

    size_t block = 0;
    for (auto _ : state)
    {
        // The counter runs on and the remainder wraps it: iteration 96 reads the last block and
        // iteration 97 starts again at the first.
        const double* source = input.data() + (block++ % 97) * blockSize;
        for (auto& layer : layers)
            layer.process (source, output.data(), blockSize);
        benchmark::DoNotOptimize (output.data());
    }
    // One block, not four: the layers work on the same 512 samples of time, so the factor is that
    // of all four together.
    setRealtimeFactor (state, blockSize);
}
BENCHMARK (BM_FourPitchLayers);

// A forward and an inverse real transform, at the orders the engine and the analyser use. The round trip keeps
// the data in range: the unscaled inverse is scaled back.
static void BM_RealTransformRoundTrip (benchmark::State& state)
{
    const int order = (int) state.range (0), size = 1 << order;
    RealTransform transform (order);
    state.SetLabel (std::to_string (size) + " points");

    auto data = randomValues ((size_t) size, 1.0f);
    std::copy_n (data.begin(), size, transform.samples());
    for (auto _ : state)
    {
        transform.forward();
        transform.inverse();
        float* samples = transform.samples();
        // Each iteration transforms the previous one's output, so a gain left in here would
        // multiply with every round until the floats overflow. The scaling loop is part of the
        // measured time.
        for (int i = 0; i < size; ++i)
            samples[i] *= 1.0f / (float) size;
        benchmark::DoNotOptimize (transform.samples());
    }
}
// Two neighbouring orders, the second with twice as many points as the first.
BENCHMARK (BM_RealTransformRoundTrip)
    ->DenseRange (PitchLayer::fftOrder - 1, PitchLayer::fftOrder)
    ->Unit (benchmark::kMicrosecond);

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
        // Four values per step with no remainder loop: 2052 is 513 times 4, so both branches cover
        // the same values. A count that is not a multiple of four would leave the last few out of
        // the fast branch only.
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
    // Phases stay within one turn, from -pi to pi. The 4100 values make 1025 full groups of four,
    // so the fast branch leaves none over.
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
                // One call yields both results for four phases, where the library branch makes two
                // calls for each phase.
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
