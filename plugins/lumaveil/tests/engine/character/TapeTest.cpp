/*
 * Checks the random generators, the tape model and the tape damage unit against numbers worked out
 * by hand and against repeated runs of themselves. Signals are built as a stereo pair, passed
 * through a unit by one shared helper and compared, mostly bit for bit. Where exact equality is
 * asked for, it shows which state a reset, a reseed or an inactive setting touches; tolerances
 * appear where a closed formula supplies the expected value.
 */
#include "dsp/character/TapeDamage.h"
#include "dsp/character/TapeModel.h"
#include "dsp/character/Xorshift32.h"
#include "dsp/character/XorshiftPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace
{
constexpr double fs = 48000.0;

struct Stereo
{
    std::vector<double> left, right;

    bool operator== (const Stereo&) const = default;
};

// Both channels carry the same samples, so a difference between them after processing comes from
// the unit and its seeds, not from the input. Equal seeds give equal signals.
Stereo noise (int length, unsigned seed, double level = 0.5)
{
    std::minstd_rand random (seed);
    std::uniform_real_distribution<double> uniform (-level, level);
    Stereo x { std::vector<double> ((size_t) length), {} };
    for (auto& v : x.left)
        v = uniform (random);
    x.right = x.left;
    return x;
}

Stereo constant (int length, double value) { return { std::vector<double> ((size_t) length, value), std::vector<double> ((size_t) length, value) }; }

// The signal is taken by value because the unit overwrites its arrays; the caller's input stays
// intact for later comparisons and runs.
template <typename Unit>
Stereo process (Unit& unit, Stereo x)
{
    unit.process (x.left.data(), x.right.data(), (int) x.left.size());
    return x;
}

TapeModel hissingTape()
{
    TapeModel tape;
    tape.setHissSeeds (501, 607);
    tape.prepare (fs);
    tape.setSettings (1.0, 0.0, 0.03, 1.0);
    return tape;
}

TapeDamage damageUnit (double saturation = 0.25, double wander = 1.0, double bandwidth = 0.45, double ageing = 0.35)
{
    TapeDamage unit;
    unit.setSeeds (701, 811);
    unit.setSampleRate (fs);
    unit.reset();
    unit.setSettings (saturation, wander, bandwidth, ageing);
    return unit;
}
} // namespace

TEST (Xorshift32, ProducesTheSequencesOfTheChannelSeeds)
{
    struct Case { std::uint32_t seed, first, second; };
    for (const auto& c : { Case { 501, 132816042u, 3682673717u }, Case { 607, 154643770u, 1854078258u } })
    {
        std::uint32_t state = c.seed;
        EXPECT_EQ (xorshift32 (state), c.first);
        // The uniform value is the state after the step divided by 2^32, so the second draw from
        // seed 501 is 3682673717 / 4294967296, about 0.857.
        EXPECT_EQ (xorshift32Uniform (state), c.second / 4294967296.0);
        EXPECT_EQ (state, c.second);
    }
}

TEST (XorshiftPair, StepsBothSequencesExactlyAsTheSingleGenerator)
{
    XorshiftPair pair ({ 501, 607 });
    std::uint32_t left = 501, right = 607;
    for (int i = 0; i < 1000; ++i)
    {
        // Mixing both kinds of draw on one pair shows that they advance the same states: each is
        // one step, differing only in how the result is scaled.
        const bool bipolar = i % 3 == 0;
        const auto u = bipolar ? pair.nextBipolar() : pair.nextCentred();
        // The state is taken by reference, so working out the expected value also advances the
        // single generator in step with the pair.
        auto expected = [&] (std::uint32_t& state) { return bipolar ? 2.0 * xorshift32Uniform (state) - 1.0 : xorshift32Uniform (state) - 0.5; };
        ASSERT_EQ (u.left(), expected (left)) << i;
        ASSERT_EQ (u.right(), expected (right)) << i;
    }
    EXPECT_EQ (pair.getStates(), (std::array<std::uint32_t, 2> { left, right }));
}

TEST (TapeModel, SaturatesAsymmetricallyAroundANormalisedSmallSignalGain)
{
    // Settled DC responses: the emphasis pair and the roll-off pass DC, leaving the saturation curve.
    struct Case { double drive, input, output; };
    // The expected values follow from the reference curve. At drive 3.25 the normaliser 3 tanh
    // (3.25 / 3) is about 2.383, so small signals gain 10.5625 / 2.383 = 4.432. An input of 50
    // saturates fully at 9.75 / 2.383 = 4.091, and -50 reaches that divided by 1.15, or -3.557.
    const Case cases[] = {
        { 1.0, 1e-4, 1e-4 },    // unity small-signal gain at drive 1
        { 3.25, 1e-4, 4.432e-4 },
        { 3.25, 50.0, 4.091 },
        { 3.25, -50.0, -3.557 },
    };
    for (const auto& c : cases)
    {
        TapeModel tape;
        tape.prepare (fs);
        tape.setSettings (c.drive, 0.375, 0.0, 0.0);
        const auto out = process (tape, constant (4801, c.input)); // odd: the clip's spare frame
        // Only the last sample is compared, once the filters have settled, with a tolerance
        // relative to the expected level so that the 1e-4 cases are held as tightly as the large
        // ones.
        EXPECT_NEAR (out.left.back(), c.output, std::abs (c.output) * 2e-4) << c.drive << " " << c.input;
        EXPECT_EQ (out.right, out.left);
    }
}

TEST (TapeModel, HissStartsFromTheSeedsRestartsOnResetAndPausesWhileOff)
{
    auto tape = hissingTape();
    const auto silence = constant (256, 0.0);
    const auto first = process (tape, silence);

    // The first sample is the seed's first noise value through the hiss filters' first step.
    const double m1 = 2.0 * (132816042.0 / 4294967296.0) - 1.0;
    const double a = std::exp (-2.0 * std::numbers::pi * 1000.0 / fs);
    const double b = std::exp (-2.0 * std::numbers::pi * 100.0 / fs);
    // 13500 Hz is the reference's hiss corner 6000 * tapeSpeed + 12000 at a tape speed of 0.25.
    const double c = std::exp (-2.0 * std::numbers::pi * 13500.0 / fs);
    // From a zero state a one-pole low-pass with coefficient a first gives (1 - a) times its
    // input, which is why no earlier values appear here or in v.
    const double w = m1 + 0.5 * (m1 - (1.0 - a) * m1);
    const double v = (1.0 - c) * (w - (1.0 - b) * w);
    EXPECT_NEAR (first.left[0], std::pow (10.0, (26.0 * 0.03 - 66.0) / 20.0) * v, 1e-15);
    EXPECT_NE (first.right, first.left); // seed 607

    tape.reset();
    EXPECT_EQ (process (tape, silence), first);

    // Hiss off: silence out, and the sequences resume where they stood.
    tape.reset();
    // The level is 8.1e-7, just under the 1e-6 at which the reference switches its hiss off, so
    // this tests the threshold rather than a plain zero.
    tape.setSettings (1.0, 0.0, 0.03, 0.0009 * 0.0009);
    EXPECT_EQ (process (tape, silence), silence);
    tape.setSettings (1.0, 0.0, 0.03, 1.0);
    // Equality with the first run proves that the silent block used up no random values and moved
    // no hiss filter.
    EXPECT_EQ (process (tape, silence), first);
}

TEST (TapeDamage, InactiveSettingsLeaveSamplesAndStateAlone)
{
    const auto input = noise (1024, 3);
    auto idle = damageUnit (0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ (process (idle, input), input);

    // Had the inactive pass advanced a walk or a filter, this run would differ from that of a unit
    // which has processed nothing.
    idle.setSettings (0.25, 1.0, 0.45, 0.35);
    auto fresh = damageUnit();
    EXPECT_EQ (process (idle, input), process (fresh, input));
}

TEST (TapeDamage, WalksRunOnAcrossResetsAndRestartOnlyWithTheirSeeds)
{
    const auto input = noise (4096, 5);
    auto unit = damageUnit();
    const auto first = process (unit, input);
    EXPECT_NE (first.left, input.left);
    EXPECT_NE (first.right, first.left); // seeds 701 and 811

    unit.reset();
    // The input and settings are the same, so only walks that continued past the reset can change
    // the output.
    EXPECT_NE (process (unit, input), first);

    unit.setSeeds (701, 811);
    unit.reset();
    EXPECT_EQ (process (unit, input), first);
}

TEST (TapeDamage, AgeingCompressesOnlyWhereItsGainFallsBelowItsFloor)
{
    // Ageing alone on a settled DC level c: the rider sits at its floor 0.4 and the split passes DC, so
    // y = 0.4 c / 0.7; the wear low-pass passes DC too. Above the knee m the compression multiplies by
    // min (3.5, 1 / max (r, 0.4)) r with r = (c / m)^(1 / (2.5 b + 1) - 1): exactly 1 while r >= 0.4.
    const double b = 0.35 * 0.35, m = 0.25 - 0.15 * b;
    // The two levels fall on either side of the floor, with m about 0.2316. At 5, r is about
    // 0.487, the make-up cancels it and the output is 0.4 * 5 / 0.7 = 2.857. At 40, r is about
    // 0.299, the make-up stops at 2.5 and the output is 0.747 * 22.857, about 17.08.
    for (const double level : { 5.0, 40.0 })
    {
        auto unit = damageUnit (0.0, 0.0, 0.0, 0.35);
        const double r = std::pow (level / m, 1.0 / (2.5 * b + 1.0) - 1.0);
        const double expected = std::min (3.5, 1.0 / std::max (r, 0.4)) * r * 0.4 * level / 0.7;
        // Ten seconds at 48 kHz let the slow parts settle before the last sample is read.
        const auto out = process (unit, constant (480000, level));
        EXPECT_NEAR (out.left.back(), expected, 1e-7 * expected) << level;
        EXPECT_NEAR (out.right.back(), expected, 1e-7 * expected) << level;
    }
}
