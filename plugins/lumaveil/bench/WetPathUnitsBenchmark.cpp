#include "dsp/filters/FilterSection.h"
#include "dsp/filters/LookaheadDucker.h"
#include "dsp/reverb/ModulationUnit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A fresh block for every run, so that repeated processing never decays into denormals.
struct StereoBlock
{
    std::vector<double> left, right, freshLeft, freshRight;

    StereoBlock()
        : left ((size_t) blockSize), right ((size_t) blockSize), freshLeft ((size_t) blockSize), freshRight ((size_t) blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            freshLeft[(size_t) i] = std::sin (0.01 * i);
            freshRight[(size_t) i] = std::cos (0.013 * i);
        }
    }

    void refill()
    {
        left = freshLeft;
        right = freshRight;
    }
};

void setSamplesPerSecond (benchmark::State& state)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
}
} // namespace

static void FilterSectionAllActive (benchmark::State& state)
{
    FilterSection filters;
    filters.prepare (sampleRate);
    filters.setCorners (120.0f, 8000.0f);
    filters.setTilt (4.0f);
    StereoBlock block;
    for (auto _ : state)
    {
        block.refill();
        filters.process (block.left.data(), block.right.data(), blockSize);
        benchmark::DoNotOptimize (block.left.data());
    }
    setSamplesPerSecond (state);
}
BENCHMARK (FilterSectionAllActive);

// Range 0: peak key level in dBFS (-90 below the knee, -55 inside it, -6 at full depth); range 1: depth in dB
// (36 at full ducking, 0 with ducking off). The key is a 100 Hz sine, so its envelope ripples as a
// programme's does, rather than settling on one value.
static void Ducker (benchmark::State& state)
{
    LookaheadDucker ducker;
    ducker.prepare (sampleRate);
    ducker.setDepth ((double) state.range (1));
    const double peak = std::pow (10.0, (double) state.range (0) / 20.0);
    std::vector<double> key ((size_t) blockSize);
    for (int i = 0; i < blockSize; ++i)
        key[(size_t) i] = peak * std::sin (2.0 * 3.141592653589793 * 100.0 * i / sampleRate);
    StereoBlock wet;
    for (auto _ : state)
    {
        wet.refill();
        ducker.process (key.data(), key.data(), wet.left.data(), wet.right.data(), blockSize);
        benchmark::DoNotOptimize (wet.left.data());
    }
    setSamplesPerSecond (state);
}
BENCHMARK (Ducker)->Args ({ -90, 36 })->Args ({ -55, 36 })->Args ({ -6, 36 })->Args ({ -6, 0 });

static void ChorusFullDepth (benchmark::State& state)
{
    ModulationUnit chorus;
    chorus.prepare (sampleRate);
    StereoBlock block;
    for (auto _ : state)
    {
        block.refill();
        chorus.process (block.left.data(), block.right.data(), blockSize, 0.7f, 1.0f);
        benchmark::DoNotOptimize (block.left.data());
    }
    setSamplesPerSecond (state);
}
BENCHMARK (ChorusFullDepth);
