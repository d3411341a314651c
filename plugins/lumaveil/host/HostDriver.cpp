/*
 * Takes a processor through layout, preparation, blocks and saved state. Both initialise and
 * process go through prepare, which records the size it prepared for, and process compares each
 * block with that record. The longest block is remembered too, so a later initialise at another
 * rate still leaves room for it.
 */
#include "HostDriver.h"

bool HostDriver::setInputChannels (int numInputChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numInputChannels));
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    return processor.setBusesLayout (layout);
}

void HostDriver::initialise (double newSampleRate)
{
    sampleRate = newSampleRate;
    prepare (std::max (1024, longestBlockSeen));
}

void HostDriver::prepare (int largestBlock)
{
    // Zero means never prepared, so the first preparation has nothing to release.
    if (preparedBlockSize > 0)
        processor.releaseResources();
    processor.setRateAndBufferSizeDetails (sampleRate, largestBlock);
    processor.prepareToPlay (sampleRate, largestBlock);
    preparedBlockSize = largestBlock;
}

void HostDriver::process (juce::AudioBuffer<float>& buffer, bool bypassed)
{
    const juce::ScopedLock lock (processor.getCallbackLock());
    const int numSamples = buffer.getNumSamples();
    longestBlockSeen = std::max (longestBlockSeen, numSamples);
    // After preparing for 1024, a block of 1500 prepares again for 1500, while one of 800 goes
    // straight through.
    if (numSamples > preparedBlockSize)
        prepare (numSamples);

    // The buffer is reused between blocks, and events the processor left in it would otherwise
    // come back as input.
    midi.clear();
    if (bypassed)
        processor.processBlockBypassed (buffer, midi);
    else
        processor.processBlock (buffer, midi);
}

juce::MemoryBlock HostDriver::saveState()
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void HostDriver::restoreState (const void* data, int sizeInBytes) { processor.setStateInformation (data, sizeInBytes); }
