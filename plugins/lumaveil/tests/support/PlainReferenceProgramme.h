#pragma once

#include "StereoTestSignal.h"
#include "dsp/character/Xorshift32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

// A fixed programme and parameter automation to run a unit and its plain reference through side by side.
namespace plain_reference
{
inline constexpr double rate = 48000.0;
inline constexpr int length = 19200;

// Two sines and noise whose level steps through loud, normal, knee-level, very quiet and silent spans.
inline StereoTestSignal programme()
{
    auto s = StereoTestSignal::silence (length);
    std::uint32_t noise = 0x2545f491u;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / rate;
        const double level = t < 0.08 ? 1.8 : t < 0.16 ? 0.3 : t < 0.24 ? 1.8e-3 : t < 0.3 ? 3e-5 : t < 0.32 ? 0.0 : 0.5;
        for (int ch = 0; ch < 2; ++ch)
        {
            const double random = xorshift32Uniform (noise) - 0.5;
            const double x = 0.6 * std::sin (2.0 * std::numbers::pi * (220.0 + 70.0 * ch) * t)
                             + 0.3 * std::sin (2.0 * std::numbers::pi * (3100.0 - 900.0 * ch) * t) + 0.4 * random + 0.05;
            (ch == 0 ? s.left : s.right)[(size_t) i] = level * x;
        }
    }
    return s;
}

// A parameter's value at a sample: a steady value, or a ramp up to a peak at mid-length and back.
using Automation = std::function<double (int)>;

inline Automation steady (double value)
{
    return [value] (int) { return value; };
}

inline Automation rampUpAndBack (double from, double peak)
{
    return [from, peak] (int i) { return from + (peak - from) * (1.0 - std::abs (2.0 * i / length - 1.0)); };
}

// Runs the programme through in blocks of uneven sizes; process (start, length, startValue, endValue).
inline void inBlocks (const Automation& value, const std::function<void (int, int, float, float)>& process)
{
    constexpr int blockSizes[] = { 512, 77, 1, 256, 300, 32, 33 };
    for (int start = 0, b = 0; start < length; ++b)
    {
        const int n = std::min (blockSizes[(size_t) b % std::size (blockSizes)], length - start);
        process (start, n, (float) value (start), (float) value (start + n));
        start += n;
    }
}

// The programme through a fresh unit prepared at the rate, in blocks: step (unit, left, right, length, startValue,
// endValue) processes one block in place.
template <typename Unit, typename Step>
StereoTestSignal renderThrough (const Automation& value, Step&& step)
{
    auto s = programme();
    Unit unit;
    unit.prepare (rate);
    inBlocks (value, [&] (int start, int n, float from, float to) {
        step (unit, s.left.data() + start, s.right.data() + start, n, from, to);
    });
    return s;
}

// Every sample within single precision of the plain rendering, relative, with a floor at a tenth of full scale so
// that near-zero samples are judged against the signal rather than themselves.
inline void expectMatches (const StereoTestSignal& output, const StereoTestSignal& plain, const std::string& name)
{
    for (size_t i = 0; i < plain.left.size(); ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            const double expected = (ch == 0 ? plain.left : plain.right)[i];
            ASSERT_NEAR ((ch == 0 ? output.left : output.right)[i], expected, 1.0e-6 * std::max (std::abs (expected), 0.1))
                << name << ", frame " << i << (ch == 0 ? " left" : " right");
        }
}
} // namespace plain_reference
