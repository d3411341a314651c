#pragma once

#include "PeakLimiter.h"

#include <array>
#include <vector>

// The Ascend output kept for the next block and injected ahead of the reverb: limited in the loop, plain on top.
class ShimmerFeedback
{
public:
    void prepare (double sampleRate, int maximumBlockSize);
    void reset();

    // Keeps the first numSamples samples; anything a longer earlier block left beyond them is dropped.
    void store (const double* left, const double* right, int numSamples);

    // Drops whatever is kept; the limiter carries on.
    void clear();

    // Adds the kept feedback to the wet and clears what it read.
    void injectLimited (double* left, double* right, int numSamples, float shimmer);
    void injectPlain (double* left, double* right, int numSamples, float shimmer);

    const PeakLimiter& getLimiter() const { return limiter; }

    // Nothing kept and the limiter at rest: an injection would add only zeros and change no state.
    bool isIdle() const { return storedSamples == 0 && limiter.isAtRest(); }

private:
    void consumed (int numSamples);

    std::array<std::vector<double>, 2> feedback;
    int storedSamples = 0;
    PeakLimiter limiter { 0.5, 0.010, 0.200, 0.030, 0.400 };
};
