#pragma once

#include <random>
#include <vector>

// Two channels of test audio in double precision, as the engine's units take them.
struct StereoTestSignal
{
    std::vector<double> left, right;

    static StereoTestSignal silence (int numSamples)
    {
        return { std::vector<double> ((size_t) numSamples), std::vector<double> ((size_t) numSamples) };
    }

    // Uniform white noise in -1..1, independent per channel and the same for every run.
    static StereoTestSignal noise (int numSamples, unsigned seed = 7)
    {
        std::mt19937 generator (seed);
        std::uniform_real_distribution<double> uniform (-1.0, 1.0);
        auto s = silence (numSamples);
        for (size_t i = 0; i < s.left.size(); ++i)
        {
            s.left[i] = uniform (generator);
            s.right[i] = uniform (generator);
        }
        return s;
    }
};
