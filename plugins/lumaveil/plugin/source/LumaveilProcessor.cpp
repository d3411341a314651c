#include "LumaveilProcessor.h"

#include "LumaveilEditor.h"
#include "ParameterLayout.h"
#include "PluginState.h"

#include <cmath>

namespace
{
constexpr const char* valueIds[] = {
    "mix", "dimension", "expanse", "timbre", "ascend", "descend", "drive", "somnar", "shimmer", "input_gain",
    "output_gain", "diffusion", "damping", "mod_depth", "mod_rate", "hpf_freq", "lpf_freq", "ducking_amount",
    "tilt_eq", "hiss", "saturation", "wow_rate", "wow_rnd", "filter_path", "somnar_path", "shimmer_path", "char_pos",
    "derez", "char_order",
};

constexpr int shimmerLoopBit = 16;

int routingPosition (int word) { return std::min (word & 0x0f, 2); }
} // namespace

LumaveilProcessor::LumaveilProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "LumaveilParameters", createParameterLayout())
{
    static_assert (std::size (valueIds) == numValues);
    for (size_t i = 0; i < parameterValues.size(); ++i)
        parameterValues[i] = valueTreeState.getRawParameterValue (valueIds[i]);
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
    engine.params.hiss = parameterValues[hiss]->load();
    engine.params.saturation = parameterValues[saturation]->load();

    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    if (engine.getLatencySamples() > 0)
        preparedBlockSize = maximumExpectedSamplesPerBlock;

    analyser.reset (sampleRate);

    if (engine.getLatencySamples() != getLatencySamples())
        setLatencySamples (engine.getLatencySamples());
}

void LumaveilProcessor::releaseResources() { engine.reset(); }

void LumaveilProcessor::writeEngineParameters()
{
    auto value = [this] (ValueIndex index) { return parameterValues[(size_t) index]->load(); };
    auto& p = engine.params;

    p.mix = value (mix);
    p.dimension = value (dimension);
    p.expanse = value (expanse);
    p.timbre = value (timbre);
    p.ascend = value (ascend);
    p.descend = value (descend);
    p.drive = value (drive);
    p.somnar = value (somnar);
    p.shimmer = value (shimmer) * 0.9f;
    p.inputGain = value (inputGain);
    p.outputGain = value (outputGain);
    p.diffusion = value (diffusion);
    p.damping = value (damping) * 0.8f;
    p.modDepth = value (modDepth);
    p.modRate = value (modRate);
    p.hpfFreq = value (hpfFreq);
    p.lpfFreq = value (lpfFreq);
    p.duckingAmount = value (duckingAmount);
    p.tiltEq = value (tiltEq);
    p.hiss = value (hiss);
    p.saturation = value (saturation);
    p.wowRate = value (wowRate);
    p.wowRnd = value (wowRnd);
    p.derez = value (derez);
    p.characterOrder = (int) std::clamp (std::lroundf (value (charOrder)), 0L, 5L);
    p.filterPath = value (filterPath) >= 0.5f;
    p.somnarPath = value (somnarPath) >= 0.5f;

    const int word = routingWord.load();
    p.shimmerInLoop = (word & shimmerLoopBit) != 0;
    p.characterPosition = routingPosition (word);
}

void LumaveilProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    meters.blockCounter.fetch_add (1);

    const int numSamples = buffer.getNumSamples();
    const int inputs = getTotalNumInputChannels();
    const int outputs = std::min (getTotalNumOutputChannels(), buffer.getNumChannels());
    if (inputs == 1 && outputs >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
    for (int ch = std::max (inputs, 2); ch < outputs; ++ch)
        buffer.clear (ch, 0, numSamples);

    writeEngineParameters();
    meters.measureInput (buffer);
    processInChunks (buffer);
    meters.measureOutput (buffer);

    analyser.pushChannelMean (buffer, meters);
}

// Some hosts exceed the block size they announced: run such a block through the engine in prepared-size pieces.
void LumaveilProcessor::processInChunks (juce::AudioBuffer<float>& buffer)
{
    const int numSamples = buffer.getNumSamples();
    if (numSamples <= preparedBlockSize || preparedBlockSize <= 0)
    {
        engine.process (buffer);
        return;
    }

    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (preparedBlockSize, numSamples - start));
        engine.process (chunk);
    }
}

void LumaveilProcessor::updateRoutingWord()
{
    const bool loop = parameterValues[shimmerPath]->load() >= 0.5f;
    const int position = (int) std::clamp (std::lroundf (parameterValues[charPos]->load()), 0L, 2L);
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
    valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));

    // After the value tree's lock is released, so the two locks are never held together.
    const juce::ScopedLock lock (getCallbackLock());
    engine.reset();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new LumaveilProcessor(); }
