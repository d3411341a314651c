#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// A delay of a fixed whole number of samples on each of its channels. The rings are sized in prepare; process and
// push allocate nothing. Every call takes all of the prepared channels, so they stay in step.
template <typename Sample>
class FixedDelay
{
public:
    void prepare (int numChannels, int delaySamples)
    {
        delay = std::max (0, delaySamples);
        rings.assign ((size_t) numChannels, std::vector<Sample> ((size_t) delay, Sample {}));
        position = 0;
    }

    void reset()
    {
        for (auto& ring : rings)
            std::fill (ring.begin(), ring.end(), Sample {});
        position = 0;
    }

    // Replaces each channel's samples, in place, with those of `delay` samples before.
    void process (Sample* const* channels, int numSamples)
    {
        run (numSamples, [channels] (Sample* ring, size_t ch, int start, int length)
             { std::swap_ranges (ring, ring + length, channels[ch] + start); });
    }

    // Takes the samples into the delay without giving any out: the history stays current while the delayed
    // signal is not needed.
    void push (const Sample* const* channels, int numSamples)
    {
        run (numSamples, [channels] (Sample* ring, size_t ch, int start, int length)
             { std::copy_n (channels[ch] + start, length, ring); });
    }

private:
    // Hands the step each stretch of the block that lies in one run of the ring, in order.
    template <typename Step>
    void run (int numSamples, Step&& step)
    {
        if (delay == 0 || numSamples <= 0)
            return;
        int end = position;
        for (size_t ch = 0; ch < rings.size(); ++ch)
        {
            int p = position;
            for (int done = 0; done < numSamples;)
            {
                const int length = std::min (numSamples - done, delay - p);
                step (rings[ch].data() + p, ch, done, length);
                done += length;
                p = (p + length) % delay;
            }
            end = p;
        }
        position = end;
    }

    std::vector<std::vector<Sample>> rings;
    int delay = 0;
    int position = 0;
};
