#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr int blockSize = 512;
constexpr int blocks = 24;
constexpr int settledFrom = 2 * blockSize; // the mix has ramped from its prepare value to 0 by then

struct Routing
{
    int position, order;
    bool somnarPath;
};

// The left output of a dry-only engine (mix 0) fed the same noise, with the given somnar amount.
std::vector<float> renderDryOnly (const Routing& routing, float somnar)
{
    LumaveilEngine engine;
    engine.params.mix = 0.0f;
    engine.params.somnar = somnar;
    engine.params.characterPosition = routing.position;
    engine.params.characterOrder = routing.order;
    engine.params.somnarPath = routing.somnarPath;
    engine.prepare (fs, blockSize);

    std::minstd_rand random (11);
    juce::AudioBuffer<float> buffer (2, blockSize);
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b)
    {
        testing_support::fillNoise (buffer, random);
        engine.process (buffer);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    return out;
}

double powerFrom (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return sum / (double) (x.size() - from);
}
} // namespace

TEST (SomnarPath, MovesTheTapeBehindTheMixOnlyOnTheInlineCharacterPath)
{
    // With mix 0 only the dry is heard, so the somnar amount can change the output only when the
    // circuit, its wow and derez process the mixed signal: character last, first order, path switch on.
    struct Case { Routing routing; bool somnarHeard; };
    const Case cases[] = {
        { { 2, 0, true }, true },
        { { 2, 0, false }, false },
        { { 2, 1, true }, false },
        { { 1, 0, true }, false },
        { { 0, 0, true }, false },
    };
    for (const auto& c : cases)
    {
        const auto plain = renderDryOnly (c.routing, 0.0f);
        const auto taped = renderDryOnly (c.routing, 1.0f);
        const std::vector<float> plainSettled (plain.begin() + settledFrom, plain.end());
        const std::vector<float> tapedSettled (taped.begin() + settledFrom, taped.end());
        SCOPED_TRACE (::testing::Message() << "position " << c.routing.position << ", order " << c.routing.order
                                           << ", somnar path " << c.routing.somnarPath);

        EXPECT_EQ (plainSettled != tapedSettled, c.somnarHeard);
        // Level matched: the tape changes the sound, not the loudness.
        const double levelDb = 10.0 * std::log10 (powerFrom (taped, settledFrom) / powerFrom (plain, settledFrom));
        EXPECT_LT (std::abs (levelDb), 3.0);
    }
}
