/*
 * Runs a whole render as one loop: read a block, mix it down if asked, process it in place, let
 * the tail rule say how many samples count, and write those. The tail rule ends the loop, not the
 * input's length, so the reader is also called past the end and must deliver silence there.
 */
#include "Renderer.h"

#include "RenderProgress.h"
#include "TailRule.h"

std::optional<RenderResult> renderThrough (HostDriver& host, const RenderInput& input, WavWriter& output,
                                           const RenderSettings& settings)
{
    host.initialise (input.sampleRate);
    TailRule tail (input.sampleRate, input.length, settings.tailSeconds, settings.longestTailSeconds);
    RenderProgress progress (input.length, input.sampleRate, settings.progress);
    juce::AudioBuffer<float> block (2, settings.blockSize);
    RenderResult result;
    const auto started = juce::Time::getMillisecondCounterHiRes();

    for (juce::int64 start = 0; ! tail.isComplete(); start += settings.blockSize)
    {
        input.read (block, start, settings.blockSize);
        if (settings.monoInput)
        {
            // The host's mono bus: the mean of the two channels in channel 0.
            block.addFrom (0, 0, block, 1, 0, settings.blockSize);
            // Halving after the sum gives the mean: 0.8 and 0.4 become 0.6.
            block.applyGain (0, 0, settings.blockSize, 0.5f);
            block.clear (1, 0, settings.blockSize);
        }
        host.process (block, settings.bypass);

        // Less than a full block is kept only in the last round, and the peak covers just the
        // samples that are written.
        const int keep = tail.samplesToKeep (block, start, settings.blockSize);
        if (keep > 0)
        {
            result.peak = std::max (result.peak, block.getMagnitude (0, keep));
            if (! output.write (block, keep))
                return std::nullopt;
        }
        progress.update (start + settings.blockSize);
    }
    progress.finish();

    result.seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    result.inputSamples = input.length;
    result.tailSamples = tail.getTailSamples();
    result.tail = tail.describe();
    return result;
}
