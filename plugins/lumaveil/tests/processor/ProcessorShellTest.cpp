/*
 * Exercises the processor as a host sees it: its fixed answers, accepted channel layouts, routing,
 * reported latency, bypass, metering and block handling. HostDriver prepares the processor and
 * feeds it blocks, while GestureRecorder listens for what the processor tells its host. Several
 * tests depend on the order of calls, because parameter changes, the routing word and the engine's
 * parameter block are brought up to date at different moments. The last test checks HostDriver
 * itself, which other tests in this folder use too.
 */
#include "HostDriver.h"
#include "LumaveilProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// A disabled input adds no bus at all, so that case asks about a layout with an output bus only.
juce::AudioProcessor::BusesLayout layout (Set input, Set output)
{
    juce::AudioProcessor::BusesLayout l;
    if (! input.isDisabled())
        l.inputBuses.add (input);
    l.outputBuses.add (output);
    return l;
}

void setPlain (LumaveilProcessor& processor, const char* id, float value)
{
    auto* p = processor.getValueTreeState().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// Listens to the processor as a whole, not to single parameters. It does not unregister itself, so
// a test has to call removeListener before either object goes away.
struct GestureRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // This callback also reports changes other than latency, which must not be counted.
        latencyChanges += details.latencyChanged ? 1 : 0;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.add (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }

    juce::Array<int> begun;
    int ended = 0, changes = 0, latencyChanges = 0;
};
} // namespace

TEST (ProcessorShell, IdentityAndHostFacingAnswers)
{
    LumaveilProcessor processor;
    EXPECT_EQ (processor.getName(), "LUMAVEIL");
    EXPECT_EQ (processor.getTailLengthSeconds(), 60.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

TEST (ProcessorShell, AcceptsMonoOrStereoInWithStereoOutOnly)
{
    LumaveilProcessor processor;
    struct Case { Set input, output; bool supported; };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },       { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },        { Set::mono(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },    { Set::create5point1(), Set::stereo(), false },
        { Set::stereo(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout (c.input, c.output)), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
}

TEST (ProcessorShell, ParameterBlockTakesTheScalingsAndSwitches)
{
    LumaveilProcessor processor;
    HostDriver host (processor);
    host.initialise (48000.0);
    setPlain (processor, "shimmer", 1.0f);
    // Two scalings are visible below: shimmer 1.0 * 0.9 = 0.9 and damping 0.903 * 0.8 = 0.7224.
    setPlain (processor, "damping", 0.903f);
    setPlain (processor, "char_order", 4.0f);
    setPlain (processor, "filter_path", 1.0f);
    setPlain (processor, "somnar_path", 1.0f);
    setPlain (processor, "mod_rate", 2.5f);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    host.process (buffer);

    const auto& p = processor.getEngineParameters();
    EXPECT_EQ (p.shimmer, 0.9f);
    EXPECT_NEAR (p.damping, 0.72240001f, 1e-7f);
    EXPECT_EQ (p.characterOrder, 4);
    EXPECT_TRUE (p.filterPath);
    EXPECT_TRUE (p.somnarPath);
    EXPECT_FLOAT_EQ (p.modRate, 2.5f);
    // These two were not set above, so they show the default routing: shimmer in the loop and the
    // character stage first.
    EXPECT_TRUE (p.shimmerInLoop);
    EXPECT_EQ (p.characterPosition, 0);
}

TEST (ProcessorShell, RoutingWordFollowsPrepareRackOrderAndTheTimer)
{
    LumaveilProcessor processor;
    // In the values seen here the word is 16 when shimmer is in the loop, plus the character
    // position from 0 to 2. Before the first prepare it reads 16 + 2, although char_pos defaults
    // to 0; preparing brings it to 16 + 0.
    EXPECT_EQ (processor.getRoutingWord(), 18);
    HostDriver host (processor);
    host.initialise (44100.0);
    EXPECT_EQ (processor.getRoutingWord(), 16);

    auto& charPos = dynamic_cast<juce::AudioParameterChoice&> (*processor.getValueTreeState().getParameter ("char_pos"));
    // Positions outside 0 to 2 are clamped: 7 becomes 2, giving 16 + 2 = 18, and the -1 further
    // down becomes 0. The parameter is changed along with the word, without waiting for a timer
    // tick.
    processor.setRackOrder (true, 7);
    EXPECT_EQ (processor.getRoutingWord(), 18);
    EXPECT_EQ (charPos.getCurrentChoiceName(), "Last");
    processor.setRackOrder (false, -1);
    EXPECT_EQ (processor.getRoutingWord(), 0);
    EXPECT_EQ (charPos.getCurrentChoiceName(), "First");

    // Automation reaches the word only with the next timer tick or prepare.
    setPlain (processor, "char_pos", 1.0f);
    EXPECT_EQ (processor.getRoutingWord(), 0);
    // Preparing again reads the parameters afresh: shimmer is still out of the loop and char_pos
    // is now 1, so the word is 0 + 1.
    host.initialise (44100.0);
    EXPECT_EQ (processor.getRoutingWord(), 1);
}

TEST (ProcessorShell, RackOrderChangesAreCompleteGesturesAndSkippedWhenUnchanged)
{
    LumaveilProcessor processor;
    GestureRecorder recorder;
    processor.addListener (&recorder);

    // The word starts at 18, so reading 16 afterwards proves that it was written even though no
    // parameter changed.
    processor.setRackOrder (true, 0); // the defaults: no gestures, but the word is written
    EXPECT_TRUE (recorder.begun.isEmpty());
    EXPECT_EQ (processor.getRoutingWord(), 16);

    processor.setRackOrder (false, 1);
    // Both values differ from the defaults, so both parameters get a gesture: 27 is shimmer_path
    // and 28 is char_pos in the host's order.
    EXPECT_EQ (recorder.begun, juce::Array<int> ({ 27, 28 }));
    EXPECT_EQ (recorder.ended, 2);
    processor.removeListener (&recorder);
}

TEST (ProcessorShell, LatencyIsReportedOnlyWhenItChanges)
{
    LumaveilProcessor processor;
    GestureRecorder recorder;
    processor.addListener (&recorder);
    HostDriver host (processor);

    host.initialise (44100.0);
    // The latency is 5 ms at both rates: 44100 * 0.005 = 220.5, reported as 221, and 48000 * 0.005
    // = 240.
    EXPECT_EQ (processor.getLatencySamples(), 221);
    // The same rate gives the same latency, so the host hears nothing new and the count stays at
    // 1.
    host.initialise (44100.0);
    EXPECT_EQ (recorder.latencyChanges, 1);
    host.initialise (48000.0);
    EXPECT_EQ (processor.getLatencySamples(), 240);
    EXPECT_EQ (recorder.latencyChanges, 2);
    processor.removeListener (&recorder);
}

TEST (ProcessorShell, BlockCounterCountsEveryBlockButNotBypassedOnes)
{
    LumaveilProcessor processor;
    HostDriver host (processor);
    host.initialise (48000.0);
    juce::MidiBuffer midi;

    juce::AudioBuffer<float> normal (2, 256), empty (2, 0), noChannels (0, 64);
    normal.clear();
    host.process (normal);
    // A block without samples and one without channels go straight to processBlock, and each still
    // counts: 1 + 1 + 1 = 3.
    processor.processBlock (empty, midi);
    processor.processBlock (noChannels, midi);
    EXPECT_EQ (processor.meters.blockCounter.load(), 3);

    normal.clear();
    normal.setSample (0, 10, 0.5f);
    // The second argument asks for a bypassed block. At 48 kHz the impulse at sample 10 comes out
    // at 10 + 240 = 250, just inside the 256-sample buffer; a shorter buffer or a longer latency
    // would put it past the end.
    host.process (normal, true);
    EXPECT_EQ (processor.meters.blockCounter.load(), 3);
    EXPECT_EQ (normal.getSample (0, 10 + processor.getLatencySamples()), 0.5f); // bypassed: as late as processed
}

TEST (ProcessorShell, MonoInputIsCopiedToTheSecondChannel)
{
    LumaveilProcessor processor;
    HostDriver host (processor);
    // The channel count is chosen before preparing, and a refusal ends the test, since a stereo
    // input would make the comparisons below meaningless.
    ASSERT_TRUE (host.setInputChannels (1));
    host.initialise (48000.0);

    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < 512; ++i)
    {
        // The sine passes its crest near sample 157, so the left peak is close to 0.3. Had the 0.9
        // in the second channel survived, the right peak would break both the equality and the
        // 0.31 limit.
        buffer.setSample (0, i, 0.3f * std::sin (0.01f * (float) i));
        buffer.setSample (1, i, 0.9f); // whatever the host left in the second channel
    }
    host.process (buffer);
    EXPECT_EQ (processor.meters.inRightPeak.load(), processor.meters.inLeftPeak.load());
    EXPECT_EQ (processor.meters.inMidPeak.load(), processor.meters.inLeftPeak.load());
    EXPECT_LT (processor.meters.inRightPeak.load(), 0.31f);
}

TEST (ProcessorShell, HostDriverPreparesForTheLongestBlockSeen)
{
    LumaveilProcessor processor;
    HostDriver host (processor);
    host.initialise (48000.0);
    EXPECT_EQ (host.getPreparedBlockSize(), 1024);

    juce::AudioBuffer<float> longBlock (2, 3000);
    longBlock.clear();
    // The block is longer than the 1024 samples prepared for, so the driver raises its size to
    // 3000, and the later change of sample rate must not shrink it again.
    host.process (longBlock);
    EXPECT_EQ (host.getPreparedBlockSize(), 3000);
    host.initialise (96000.0);
    EXPECT_EQ (host.getPreparedBlockSize(), 3000);
}
