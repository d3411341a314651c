#include "WetUnitsReferenceOutput.h"

#include "StereoTestSignal.h"

#include "dsp/character/DerezStage.h"
#include "dsp/character/DriveStage.h"
#include "dsp/filters/FilterSection.h"
#include "dsp/filters/LookaheadDucker.h"
#include "dsp/character/Xorshift32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace
{
constexpr double referenceRate = 48000.0;
constexpr int referenceLength = 19200;
constexpr int referenceStride = 149;
constexpr int blockSizes[] = { 512, 77, 1, 256, 300, 32, 33 };

// Two sines and noise whose level steps through loud, normal, knee-level, very quiet and silent spans.
StereoTestSignal programme()
{
    auto s = StereoTestSignal::silence (referenceLength);
    std::uint32_t noise = 0x2545f491u;
    for (int i = 0; i < referenceLength; ++i)
    {
        const double t = i / referenceRate;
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

Automation steady (double value)
{
    return [value] (int) { return value; };
}

Automation rampUpAndBack (double from, double peak)
{
    return [from, peak] (int i) { return from + (peak - from) * (1.0 - std::abs (2.0 * i / referenceLength - 1.0)); };
}

// Runs the programme through in blocks of uneven sizes; process (start, length, startValue, endValue).
void inBlocks (const Automation& value, const std::function<void (int, int, float, float)>& process)
{
    for (int start = 0, b = 0; start < referenceLength; ++b)
    {
        const int length = std::min (blockSizes[(size_t) b % std::size (blockSizes)], referenceLength - start);
        process (start, length, (float) value (start), (float) value (start + length));
        start += length;
    }
}

StereoTestSignal renderDrive (const Automation& amount)
{
    auto s = programme();
    DriveStage stage;
    stage.prepare (referenceRate);
    inBlocks (amount, [&] (int start, int length, float from, float to) {
        stage.setAmount (from, to);
        stage.process (s.left.data() + start, s.right.data() + start, length);
    });
    return s;
}

StereoTestSignal renderDerez (const Automation& amount)
{
    auto s = programme();
    DerezStage stage;
    stage.prepare (referenceRate);
    inBlocks (amount, [&] (int start, int length, float from, float to) {
        stage.process (s.left.data() + start, s.right.data() + start, length, from, to);
    });
    return s;
}

// The programme keys the ducker; the wet is a steady pair of sines, so the output shows the gain.
StereoTestSignal renderDucker (const Automation& amount)
{
    const auto key = programme();
    auto s = StereoTestSignal::silence (referenceLength);
    for (int i = 0; i < referenceLength; ++i)
    {
        s.left[(size_t) i] = std::sin (0.01 * i);
        s.right[(size_t) i] = 0.5 * std::cos (0.023 * i);
    }
    LookaheadDucker ducker;
    ducker.prepare (referenceRate);
    inBlocks (amount, [&] (int start, int length, float from, float) {
        ducker.setDepth (std::clamp (from, 0.0f, 1.0f) * 36.0);
        ducker.process (key.left.data() + start, key.right.data() + start, s.left.data() + start, s.right.data() + start,
                        length);
    });
    return s;
}

// Corners and tilt set at every block start, as the engine does; the tilt follows the corners' automation.
StereoTestSignal renderFilters (double highPassHz, double lowPassHz, const Automation& tilt)
{
    auto s = programme();
    FilterSection filters;
    filters.prepare (referenceRate);
    inBlocks (tilt, [&] (int start, int length, float from, float) {
        const double sweep = 1.0 + std::abs (from) / 12.0;
        filters.setCorners ((float) (highPassHz * sweep), (float) (lowPassHz / sweep));
        filters.setTilt (from);
        filters.process (s.left.data() + start, s.right.data() + start, length);
    });
    return s;
}

struct ReferenceCase
{
    const char* name;
    std::function<StereoTestSignal()> render;
};

const ReferenceCase referenceCases[] = {
    { "drive 0", [] { return renderDrive (steady (0.0)); } },
    { "drive 0.2", [] { return renderDrive (steady (0.2)); } },
    { "drive 1", [] { return renderDrive (steady (1.0)); } },
    { "drive 0.1 to 0.9 and back", [] { return renderDrive (rampUpAndBack (0.1, 0.9)); } },
    { "derez 0.25", [] { return renderDerez (steady (0.25)); } },
    { "derez 0.75", [] { return renderDerez (steady (0.75)); } },
    { "derez 0 to 1 and back", [] { return renderDerez (rampUpAndBack (0.0, 1.0)); } },
    { "ducking 1", [] { return renderDucker (steady (1.0)); } },
    { "ducking 0.5 to 0 to 0.5", [] { return renderDucker ([] (int i) { return std::abs (i - 9600) / 19200.0; }); } },
    { "filters 120 Hz, 8 kHz, tilt -12 to 12", [] { return renderFilters (120.0, 8000.0, rampUpAndBack (-12.0, 12.0)); } },
    { "filters off, tilt 0", [] { return renderFilters (20.0, 20000.0, steady (0.0)); } },
};
} // namespace

static_assert (std::size (referenceCases) == std::size (wetUnitsReferenceOutput));

// The units' output for fixed programmes and automation stays within single precision of what the first,
// straightforward implementation rendered (scalar, per-sample libm calls). The tolerance is relative, with a
// floor at a tenth of full scale so that near-zero samples are judged against the signal, not themselves.
TEST (WetUnitsReference, MatchTheStraightforwardRenderingWithinSinglePrecision)
{
    for (size_t c = 0; c < std::size (referenceCases); ++c)
    {
        const auto output = referenceCases[c].render();
        const auto& reference = wetUnitsReferenceOutput[c];
        for (size_t k = 0; k < std::size (reference); ++k)
        {
            const size_t frame = (k / 2) * referenceStride;
            const double y = (k % 2 == 0 ? output.left : output.right)[frame];
            ASSERT_NEAR (y, reference[k], 1.0e-6 * std::max (std::abs (reference[k]), 0.1))
                << referenceCases[c].name << ", frame " << frame << (k % 2 == 0 ? " left" : " right");
        }
    }
}
