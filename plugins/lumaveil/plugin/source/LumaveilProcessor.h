/*
 * Runs the engine on the host's audio and holds the state shared with the editor and the saved
 * session. Each block copies the parameter values into the engine, along with routingWord, which
 * packs the processing order into one atomic integer so that a block takes both parts from a
 * single load. The timer refreshes that word, setRackOrder writes it directly, and
 * cleanStartPending makes the first block after a prepare or reset refresh it. Meter levels go the
 * other way, from the audio thread to the editor.
 */
#pragma once

#include "MeterSet.h"
#include "ParameterTable.h"
#include "SpectrumAnalyser.h"
#include "dsp/engine/LumaveilEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class LumaveilProcessor : public juce::AudioProcessor, private juce::Timer
{
public:
    LumaveilProcessor();
    ~LumaveilProcessor() override;

    const juce::String getName() const override { return "LUMAVEIL"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    // A host may stop processing once the input has been silent this long, so sound that outlasts
    // it can be cut off.
    double getTailLengthSeconds() const override { return 60.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Also runs on the audio thread, so it must not lock or allocate. Loop on with position 2
    // gives 16 + 2 = 18.
    void updateRoutingWord();
    // Clamps the position to 0 to 2, sets both parameters, then stores the word so the audio need
    // not wait for the timer.
    void setRackOrder (bool shimmerLoop, int characterPosition);
    // Takes the value in the parameter's own units. An unknown id, or a normalised change below
    // 1e-6, sends the host no gesture.
    void setParameterWithGesture (const juce::String& parameterId, float value);

    juce::AudioProcessorValueTreeState& getValueTreeState() { return valueTreeState; }
    int getRoutingWord() const { return routingWord.load(); }
    const EngineParameters& getEngineParameters() const { return engine.params; }

    // Page switches, preset index and editor size: kept for the saved state, read by no audio code.
    std::atomic<bool> hissEnabled { false };
    std::atomic<int> presetIndex { 0 };
    std::atomic<bool> autoGainEnabled { false };
    std::atomic<bool> ascendDescendLinked { false };
    // 0 means no width has been saved yet.
    std::atomic<int> editorWidth { 0 };
    std::atomic<int> editorHeight { 0 };
    std::atomic<bool> advancedOpen { false };

    MeterSet meters;

private:
    void timerCallback() override { updateRoutingWord(); }
    void writeEngineParameters();
    void announceValuesToLv2Host();
    void processInChunks (juce::AudioBuffer<float>& buffer);
    void prepareChannels (juce::AudioBuffer<float>& buffer) const;
    template <typename Process>
    void forEachPiece (juce::AudioBuffer<float>& buffer, Process&& process);

    juce::AudioProcessorValueTreeState valueTreeState;
    LumaveilEngine engine;

    // Each parameter's current value in its own units, in host order.
    std::array<std::atomic<float>*, numParameters> parameterValues {};

    std::atomic<int> routingWord { 18 };
    std::atomic<bool> cleanStartPending { true };
    SpectrumAnalyser analyser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumaveilProcessor)
};
