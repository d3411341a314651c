/*
 * Times a reverb host on one fixed block of noise, in a steady and a gliding variant that share a
 * single routine. Settings and noise are ready before the loop; each iteration may change the
 * size, then refreshes the two buffers and processes them in place. The host lives through all
 * iterations, so what it holds from earlier blocks goes into later ones.
 */
#include "dsp/reverb/ReverbCoreHost.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <random>
#include <vector>

namespace
{
// The reverb tank alone at 48 kHz in 512-sample blocks, with the engine's settings and full modulation. With a
// gliding size the line lengths never settle, so every line is read sample by sample: the tank's slowest case.
void runReverbCore (benchmark::State& state, bool glidingSize)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // In force until the function returns, so that very small values cannot slow the arithmetic
    // and distort the timing.
    juce::ScopedNoDenormals noDenormals;

    ReverbCoreHost host;
    host.prepare (sampleRate, blockSize);
    ReverbCoreSettings settings;
    settings.reverbTime = 8.0f;
    settings.size = 2.0f;
    settings.modDepth = 1.0f;
    settings.modRate = 0.5f;
    host.applySettings (settings);

    std::mt19937 generator (7);
    std::uniform_real_distribution<double> distribution (-0.5, 0.5);
    std::vector<double> sourceLeft (blockSize), sourceRight (blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        sourceLeft[(size_t) i] = distribution (generator);
        sourceRight[(size_t) i] = distribution (generator);
    }

    std::vector<double> left (blockSize), right (blockSize);
    bool larger = false;

    for (auto _ : state)
    {
        if (glidingSize)
        {
            // The first iteration goes to 2.05, the next back to 2.0 and so on, which gives a new
            // target every 512 samples, about 10.7 ms of audio. Applying the settings is timed
            // too.
            larger = ! larger;
            settings.size = larger ? 2.05f : 2.0f;
            host.applySettings (settings);
        }

        left = sourceLeft;
        right = sourceRight;
        host.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    // A thousand iterations make 512000 frames, about 10.67 seconds of audio; the rate flag then
    // divides by the time taken.
    const double audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}
} // namespace

static void ReverbCoreBlock (benchmark::State& state) { runReverbCore (state, false); }
static void ReverbCoreGlidingBlock (benchmark::State& state) { runReverbCore (state, true); }

BENCHMARK (ReverbCoreBlock)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (ReverbCoreGlidingBlock)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
