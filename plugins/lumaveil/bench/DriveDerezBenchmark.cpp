/*
 * Times two stereo stages on the same pair of 512-sample sine blocks. Each benchmark prepares its
 * stage once, then every iteration copies the untouched source over the working block and has the
 * stage process it in place. The stage lives through all iterations, so whatever it keeps between
 * blocks carries on while its input repeats. Both report their speed through the same counter.
 */
#include "dsp/character/DerezStage.h"
#include "dsp/character/DriveStage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct StereoBlock
{
    std::vector<double> left, right;

    StereoBlock() : left (blockSize), right (blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            left[(size_t) i] = 0.8 * std::sin (0.031 * i);
            right[(size_t) i] = 0.6 * std::sin (0.047 * i + 1.0);
        }
    }
};

// Audio seconds per CPU second: the realtime factor; 100 / factor is the share of one core.
void setRealtimeFactor (benchmark::State& state)
{
    state.counters["realtime_x"] = benchmark::Counter (blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

// Steady amounts (range 0 is 0 and 1 is 0.7), and a moving one that recomputes coefficients every 32 samples.
static void BM_DriveStage (benchmark::State& state)
{
    DriveStage stage;
    stage.prepare (sampleRate);
    const StereoBlock source;
    StereoBlock block;
    // Arguments { 1, 1 } move the amount from 0.7 to 0.2 within each block; with range 1 at 0 both
    // ends are equal and it stands still.
    const float amount = state.range (0) == 0 ? 0.0f : 0.7f, end = state.range (1) == 0 ? amount : 0.2f;
    for (auto _ : state)
    {
        // The stage overwrites its input, so without this copy each iteration would process the
        // last one's output. The copy counts towards the measured time.
        block = source;
        stage.setAmount (amount, end);
        stage.process (block.left.data(), block.right.data(), blockSize);
        benchmark::DoNotOptimize (block.left.data());
    }
    setRealtimeFactor (state);
}
BENCHMARK (BM_DriveStage)->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 1, 1 });

static void BM_DerezStage (benchmark::State& state)
{
    DerezStage stage;
    stage.prepare (sampleRate);
    const StereoBlock source;
    StereoBlock block;
    const float amount = (float) state.range (0) / 100.0f;
    for (auto _ : state)
    {
        block = source;
        stage.process (block.left.data(), block.right.data(), blockSize, amount, amount);
        benchmark::DoNotOptimize (block.left.data());
    }
    setRealtimeFactor (state);
}
BENCHMARK (BM_DerezStage)->Arg (0)->Arg (50);
