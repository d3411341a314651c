#include "dsp/FilterSection.h"
#include "dsp/LookaheadDucker.h"
#include "dsp/ModulationUnit.h"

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

// Range 0: key level in dBFS (-90 below the knee, -55 inside it, -6 at full depth).
static void DuckerFullDepth (benchmark::State& state)
{
    LookaheadDucker ducker;
    ducker.prepare (sampleRate);
    ducker.setDepth (36.0);
    const std::vector<double> key ((size_t) blockSize, std::pow (10.0, (double) state.range (0) / 20.0));
    StereoBlock wet;
    for (auto _ : state)
    {
        wet.refill();
        ducker.process (key.data(), key.data(), wet.left.data(), wet.right.data(), blockSize);
        benchmark::DoNotOptimize (wet.left.data());
    }
    setSamplesPerSecond (state);
}
BENCHMARK (DuckerFullDepth)->Arg (-90)->Arg (-55)->Arg (-6);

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
