#pragma once

#include <random>
#include <vector>

// Stereo test audio for the tape units, which take both channels as plain arrays and process them in place.
namespace tape_test
{
inline constexpr double fs = 48000.0;

struct Stereo
{
    std::vector<double> left, right;

    bool operator== (const Stereo&) const = default;
};

inline Stereo noise (int length, unsigned seed, double level = 0.5)
{
    std::minstd_rand random (seed);
    std::uniform_real_distribution<double> uniform (-level, level);
    Stereo x { std::vector<double> ((size_t) length), {} };
    for (auto& v : x.left)
        v = uniform (random);
    x.right = x.left;
    return x;
}

inline Stereo constant (int length, double value) { return { std::vector<double> ((size_t) length, value), std::vector<double> ((size_t) length, value) }; }

template <typename Unit>
Stereo process (Unit& unit, Stereo x)
{
    unit.process (x.left.data(), x.right.data(), (int) x.left.size());
    return x;
}
} // namespace tape_test
