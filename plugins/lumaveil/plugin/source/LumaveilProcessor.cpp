#include "LumaveilProcessor.h"

#include "LegalValues.h"
#include "LumaveilEditor.h"
#include "ParameterLayout.h"
#include "PluginState.h"

#include <cmath>

namespace
{
// The parameters the processor reads itself, besides the engine fields.
constexpr auto shimmerPathIndex = parameterIndex ("shimmer_path"), charPosIndex = parameterIndex ("char_pos");
static_assert (shimmerPathIndex < numParameters && charPosIndex < numParameters);

constexpr int shimmerLoopBit = 16;

int routingPosition (int word) { return std::min (word & 0x0f, 2); }
} // namespace

LumaveilProcessor::LumaveilProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "LumaveilParameters", createParameterLayout())
{
    LegalValues::settle (valueTreeState);
    for (size_t i = 0; i < numParameters; ++i)
        parameterValues[i] = valueTreeState.getRawParameterValue (parameterTable[i].id);
    startTimer (16);
}

LumaveilProcessor::~LumaveilProcessor() { stopTimer(); }

bool LumaveilProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
           && (input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono());
}

void LumaveilProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    updateRoutingWord();
    const int word = routingWord.load();
    engine.params.shimmerInLoop = (word & shimmerLoopBit) != 0;
    engine.params.characterPosition = routingPosition (word);

    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    cleanStartPending.store (true);

    analyser.reset (sampleRate);

    if (engine.getLatencySamples() != getLatencySamples())
        setLatencySamples (engine.getLatencySamples());
    announceValuesToLv2Host();
}

// Under the callback lock, as the reset after a restored state: a host may release on another thread than its
// audio thread's.
void LumaveilProcessor::releaseResources()
{
    const juce::ScopedLock lock (getCallbackLock());
    engine.reset();
    cleanStartPending.store (true);
}

void LumaveilProcessor::writeEngineParameters()
{
    auto& p = engine.params;
    writeEngineFields (p, [this] (size_t index) { return parameterValues[index]->load(); });

    const int word = routingWord.load();
    p.shimmerInLoop = (word & shimmerLoopBit) != 0;
    p.characterPosition = routingPosition (word);
}

void LumaveilProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    meters.blockCounter.fetch_add (1);

    prepareChannels (buffer);

    // The engine takes the routing of its first block after a prepare or reset as it comes, so hand it the
    // parameters' routing, not one the timer has yet to catch up with.
    if (cleanStartPending.exchange (false))
        updateRoutingWord();
    writeEngineParameters();
    meters.measureInput (buffer);
    processInChunks (buffer);
    meters.measureOutput (buffer);

    analyser.setDisplayed (meters.displays.load (std::memory_order_relaxed) > 0, meters);
    analyser.pushChannelMean (buffer, meters);
}

// A mono input is copied to the second channel; output channels beyond the first two are cleared.
void LumaveilProcessor::prepareChannels (juce::AudioBuffer<float>& buffer) const
{
    const int numSamples = buffer.getNumSamples();
    const int inputs = getTotalNumInputChannels();
    const int outputs = std::min (getTotalNumOutputChannels(), buffer.getNumChannels());
    if (inputs == 1 && outputs >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
    for (int ch = std::max (inputs, 2); ch < outputs; ++ch)
        buffer.clear (ch, 0, numSamples);
}

// Some hosts exceed the block size they announced: run such a block through the engine in pieces of the size it
// accepted at its last prepare (not the last one asked for, which it may have refused).
template <typename Process>
void LumaveilProcessor::forEachPiece (juce::AudioBuffer<float>& buffer, Process&& process)
{
    const int numSamples = buffer.getNumSamples();
    const int pieceSize = engine.getMaximumBlockSize();
    if (numSamples <= pieceSize || pieceSize <= 0)
    {
        process (buffer);
        return;
    }

    for (int start = 0; start < numSamples; start += pieceSize)
    {
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (pieceSize, numSamples - start));
        process (chunk);
    }
}

void LumaveilProcessor::processInChunks (juce::AudioBuffer<float>& buffer)
{
    forEachPiece (buffer, [this] (juce::AudioBuffer<float>& piece) { engine.process (piece); });
}

// The framework's own bypass passes the input on at once, ahead of the processed output by the reported latency,
// so a host's latency compensation would put it early; here it comes as late as the processed output, and a mono
// input is on both channels as it is when processing. The block counter stands still, as the meters do.
void LumaveilProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    prepareChannels (buffer);
    forEachPiece (buffer, [this] (juce::AudioBuffer<float>& piece) { engine.processBypassed (piece); });
}

void LumaveilProcessor::updateRoutingWord()
{
    const bool loop = parameterValues[shimmerPathIndex]->load() >= 0.5f;
    const int position = (int) std::clamp (std::lroundf (parameterValues[charPosIndex]->load()), 0L, 2L);
    routingWord.store (position + (loop ? shimmerLoopBit : 0));
}

void LumaveilProcessor::setRackOrder (bool shimmerLoop, int characterPosition)
{
    const int position = std::clamp (characterPosition, 0, 2);
    setParameterWithGesture ("shimmer_path", shimmerLoop ? 1.0f : 0.0f);
    setParameterWithGesture ("char_pos", (float) position);
    routingWord.store (position + (shimmerLoop ? shimmerLoopBit : 0));
}

void LumaveilProcessor::setParameterWithGesture (const juce::String& parameterId, float value)
{
    auto* parameter = valueTreeState.getParameter (parameterId);
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (value));
    if (std::abs (parameter->getValue() - normalised) < 1e-6f)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

juce::AudioProcessorEditor* LumaveilProcessor::createEditor() { return new LumaveilEditor (*this); }

void LumaveilProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto xml = valueTreeState.copyState().createXml();
    if (xml == nullptr)
        return;
    PluginState::writeMissingValues (*xml, valueTreeState);
    PluginState::writeRootAttributes (*xml, { hissEnabled.load(), presetIndex.load(), autoGainEnabled.load(),
                                              ascendDescendLinked.load(), editorWidth.load(), editorHeight.load(),
                                              advancedOpen.load() });
    copyXmlToBinary (*xml, destData);
}

// Unusable data or another plug-in's state changes nothing at all.
void LumaveilProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = PluginState::migrate (PluginState::unwrap (data, sizeInBytes));
    if (xml == nullptr)
        return;

    const auto settings = PluginState::readRootAttributes (*xml);
    hissEnabled.store (settings.hissEnabled);
    presetIndex.store (settings.presetIndex);
    autoGainEnabled.store (settings.autoGainEnabled);
    ascendDescendLinked.store (settings.ascendDescendLinked);
    editorWidth.store (settings.editorWidth);
    editorHeight.store (settings.editorHeight);
    advancedOpen.store (settings.advancedOpen);

    PluginState::replaceNonFiniteValues (*xml, valueTreeState);
    LegalValues::snapSavedValues (*xml, valueTreeState);
    valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));

    {
        // After the value tree's lock is released, so the two locks are never held together.
        const juce::ScopedLock lock (getCallbackLock());
        engine.reset();
        cleanStartPending.store (true);
    }
    announceValuesToLv2Host();
}

// The framework's LV2 wrapper tells the host only of values that change and leaves the host's request for them
// unanswered, so a host would show every parameter at 0. Tell it all of them once the wrapper listens (it
// prepares right after it starts to) and after every restore; the wrapper sends them with its next run.
void LumaveilProcessor::announceValuesToLv2Host()
{
    if (wrapperType != wrapperType_LV2)
        return;
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new LumaveilProcessor(); }
