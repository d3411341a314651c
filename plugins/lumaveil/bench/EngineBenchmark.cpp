#include "EngineFixture.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The plug-in's default parameter values as the processor hands them to the engine.
void pluginDefaults (EngineParameters& p)
{
    p.mix = 0.164f;
    p.dimension = 2.0f;
    p.expanse = 3.99f;
    p.drive = 0.2f;
    p.somnar = 0.304f;
    p.modDepth = 0.5f;
    p.modRate = 1.0f;
    p.damping = 0.903f * 0.8f;
    p.hpfFreq = 80.0f;
    p.lpfFreq = 4000.0f;
    p.hiss = 0.0f;
    p.shimmerInLoop = true;
    p.characterPosition = 0;
}

void runEngine (benchmark::State& state, void (*configure) (EngineParameters&))
{
    LumaveilEngine engine;
    configure (engine.params);
    engine.prepare (sampleRate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    std::minstd_rand random (1);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, noise (random));

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        engine.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Seconds of audio per second of processing; 100 / factor is the share of one core in percent.
    state.counters["realtime"] = benchmark::Counter ((double) blockSize / sampleRate * (double) state.iterations(),
                                                     benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE (runEngine, defaults, pluginDefaults)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (runEngine, everything_on, testing_support::setEverythingOn)->Unit (benchmark::kMicrosecond);
