/*
 * Runs the engine, the whole processor and the pitch layers' transforms as an audio thread would,
 * and fails on a heap allocation, a mutex lock or a system call. Allocations and locks are counted
 * in this process, with the probe armed only around the calls under test, so noise generation and
 * routing changes stay out of the count. System calls are caught in a forked child, which the
 * kernel kills at the first forbidden one.
 */
#include "AllocationCounter.h"
#include "EngineFixture.h"
#include "HostDriver.h"
#include "LumaveilProcessor.h"
#include "dsp/pitch/PitchLayer.h"
#include "dsp/simd/CpuDispatch.h"

#include <gtest/gtest.h>

#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace
{
constexpr int largestBlock = 1024;

// Every routing, character order and path switch, with block sizes from 1 to the largest and routing
// changes mid-stream (each change starts a wet-path fade).
template <typename ProcessBlock, typename SetRouting>
void runEveryRouting (ProcessBlock&& processBlock, SetRouting&& setRouting)
{
    // The fixed seed makes the block sizes repeatable. 2 x 3 x 6 x 4 gives 144 routings, and four
    // blocks each make 576.
    std::minstd_rand random (42);
    std::uniform_int_distribution<int> blockSize (1, largestBlock);
    juce::AudioBuffer<float> storage (2, largestBlock);

    for (int loop = 0; loop < 2; ++loop)
        for (int position = 0; position < 3; ++position)
            for (int order = 0; order < 6; ++order)
                for (int paths = 0; paths < 4; ++paths)
                {
                    // The two bits of paths are the two switches: 1 turns on the filter path
                    // alone, 2 the somnar path alone, 3 both.
                    setRouting (loop == 1, position, order, (paths & 1) != 0, (paths & 2) != 0);
                    for (const int n : { 1, largestBlock, blockSize (random), blockSize (random) })
                    {
                        // Refers to the samples in storage instead of owning its own, so each
                        // length reuses the same memory.
                        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, n);
                        fillNoise (block, random);
                        processBlock (block);
                    }
                }
}

struct ProcessorRig
{
    ProcessorRig()
    {
        host.initialise (48000.0);
        auto& state = processor.getValueTreeState();
        for (const auto* id : { "ascend", "descend", "shimmer", "drive", "somnar", "derez", "ducking_amount", "hiss" })
            state.getParameter (id)->setValueNotifyingHost (0.8f);
    }

    void setRouting (bool loop, int position, int order, bool filterPath, bool somnarPath)
    {
        auto& state = processor.getValueTreeState();
        // The call takes a normalised value, so orders 0 to 5 are divided by 5: order 3 becomes
        // 0.6.
        state.getParameter ("char_order")->setValueNotifyingHost ((float) order / 5.0f);
        state.getParameter ("filter_path")->setValueNotifyingHost (filterPath ? 1.0f : 0.0f);
        state.getParameter ("somnar_path")->setValueNotifyingHost (somnarPath ? 1.0f : 0.0f);
        processor.setRackOrder (loop, position);
    }

    // Must stay ahead of host, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    LumaveilProcessor processor;
    HostDriver host { processor };
};

void setEngineRouting (LumaveilEngine& engine, bool loop, int position, int order, bool filterPath, bool somnarPath)
{
    engine.params.shimmerInLoop = loop;
    engine.params.characterPosition = position;
    engine.params.characterOrder = order;
    engine.params.filterPath = filterPath;
    engine.params.somnarPath = somnarPath;
}

// Runs `work` in a child process under strict seccomp, which kills it at its first system call other than read,
// write or exit.
template <typename Work>
void expectNoSystemCalls (Work&& work)
{
    // The child works on its own copy of memory, so nothing that work changes reaches the parent.
    const pid_t child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        // If the restriction cannot be set, exit code 2 makes the parent's last check fail instead
        // of letting work run unrestricted and pass.
        if (prctl (PR_SET_SECCOMP, SECCOMP_MODE_STRICT) != 0)
            syscall (SYS_exit, 2);
        work();
        // The raw call is needed because the C library's exit functions use exit_group, which
        // strict mode also punishes with a kill.
        syscall (SYS_exit, 0);
    }

    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    ASSERT_FALSE (WIFSIGNALED (status)) << "killed by signal " << WTERMSIG (status) << ": a system call";
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
}
} // namespace

TEST (RealtimeSafety, EngineProcessNeverAllocatesOrLocks)
{
    LumaveilEngine engine;
    setEverythingOn (engine.params);
    engine.prepare (48000.0, largestBlock);

    // arm clears the probe's counts for every block, so the totals are added up here.
    long allocations = 0, locks = 0;
    runEveryRouting (
        [&] (juce::AudioBuffer<float>& block)
        {
            realtime_probe::arm();
            engine.process (block);
            realtime_probe::disarm();
            allocations += realtime_probe::allocations();
            locks += realtime_probe::locks();
        },
        [&] (bool loop, int position, int order, bool filterPath, bool somnarPath)
        { setEngineRouting (engine, loop, position, order, filterPath, somnarPath); });

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
}

TEST (RealtimeSafety, ProcessBlockNeverAllocatesOrLocks)
{
    ProcessorRig rig;
    juce::MidiBuffer midi;
    long allocations = 0, locks = 0;

    runEveryRouting (
        [&] (juce::AudioBuffer<float>& block)
        {
            realtime_probe::arm();
            rig.processor.processBlock (block, midi);
            realtime_probe::disarm();
            allocations += realtime_probe::allocations();
            locks += realtime_probe::locks();
        },
        [&] (bool loop, int position, int order, bool filterPath, bool somnarPath)
        { rig.setRouting (loop, position, order, filterPath, somnarPath); });

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
}

TEST (RealtimeSafety, ABlockLongerThanPreparedIsProcessedInPiecesWithoutAllocating)
{
    ProcessorRig rig;
    // 3172 samples, not a multiple of the largest block, so a shorter remainder has to be handled
    // too.
    juce::AudioBuffer<float> longBlock (2, 3 * largestBlock + 100);
    std::minstd_rand random (9);
    fillNoise (longBlock, random);
    // A copy of the samples, taken before the block is overwritten in place and before the probe
    // is armed.
    const juce::AudioBuffer<float> input (longBlock);
    juce::MidiBuffer midi;

    realtime_probe::arm();
    rig.processor.processBlock (longBlock, midi);
    realtime_probe::disarm();
    EXPECT_EQ (realtime_probe::allocations(), 0);

    // Processed, not passed through dry: the engine's lookahead delays the wet part.
    float difference = 0.0f;
    for (int i = 0; i < longBlock.getNumSamples(); ++i)
        difference = std::max (difference, std::abs (longBlock.getSample (0, i) - input.getSample (0, i)));
    EXPECT_GT (difference, 1e-3f);
}

// Bypassed blocks, of every length the processor may meet, and the switches between bypassed and processed ones.
TEST (RealtimeSafety, BypassedBlocksNeverAllocateOrLock)
{
    ProcessorRig rig;
    juce::AudioBuffer<float> storage (2, 3 * largestBlock + 100);
    std::minstd_rand random (5);
    juce::MidiBuffer midi;
    long allocations = 0, locks = 0;
    for (const int n : { 1, 64, largestBlock, 3 * largestBlock + 100 })
    {
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, n);
        fillNoise (block, random);
        realtime_probe::arm();
        // The switch from bypassed to processed falls inside the armed span; the switch back comes
        // with the next length.
        rig.processor.processBlockBypassed (block, midi);
        rig.processor.processBlock (block, midi);
        realtime_probe::disarm();
        allocations += realtime_probe::allocations();
        locks += realtime_probe::locks();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
}

// A child process processes blocks, bypassed and not, and makes no system call.
TEST (RealtimeSafety, ProcessBlockMakesNoSystemCalls)
{
    ProcessorRig rig;
    juce::AudioBuffer<float> block (2, largestBlock);
    std::minstd_rand random (1);
    juce::MidiBuffer midi;
    for (int b = 0; b < 8; ++b) // warm up anything lazily initialised
    {
        fillNoise (block, random);
        rig.processor.processBlock (block, midi);
    }

    rig.setRouting (true, 1, 3, true, false); // the child's blocks run through a wet-path fade

    expectNoSystemCalls ([&]
    {
        // Blocks 3, 7 and so on up to 39 are bypassed, ten of the 40, so the child switches in
        // both directions.
        for (int b = 0; b < 40; ++b)
            b % 4 == 3 ? rig.processor.processBlockBypassed (block, midi) : rig.processor.processBlock (block, midi);
    });
}

// The pitch layers' transforms on each build of their loops, not only the one this CPU picks: no allocation, no
// lock, no system call.
TEST (RealtimeSafety, TransformsNeverAllocateLockOrMakeSystemCalls)
{
    RealTransform transforms[] = { RealTransform (PitchLayer::fftOrder), RealTransform (PitchLayer::fftOrder - 1) };
    // Kept so that runAll can put the shared flag back for the tests that follow.
    const bool avx2 = simd::runsAvx2;
    const auto runAll = [&]
    {
        // Without AVX2 on this CPU both passes use the other build, so instructions the CPU lacks
        // are not run.
        for (const bool build : { avx2, false })
        {
            simd::runsAvx2 = build;
            for (auto& transform : transforms)
            {
                transform.forward();
                transform.inverse();
            }
        }
        simd::runsAvx2 = avx2;
    };

    realtime_probe::arm();
    runAll();
    realtime_probe::disarm();
    EXPECT_EQ (realtime_probe::allocations(), 0);
    EXPECT_EQ (realtime_probe::locks(), 0);

    // runAll has already run once in this process, so one-time setup is done before the child is
    // restricted.
    expectNoSystemCalls (runAll);
}
