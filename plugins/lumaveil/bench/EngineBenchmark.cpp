#include "EngineFixture.h"
#include "ParameterTable.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
// The plug-in's default parameter values as the processor hands them to the engine.
void pluginDefaults (EngineParameters& p)
{
    const auto defaultOf = [] (const char* id) { return parameterTable[parameterIndex (id)].defaultValue; };
    writeEngineFields (p, [] (size_t index) { return parameterTable[index].defaultValue; });
    p.shimmerInLoop = defaultOf ("shimmer_path") >= 0.5f;
    p.characterPosition = (int) defaultOf ("char_pos");
}

// Arguments: sample rate, block size.
void runEngine (benchmark::State& state, void (*configure) (EngineParameters&))
{
    const auto sampleRate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);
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

// Small blocks at 44.1 kHz must cost no more per second of audio than large ones at 48 kHz.
BENCHMARK_CAPTURE (runEngine, defaults, pluginDefaults)->Args ({ 48000, 512 })->Args ({ 44100, 64 })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (runEngine, everything_on, testing_support::setEverythingOn)
    ->Args ({ 48000, 512 })
    ->Args ({ 44100, 64 })
    ->Unit (benchmark::kMicrosecond);
