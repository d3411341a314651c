#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <array>

// A long block with the Ascend layer running keeps its output for the next block's injection; a shorter block in
// which the layer has gone idle injects only its own length of it and stores nothing. The next long block must
// not inject what is left of the old block. Two engines differ only in the shimmer amount from the short block
// on: the injection is the only thing that reads it, so if the last block injects nothing they agree exactly.
TEST (ShimmerFeedback, AnIdleShortBlockLeavesNoTailOfAnOlderLongerBlock)
{
    constexpr int longBlock = 2048, shortBlock = 512;
    std::array<LumaveilEngine, 2> engines;
    std::array<juce::AudioBuffer<float>, 2> outputs;
    for (size_t e = 0; e < engines.size(); ++e)
    {
        auto& engine = engines[e];
        engine.params.mix = 1.0f;
        engine.params.ascend = 0.8f;
        engine.params.shimmer = 0.9f;
        engine.params.shimmerInLoop = false;
        engine.prepare (48000.0, longBlock);

        std::minstd_rand random (9);
        juce::AudioBuffer<float> block (2, longBlock);
        auto run = [&] (int numSamples)
        {
            juce::AudioBuffer<float> part (block.getArrayOfWritePointers(), 2, numSamples);
            testing_support::fillNoise (part, random);
            engine.process (part);
        };

        // The layer warms up and fills the feedback; the last long block still runs it (its ramp starts there).
        for (int b = 0; b < 4; ++b)
            run (longBlock);
        engine.params.ascend = 0.0f;
        run (longBlock);

        if (e == 1)
            engine.params.shimmer = 0.0f;
        run (shortBlock);
        run (longBlock);
        outputs[e].makeCopyOf (block);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < longBlock; ++i)
            ASSERT_EQ (outputs[0].getSample (ch, i), outputs[1].getSample (ch, i)) << "channel " << ch << ", sample " << i;
}
