/*
 * Decides at which sample a render stops, by counting output samples after the input's end and the
 * current run of quiet ones. Both counts carry over from call to call, so blocks must be passed in
 * order and without gaps.
 */
#include "TailRule.h"

TailRule::TailRule (double rate, juce::int64 lengthOfInput, std::optional<double> fixedSeconds, double longestSeconds)
    : sampleRate (rate), inputLength (lengthOfInput),
      longest ((juce::int64) std::ceil (fixedSeconds.value_or (longestSeconds) * rate)),
      quietNeeded ((juce::int64) std::ceil (quietSeconds * rate)), fixed (fixedSeconds.has_value())
{
}

int TailRule::samplesToKeep (const juce::AudioBuffer<float>& block, juce::int64 start, int numSamples)
{
    const float quietLevel = juce::Decibels::decibelsToGain ((float) quietDecibels);
    const auto* left = block.getReadPointer (0);
    const auto* right = block.getReadPointer (std::min (1, block.getNumChannels() - 1));

    // Starts at the first sample past the input. With an input of 1000 and blocks of 512, the
    // first block skips the loop and the second starts at 488.
    for (int i = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples, inputLength - start); i < numSamples; ++i)
    {
        if (tailSamples >= longest)
        {
            complete = true;
            return i;
        }
        ++tailSamples;
        // One loud sample on either channel starts the run again from zero.
        quietRun = std::abs (left[i]) < quietLevel && std::abs (right[i]) < quietLevel ? quietRun + 1 : 0;
        if (! fixed && quietRun >= quietNeeded)
        {
            complete = true;
            // The current sample is already counted in the tail, so it is kept too; at the limit
            // above it is not.
            return i + 1;
        }
    }
    // A tail of nothing ends with the input's last block.
    complete = complete || (tailSamples >= longest && start + numSamples >= inputLength);
    return numSamples;
}

juce::String TailRule::describe() const
{
    const auto seconds = juce::String ((double) tailSamples / sampleRate, 2) + " s of tail";
    if (fixed)
        return seconds + " (as --tail gave)";
    if (quietRun >= quietNeeded)
        return seconds + " (until the output had stayed below " + juce::String ((int) quietDecibels) + " dBFS for "
               + juce::String (quietSeconds) + " s)";
    return seconds + " (the plug-in's longest tail; the output was still above " + juce::String ((int) quietDecibels)
           + " dBFS)";
}
