#include "TapeTestSignal.h"
#include "dsp/character/TapeModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace tape_test;

namespace
{
TapeModel hissingTape()
{
    TapeModel tape;
    tape.setHissSeeds (501, 607);
    tape.prepare (fs);
    tape.setSettings (1.0, 0.0, 0.03, 1.0);
    return tape;
}

} // namespace

TEST (TapeModel, SaturatesAsymmetricallyAroundANormalisedSmallSignalGain)
{
    // Settled DC responses: the emphasis pair and the roll-off pass DC, leaving the saturation curve.
    struct Case { double drive, input, output; };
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
    const double c = std::exp (-2.0 * std::numbers::pi * 13500.0 / fs);
    const double w = m1 + 0.5 * (m1 - (1.0 - a) * m1);
    const double v = (1.0 - c) * (w - (1.0 - b) * w);
    EXPECT_NEAR (first.left[0], std::pow (10.0, (26.0 * 0.03 - 66.0) / 20.0) * v, 1e-15);
    EXPECT_NE (first.right, first.left); // seed 607

    tape.reset();
    EXPECT_EQ (process (tape, silence), first);

    // Hiss off: silence out, and the sequences resume where they stood.
    tape.reset();
    tape.setSettings (1.0, 0.0, 0.03, 0.0009 * 0.0009);
    EXPECT_EQ (process (tape, silence), silence);
    tape.setSettings (1.0, 0.0, 0.03, 1.0);
    EXPECT_EQ (process (tape, silence), first);
}
