/*
 * Prints a percentage whenever a render passes another tenth of its input, each ending in a
 * carriage return so that the next overwrites it. A short input is silenced by storing a null
 * stream, which both methods test first.
 */
#include "RenderProgress.h"

RenderProgress::RenderProgress (juce::int64 length, double sampleRate, std::ostream* stream)
    : inputLength (length), out (length > 20.0 * sampleRate ? stream : nullptr)
{
}

void RenderProgress::update (juce::int64 samplesDone)
{
    if (out == nullptr)
        return;
    // 64-bit products: at 48 kHz a 32-bit count times 100 overflows past 447 s.
    while (nextPercent <= 100 && samplesDone * 100 >= (juce::int64) nextPercent * inputLength)
    {
        *out << "  " << nextPercent << " %\r" << std::flush;
        nextPercent += 10;
    }
}

void RenderProgress::finish()
{
    if (out != nullptr && nextPercent > 10)
        *out << "        \r" << std::flush;
}
