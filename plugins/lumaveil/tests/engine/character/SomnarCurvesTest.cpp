/*
 * Checks the somnar curves at, between and beyond their breakpoints.
 */
#include "dsp/character/SomnarCurves.h"

#include <gtest/gtest.h>

TEST (SomnarCurves, FollowTheirBreakpointsAndClampOnlyTheWowInput)
{
    struct Case { double x, tone, wow; };
    // Halfway between 0.1 and 0.35, at 0.225, wow is the mean of 0.24 and 0.40, or 0.32. At 1.5 it
    // stays at its value for 1.0.
    const Case cases[] = {
        { -0.5, 0.0, 0.0 }, { 0.0, 0.0, 0.0 }, { 1.0 / 240.0, 1.0 / 240.0, 0.01 }, { 0.1, 0.1, 0.24 },
        { 0.225, 0.225, 0.32 }, { 0.35, 0.35, 0.40 }, { 0.5, 0.45, 0.40 }, { 0.725, 0.45, 0.42 },
        { 1.0, 0.45, 0.44 }, { 1.5, 0.45, 0.44 },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (macroCurve (c.x, 0.1, 0.35, 0.45, 0.45, 0.45, 0.45), c.tone, 1e-12) << c.x;
        EXPECT_NEAR (wowDepthCurve (c.x), c.wow, 1e-12) << c.x;
    }
    // The upper segment is not clamped: only the wow curve limits its input.
    EXPECT_NEAR (macroCurve (1.2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.03), 0.06, 1e-12);
}
