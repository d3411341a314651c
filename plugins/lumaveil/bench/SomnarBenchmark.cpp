#include "dsp/character/LevelMatcher.h"
#include "dsp/character/SomnarCurves.h"
#include "dsp/character/SomnarStage.h"
#include "dsp/character/WowDelay.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

// The somnar step at a steady amount with hiss and saturation at 1: level-matched circuit, then the
// wow. "realtime" is seconds of stereo audio processed per second of CPU time.
static void runSomnarStep (benchmark::State& state, double amount)
{
    constexpr double fs = 48000.0;
    constexpr int blockSize = 512;

    SomnarStage stage;
    LevelMatcher matcher;
    WowDelay wow;
    stage.prepare (fs, blockSize);
    matcher.prepare (fs);
    wow.prepare (fs);
    stage.setBlockSettings (amount, amount, 1.0, 1.0, 1.0, 1.0);
    const double depth = wowDepthCurve (amount);
    wow.setSettings (depth * depth * depth, 0.1, 1.0);

    std::vector<double> source ((size_t) blockSize), left, right;
    for (int i = 0; i < blockSize; ++i)
        source[(size_t) i] = 0.3 * std::sin (2.0 * std::numbers::pi * 375.0 * i / fs);

    for (auto _ : state)
    {
        left = right = source;
        matcher.measureInput (left.data(), right.data(), blockSize);
        stage.process (left.data(), right.data(), blockSize);
        matcher.matchOutput (left.data(), right.data(), blockSize);
        wow.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    state.counters["realtime"] =
        benchmark::Counter ((double) state.iterations() * blockSize / fs, benchmark::Counter::kIsRate);
}

// Every part on: hiss above a somnar amount of 0.8, the most drive, damage and ageing.
static void BM_SomnarFull (benchmark::State& state) { runSomnarStep (state, 1.0); }
BENCHMARK (BM_SomnarFull);

// The default amount: no hiss yet, the rest at a third of the way.
static void BM_SomnarDefault (benchmark::State& state) { runSomnarStep (state, 0.304); }
BENCHMARK (BM_SomnarDefault);
