/*
 * Supplies the sample rate, block size, stereo buffer, sine and mean-square power that the tests
 * share.
 */
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

// Stereo test audio for the somnar circuit and its level matcher.
namespace somnar_test
{
inline constexpr double fs = 48000.0;
inline constexpr int blockSize = 512;

struct Stereo
{
    std::vector<double> left, right;

    explicit Stereo (int length, double value = 0.0) : left ((size_t) length, value), right ((size_t) length, value) {}
};

// Both channels get the same sine. Passing block * blockSize as offset continues the phase from
// one block to the next.
inline Stereo sine (int length, double amplitude, double frequency, int offset = 0)
{
    Stereo s (length);
    for (int i = 0; i < length; ++i)
        s.left[(size_t) i] = s.right[(size_t) i] =
            amplitude * std::sin (2.0 * std::numbers::pi * frequency * (i + offset) / fs);
    return s;
}

inline double power (const std::vector<double>& x)
{
    double sum = 0.0;
    for (double v : x)
        sum += v * v;
    return sum / (double) x.size();
}
} // namespace somnar_test
