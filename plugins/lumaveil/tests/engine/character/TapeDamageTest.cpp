#include "TapeTestSignal.h"
#include "dsp/character/TapeDamage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tape_test;

namespace
{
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

TEST (TapeDamage, InactiveSettingsLeaveSamplesAndStateAlone)
{
    const auto input = noise (1024, 3);
    auto idle = damageUnit (0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ (process (idle, input), input);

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
    for (const double level : { 5.0, 40.0 })
    {
        auto unit = damageUnit (0.0, 0.0, 0.0, 0.35);
        const double r = std::pow (level / m, 1.0 / (2.5 * b + 1.0) - 1.0);
        const double expected = std::min (3.5, 1.0 / std::max (r, 0.4)) * r * 0.4 * level / 0.7;
        const auto out = process (unit, constant (480000, level));
        EXPECT_NEAR (out.left.back(), expected, 1e-7 * expected) << level;
        EXPECT_NEAR (out.right.back(), expected, 1e-7 * expected) << level;
    }
}
