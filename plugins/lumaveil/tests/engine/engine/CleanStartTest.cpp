#include "EngineFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

// The first block after a prepare or a reset starts every smoothed value and the routing where that block puts
// them: a project loading at its saved values starts there instead of ramping in from the engine's own defaults.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> noiseBlock (std::minstd_rand& random, int numSamples = blockSize)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    fillNoise (buffer, random);
    return buffer;
}

// A prepared engine, or one that has run at other values and been reset since, as a restore leaves it.
enum class Start
{
    prepare,
    reset
};

std::unique_ptr<LumaveilEngine> startedEngine (Start start, const std::function<void (EngineParameters&)>& values)
{
    auto engine = std::make_unique<LumaveilEngine>();
    engine->prepare (sampleRate, blockSize);
    if (start == Start::reset)
    {
        std::minstd_rand random (5);
        setEverythingOn (engine->params);
        for (int b = 0; b < 10; ++b)
        {
            auto block = noiseBlock (random);
            engine->process (block);
        }
    }
    values (engine->params);
    if (start == Start::reset)
        engine->reset();
    return engine;
}

float peak (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    return std::max (buffer.getMagnitude (0, start, numSamples), buffer.getMagnitude (1, start, numSamples));
}
} // namespace

TEST (CleanStart, TheFirstBlockStartsAtTheValuesItPasses)
{
    struct Case
    {
        const char* what;
        std::function<void (EngineParameters&)> values;
        bool untilTheWetArrives; // the wet path is one lookahead late, so until then only dry could come out
        float limit;
    };
    const Case cases[] = {
        { "output gain 0 is silent from the first sample", [] (EngineParameters& p) { p.outputGain = 0.0f; }, false, 0.0f },
        { "mix 1 carries no dry", [] (EngineParameters& p) { p.mix = 1.0f; }, true, 1e-12f },
    };
    for (const auto& c : cases)
        for (const auto start : { Start::prepare, Start::reset })
        {
            auto engine = startedEngine (start, c.values);
            std::minstd_rand random (1);
            auto block = noiseBlock (random);
            engine->process (block);
            const int checked = c.untilTheWetArrives ? engine->getLatencySamples() : blockSize;
            EXPECT_LE (peak (block, 0, checked), c.limit) << c.what << (start == Start::prepare ? " after prepare" : " after reset");
        }
}

TEST (CleanStart, LaterChangesStillRamp)
{
    auto engine = startedEngine (Start::prepare, [] (EngineParameters& p) { p.outputGain = 0.0f; });
    // The gain moves once the output carries signal: the whole output is one lookahead late.
    const int first = engine->getLatencySamples() / 64 + 1;
    std::minstd_rand random (1);
    std::vector<float> peaks;
    for (int b = 0; b < first + 8; ++b)
    {
        if (b == first)
            engine->params.outputGain = 0.909f;
        auto block = noiseBlock (random, 64);
        engine->process (block);
        peaks.push_back (peak (block, 0, 64));
    }
    EXPECT_EQ (peaks[(size_t) first - 1], 0.0f);
    EXPECT_EQ (peaks[(size_t) first], 0.0f); // the ramp starts where the gain stood
    EXPECT_GT (peaks[(size_t) first + 1], 0.0f);
    EXPECT_LT (peaks[(size_t) first + 1], 0.1f * peaks.back()); // and takes its 5 ms to rise
}

TEST (CleanStart, AfterAResetTheWholeRoutingIsTakenWithoutAFade)
{
    // Everything on at another routing before the reset; after it, the order and position change together.
    const auto values = [] (EngineParameters& p)
    {
        setEverythingOn (p);
        p.mix = 1.0f;
        p.shimmerInLoop = false;
        p.characterPosition = 2;
        p.characterOrder = 3;
    };
    auto reset = startedEngine (Start::reset, values);
    auto prepared = startedEngine (Start::prepare, values);

    // A fade would hold the wet path down for its first 25 ms; taken at once it sounds as after a prepare.
    std::minstd_rand randomA (9), randomB (9);
    for (int b = 0; b < 3; ++b)
    {
        auto afterReset = noiseBlock (randomA);
        auto afterPrepare = noiseBlock (randomB);
        reset->process (afterReset);
        prepared->process (afterPrepare);
        const float level = afterPrepare.getRMSLevel (0, 0, blockSize);
        EXPECT_NEAR (afterReset.getRMSLevel (0, 0, blockSize), level, 0.25f * level) << "block " << b;
    }
}
