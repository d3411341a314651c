/*
 * Fills test buffers with repeatable noise and scans buffers for NaN or infinity.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <random>

namespace testing_support
{
// Advances the caller's generator, so successive calls give different noise while an equal seed
// repeats the run.
inline void fillNoise (juce::AudioBuffer<float>& buffer, std::minstd_rand& random, float level = 0.25f)
{
    std::uniform_real_distribution<float> uniform (-level, level);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, uniform (random));
}

// An empty buffer counts as finite.
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
} // namespace testing_support
