/*
 * Measures the filter section from outside, by sending sines, constants, alternating samples and
 * noise through it in blocks, and compares it with the plainly written reference section. The
 * helpers build a prepared section, run a signal through it in place and reduce the result to a
 * steady gain or level. The tests then cover bypass, the corners, corners beyond Nyquist, the tilt
 * shelves and reset, and end with a comparison against the reference while corners and tilt move.
 */
#include "FilterSectionReference.h"
#include "PlainReferenceProgramme.h"
#include "dsp/filters/FilterSection.h"

#include "StereoTestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr int blockSize = 512;

// Filters in place and relies on the section carrying its histories from one call to the next. The
// last block may be short: 4000 samples make seven blocks of 512 and one of 416.
void processInBlocks (FilterSection& filters, StereoTestSignal& s)
{
    const int total = (int) s.left.size();
    for (int start = 0; start < total; start += blockSize)
        filters.process (s.left.data() + start, s.right.data() + start, std::min (blockSize, total - start));
}

// prepare comes first because the corner designs depend on the sample rate. The default tilt of 0
// keeps the shelves out of the corner measurements.
FilterSection prepared (double sampleRate, float highPassHz, float lowPassHz, float tiltDb = 0.0f)
{
    FilterSection filters;
    filters.prepare (sampleRate);
    filters.setCorners (highPassHz, lowPassHz);
    filters.setTilt (tiltDb);
    return filters;
}

// Steady-state gain for a sine at an integer frequency, measured over one second after half a second of settling
// (a whole number of cycles, so the projection onto sine and cosine is exact for a pure tone).
double gainAt (double sampleRate, double hz, float highPassHz, float lowPassHz)
{
    auto filters = prepared (sampleRate, highPassHz, lowPassHz);
    const int settle = (int) (0.5 * sampleRate), window = (int) sampleRate;
    auto s = StereoTestSignal::silence (settle + window);
    for (size_t i = 0; i < s.left.size(); ++i)
        s.left[i] = std::sin (2.0 * std::numbers::pi * hz * (double) i / sampleRate);
    s.right = s.left;
    processInBlocks (filters, s);

    double inPhase = 0.0, quadrature = 0.0;
    for (int i = settle; i < settle + window; ++i)
    {
        const double angle = 2.0 * std::numbers::pi * hz * (double) i / sampleRate;
        inPhase += s.left[(size_t) i] * std::sin (angle);
        quadrature += s.left[(size_t) i] * std::cos (angle);
    }
    // Both channels got the same input, so any difference means their coefficients or histories
    // are not alike.
    EXPECT_EQ (s.left, s.right);
    // A sine of amplitude A and phase p sums to A * window / 2 * cos p and A * window / 2 * sin p.
    // The hypotenuse removes the phase shift of the filters and 2 / window leaves A.
    return 2.0 / window * std::hypot (inPhase, quadrature);
}

// Steady level of a constant (DC) or an alternating (Nyquist) unit input after a tenth of a second.
double steadyLevel (FilterSection& filters, double sampleRate, bool alternating)
{
    const int n = (int) (0.1 * sampleRate);
    auto s = StereoTestSignal::silence (n);
    for (int i = 0; i < n; ++i)
        s.left[(size_t) i] = alternating && i % 2 == 1 ? -1.0 : 1.0;
    s.right = s.left;
    processInBlocks (filters, s);
    // The alternating signal ends on either sign, depending on the length and the filter's phase,
    // so only the magnitude counts.
    return std::abs (s.left.back());
}
} // namespace

TEST (FilterSection, BypassSettingsPassTheSignalUnchanged)
{
    auto input = StereoTestSignal::noise (4000);
    auto output = input;
    auto filters = prepared (48000.0, 20.0f, 20000.0f);
    processInBlocks (filters, output);
    // Compared for equality, so with both corners off and no tilt not even a rounding error may
    // remain.
    EXPECT_EQ (output.left, input.left);
    EXPECT_EQ (output.right, input.right);
}

// One filter is under test in each case, with the probe on its corner; the other corner stays at
// its bypass setting of 20 Hz or 20 kHz, or it would add its own loss.
struct CornerCase
{
    double sampleRate;
    float highPassHz, lowPassHz;
    double probeHz;
};

class FilterCorner : public testing::TestWithParam<CornerCase> {};

// Butterworth sections are 3 dB down at their corner: just inside the bypass settings too.
TEST_P (FilterCorner, IsThreeDecibelsDownAtTheCorner)
{
    const auto c = GetParam();
    EXPECT_NEAR (gainAt (c.sampleRate, c.probeHz, c.highPassHz, c.lowPassHz), std::sqrt (0.5), 1.0e-4);
}

// 21 Hz and 19999 Hz are the outermost whole-hertz corners at which the filters still run, so
// these cases also catch a bypass range that is too wide.
INSTANTIATE_TEST_SUITE_P (Corners, FilterCorner,
                          testing::Values (CornerCase { 48000.0, 21.0f, 20000.0f, 21.0 },
                                           CornerCase { 44100.0, 30.0f, 20000.0f, 30.0 },
                                           CornerCase { 44100.0, 1000.0f, 20000.0f, 1000.0 },
                                           CornerCase { 48000.0, 20.0f, 500.0f, 500.0 },
                                           CornerCase { 44100.0, 20.0f, 19999.0f, 19999.0 },
                                           CornerCase { 96000.0, 20.0f, 19999.0f, 19999.0 }));

TEST (FilterSection, PassBandIsUntouchedBetweenTheCorners)
{
    // Both filters run here. The 30 Hz high-pass takes only about (30 / 1000)^4 / 2, or 4e-7, off
    // a 1 kHz sine, far inside the tolerance.
    EXPECT_NEAR (gainAt (48000.0, 1000.0, 30.0f, 19999.0f), 1.0, 1.0e-3);
}

struct LowRateCase
{
    double sampleRate;
    float highPassHz, lowPassHz;
};

class FilterAtLowRate : public testing::TestWithParam<LowRateCase> {};

// Corners at or above Nyquist must neither blow up nor ring on after the input stops.
TEST_P (FilterAtLowRate, StaysStableWithCornersBeyondNyquist)
{
    const auto c = GetParam();
    auto filters = prepared (c.sampleRate, c.highPassHz, c.lowPassHz);
    auto signal = StereoTestSignal::noise ((int) c.sampleRate);
    processInBlocks (filters, signal);
    for (double x : signal.left)
        ASSERT_LE (std::abs (x), 4.0);

    // The same section goes on without a reset, so the silence meets histories full of noise and
    // shows whether they die away.
    auto silence = StereoTestSignal::silence ((int) c.sampleRate);
    processInBlocks (filters, silence);
    EXPECT_LT (std::abs (silence.left.back()), 1.0e-9);
    EXPECT_LT (std::abs (silence.right.back()), 1.0e-9);
}

// In the cookbook design alpha is proportional to sin (w): at Nyquist it is 0 and the poles lie on
// the unit circle, and above it turns negative and they move outside. The reference therefore
// holds corners at 0.46 of the rate, 10143 Hz at 22050 Hz. The cases put corners on Nyquist and
// above it, the last one with the high-pass at 1000 Hz over a Nyquist of 750 Hz.
INSTANTIATE_TEST_SUITE_P (Rates, FilterAtLowRate,
                          testing::Values (LowRateCase { 22050.0, 30.0f, 20000.0f },
                                           LowRateCase { 22050.0, 30.0f, 19999.0f },
                                           LowRateCase { 22050.0, 30.0f, 11025.0f },
                                           LowRateCase { 32000.0, 1000.0f, 19999.0f },
                                           LowRateCase { 32000.0, 1000.0f, 16000.0f },
                                           LowRateCase { 1500.0, 1000.0f, 20000.0f }));

struct TiltCase
{
    float tiltDb;
    double lowGainDb, highGainDb;
};

class Tilt : public testing::TestWithParam<TiltCase> {};

// Lows settle exactly on their shelf gain; at Nyquist (192 kHz) a little of the 1 kHz split low-pass remains.
TEST_P (Tilt, ShelvesHalfTheTiltEachWay)
{
    const auto c = GetParam();
    constexpr double sampleRate = 192000.0;
    auto lows = prepared (sampleRate, 20.0f, 20000.0f, c.tiltDb);
    EXPECT_NEAR (steadyLevel (lows, sampleRate, false), std::pow (10.0, c.lowGainDb / 20.0), 1.0e-9);
    auto highs = prepared (sampleRate, 20.0f, 20000.0f, c.tiltDb);
    // The tolerance is needed most at -12 dB: the split passes about 1.6 % of the alternating
    // signal, which gets the raised low gain. That gives 0.984 * 0.501 + 0.016 * 1.995 = 0.525, or
    // -5.6 dB instead of -6.
    EXPECT_NEAR (20.0 * std::log10 (steadyLevel (highs, sampleRate, true)), c.highGainDb, 0.5);
}

// Tilts of 30 and -30 dB must be held at 12 and -12, so they expect the same 6 dB each way.
INSTANTIATE_TEST_SUITE_P (Tilts, Tilt,
                          testing::Values (TiltCase { 12.0f, -6.0, 6.0 }, TiltCase { -12.0f, 6.0, -6.0 },
                                           TiltCase { 30.0f, -6.0, 6.0 }, TiltCase { -30.0f, 6.0, -6.0 },
                                           TiltCase { 0.0f, 0.0, 0.0 }));

TEST (FilterSection, ResetClearsTheHistories)
{
    auto input = StereoTestSignal::noise (2000);
    auto fresh = input;
    auto filters = prepared (44100.0, 200.0f, 3000.0f, 6.0f);
    processInBlocks (filters, fresh);

    auto again = input;
    // Corners and tilt are not set again, so equal output also shows that reset keeps the settings
    // and clears only the signal state.
    filters.reset();
    processInBlocks (filters, again);
    EXPECT_EQ (again.left, fresh.left);
    EXPECT_EQ (again.right, fresh.right);
}

namespace
{
// Corners and tilt set at every block start, as the engine does; the tilt follows the corners' automation.
template <typename Filters>
StereoTestSignal renderFilters (double highPassHz, double lowPassHz, const plain_reference::Automation& tilt)
{
    return plain_reference::renderThrough<Filters> (tilt, [=] (Filters& filters, double* left, double* right, int length,
                                                                 float from, float) {
        // The corners close in as the tilt leaves 0: at 12 dB either way the sweep is 2, turning
        // 120 Hz and 8 kHz into 240 Hz and 4 kHz.
        const double sweep = 1.0 + std::abs (from) / 12.0;
        filters.setCorners ((float) (highPassHz * sweep), (float) (lowPassHz / sweep));
        filters.setTilt (from);
        filters.process (left, right, length);
    });
}
} // namespace

// The section's designs, tilt and loops stay within single precision of the section written plainly.
TEST (FilterSection, MatchesThePlainImplementation)
{
    using namespace plain_reference;
    expectMatches (renderFilters<FilterSection> (120.0, 8000.0, rampUpAndBack (-12.0, 12.0)),
                   renderFilters<reference::FilterSection> (120.0, 8000.0, rampUpAndBack (-12.0, 12.0)),
                   "filters 120 Hz, 8 kHz, tilt -12 to 12");
    // With a steady tilt of 0 the sweep stays 1, so the corners remain at their bypass settings
    // for the whole render.
    expectMatches (renderFilters<FilterSection> (20.0, 20000.0, steady (0.0)),
                   renderFilters<reference::FilterSection> (20.0, 20000.0, steady (0.0)), "filters off, tilt 0");
}
