#pragma once

#include <cmath>
#include <numbers>

// Coefficient c of a one-pole follower y = (1 - c) x + c y, from a corner frequency or a time constant.
inline double cornerCoefficient (double frequencyHz, double sampleRate)
{
    return std::exp (-2.0 * std::numbers::pi * frequencyHz / sampleRate);
}

inline double timeCoefficient (double seconds, double sampleRate)
{
    return std::exp (-1.0 / (seconds * sampleRate));
}
