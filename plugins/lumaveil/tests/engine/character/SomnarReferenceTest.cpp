/*
 * Renders three seconds of generated audio through the somnar step twice, once with the tested
 * units and once with the plain ones from namespace reference, and compares every sample. One
 * template drives both, so input, block sizes, settings and call order are identical and a
 * difference can only come from the units. Steady cases use blocks of 512, while the ramped case
 * moves the settings over uneven blocks.
 */
#include "LevelMatcherReference.h"
#include "SomnarStageReference.h"
#include "WowDelayReference.h"

#include "dsp/character/LevelMatcher.h"
#include "dsp/character/SomnarCurves.h"
#include "dsp/character/SomnarStage.h"
#include "dsp/character/WowDelay.h"
#include "dsp/character/Xorshift32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace
{
constexpr double referenceRate = 48000.0;
constexpr int referenceBlock = 512;
constexpr long referenceLength = 3 * 48000;

struct StepCase
{
    const char* name;
    double somnar, hiss, saturation;
    bool ramped; // somnar, hiss, saturation and the wow rate move, in blocks of uneven sizes
};

constexpr StepCase referenceCases[] = {
    { "somnar 1, hiss and saturation on", 1.0, 1.0, 1.0, false },
    { "somnar 0.7, hiss and saturation on", 0.7, 1.0, 1.0, false },
    { "somnar 0.3, hiss and saturation on", 0.3, 1.0, 1.0, false },
    { "somnar 1, hiss and saturation off", 1.0, 0.0, 0.0, false },
    { "somnar 0.3, hiss and saturation off", 0.3, 0.0, 0.0, false },
    { "somnar 0.304 and saturation 1, the defaults", 0.304, 0.0, 1.0, false },
    { "ramps from and back to 0", 1.0, 1.0, 1.0, true },
};

// A programme of two sines and noise whose level steps through normal, loud, quiet and silent spans.
double programme (int channel, long i, std::uint32_t& noise)
{
    const double t = (double) i / referenceRate;
    const double level = t < 1.5 ? 0.3 : t < 2.2 ? 3.0 : t < 2.5 ? 1e-4 : t < 2.6 ? 0.0 : 0.3;
    // Scales the 32-bit random number to the range from -0.5 to just under 0.5. The state advances
    // once per call, so samples must be requested in order and with a separate state for each
    // channel.
    const double random = (double) xorshift32 (noise) / 4294967296.0 - 0.5;
    return level * (0.6 * std::sin (2.0 * std::numbers::pi * (220.0 + 30.0 * channel) * t)
                    + 0.3 * std::sin (2.0 * std::numbers::pi * 3100.0 * t) + 0.4 * random);
}

// The somnar step as the engine runs it (activation reset, level-matched circuit, wow): every output frame, left
// then right.
template <typename Stage, typename Matcher, typename Wow>
std::vector<double> renderStep (const StepCase& c)
{
    Stage stage;
    Matcher matcher;
    Wow wow;
    stage.prepare (referenceRate, referenceBlock);
    matcher.prepare (referenceRate);
    wow.prepare (referenceRate);

    // Sizes such as 1, 33 and 37 are not multiples of 32, so short leftovers are exercised too.
    const int rampedSizes[] = { 512, 100, 37, 1, 300, 64, 33, 512 };
    std::uint32_t noise[2] = { 12345, 777 };
    double previousSomnar = c.ramped ? 0.0 : c.somnar, previousHiss = c.hiss, previousSaturation = c.saturation;
    bool active = false;
    std::vector<double> taken;
    std::vector<double> left, right;
    for (long position = 0, block = 0; position < referenceLength; ++block)
    {
        const int n = (int) std::min<long> (c.ramped ? rampedSizes[block % 8] : referenceBlock, referenceLength - position);
        // Taken at the end of the block, so the values computed here are end values; the start
        // values are those saved from the block before.
        const double phase = (double) (position + n) / referenceLength;
        // Rises to 1 at phase 0.4, holds until 0.8, then falls: 0.5 at 0.875 and 0 from 0.95 on.
        // The last twentieth therefore runs with the circuit switched off.
        const double somnar = ! c.ramped ? c.somnar : phase < 0.4 ? phase / 0.4 : phase < 0.8 ? 1.0 : std::max (0.0, (0.95 - phase) / 0.15);
        const double hiss = c.ramped ? 0.5 + 0.5 * std::sin (12.0 * phase) : c.hiss;
        const double saturation = c.ramped ? 0.5 + 0.5 * std::cos (9.0 * phase) : c.saturation;

        left.resize ((size_t) n);
        right.resize ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            left[(size_t) i] = programme (0, position + i, noise[0]);
            right[(size_t) i] = programme (1, position + i, noise[1]);
        }

        // Either end of the ramp above the threshold keeps the step active, so a block fading in
        // from 0 or out to 0 is still processed.
        const bool nowActive = (float) previousSomnar >= 1e-4f || (float) somnar >= 1e-4f;
        if (nowActive && ! active)
        {
            // Only the change from idle to active clears old filter state. The matcher's gain is
            // kept, since only its envelopes restart.
            stage.reset();
            matcher.resetEnvelopes();
        }
        active = nowActive;
        stage.setBlockSettings (previousSomnar, somnar, previousHiss, hiss, previousSaturation, saturation);
        // The matcher must see the input before the stage overwrites it, and its output correction
        // comes before the wow.
        matcher.measureInput (left.data(), right.data(), n);
        stage.process (left.data(), right.data(), n);
        matcher.matchOutput (left.data(), right.data(), n);
        // Depth follows the amount at the block's end and is cubed: at somnar 1 the curve gives
        // 0.44, so the wow gets about 0.085.
        const double depth = std::clamp (wowDepthCurve (somnar), 0.0, 1.0);
        wow.setSettings (depth * depth * depth, c.ramped ? 0.1 + 3.9 * phase : 0.1, c.ramped ? 2.0 : 1.0);
        wow.process (left.data(), right.data(), n);

        for (int i = 0; i < n; ++i)
        {
            taken.push_back (left[(size_t) i]);
            taken.push_back (right[(size_t) i]);
        }
        position += n;
        previousSomnar = somnar;
        previousHiss = hiss;
        previousSaturation = saturation;
    }
    return taken;
}
} // namespace

TEST (SomnarStep, MatchesThePlainStepWithinSinglePrecision)
{
    // Seconds of the whole step on loud, quiet and silent programme: the fast tanh, exp and log, the
    // two-lane loops and fused multiply-adds must stay within single precision of the plain units.
    for (const auto& c : referenceCases)
    {
        const auto values = renderStep<SomnarStage, LevelMatcher, WowDelay> (c);
        const auto plain = renderStep<reference::SomnarStage, reference::LevelMatcher, reference::WowDelay> (c);
        ASSERT_EQ (values.size(), plain.size()) << c.name;

        double peak = 0.0;
        for (double v : plain)
            peak = std::max (peak, std::abs (v));
        // The tolerance scales with this peak, so the check makes sure that the reference produced
        // a real signal and the comparison means something.
        ASSERT_GT (peak, 0.1) << c.name;
        // Samples are interleaved, so i / 2 is the frame and an even i is the left channel.
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], plain[i], 1e-6 * peak)
                << c.name << ", frame " << i / 2 << (i % 2 == 0 ? " left" : " right");
    }
}
