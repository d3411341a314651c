#include "EngineFixture.h"
#include "ParameterTable.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The plug-in's default parameter values as the processor hands them to the engine.
void pluginDefaults (EngineParameters& p)
{
    const auto defaultOf = [] (const char* id) { return parameterTable[parameterIndex (id)].defaultValue; };
    writeEngineFields (p, [] (size_t index) { return parameterTable[index].defaultValue; });
    p.shimmerInLoop = defaultOf ("shimmer_path") >= 0.5f;
    p.characterPosition = (int) defaultOf ("char_pos");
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
