#include "RingingProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <limits>
#include <thread>

// A prepare at a rate the engine refuses leaves it as it was prepared before, for 512-sample blocks: a longer block
// is still processed, in pieces of what the engine took, rather than handed over whole and refused.
TEST (ProcessorLifecycle, LongBlocksAreCutToWhatTheEngineAcceptedNotToTheLastRequest)
{
    std::minstd_rand random (2);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    juce::AudioBuffer<float> input (2, 2048);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (ch, i, noise (random));

    juce::MidiBuffer midi;
    std::array<juce::AudioBuffer<float>, 2> outputs;
    for (const bool refusedPrepare : { false, true })
    {
        LumaveilProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        if (refusedPrepare)
            processor.prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 4096);
        auto& output = outputs[refusedPrepare ? 1 : 0];
        output.makeCopyOf (input);
        processor.processBlock (output, midi);
    }

    EXPECT_GT (std::abs (outputs[0].getSample (0, 1500) - input.getSample (0, 1500)), 1e-4f); // processed
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (outputs[1].getSample (ch, i), outputs[0].getSample (ch, i)) << "sample " << i;
}

// The host's audio thread holds the callback lock around each block; releasing on another thread resets the
// engine only once the block has ended, as a restored state does.
TEST (ProcessorLifecycle, ReleaseWaitsForARunningBlockBeforeResettingTheEngine)
{
    RingingProcessor rig;
    rig.excite();

    std::atomic<bool> released { false };
    std::thread releaser;
    {
        const juce::ScopedLock blockRunning (rig.processor.getCallbackLock());
        releaser = std::thread ([&]
                                {
                                    rig.processor.releaseResources();
                                    released = true;
                                });
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        EXPECT_FALSE (released.load());
    }
    releaser.join();
    EXPECT_TRUE (released.load());
    EXPECT_LT (rig.tailLevel(), 1e-6f);
}
