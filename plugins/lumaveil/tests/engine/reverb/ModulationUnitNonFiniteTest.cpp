#include "dsp/reverb/ModulationUnit.h"

#include "StereoTestSignal.h"

#include <gtest/gtest.h>

#include <limits>

// A depth or rate that is not a number would turn the voices' delays into read positions that are not numbers
// (an undefined integer conversion), and a rate would keep the phases that way for good. The unit takes such a
// depth as 0 and such a rate as 0, in that block and every block after it.
TEST (ModulationUnit, NonFiniteDepthOrRateActsAsZero)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float rate, depth, sameRate, sameDepth;
    };
    const Case cases[] = {
        { 1.0f, nan, 1.0f, 0.0f },  { 1.0f, inf, 1.0f, 0.0f }, { 1.0f, -inf, 1.0f, 0.0f },
        { nan, 0.8f, 0.0f, 0.8f },  { inf, 0.8f, 0.0f, 0.8f }, { -inf, 0.8f, 0.0f, 0.8f },
        { nan, nan, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        ModulationUnit tested, reference;
        tested.prepare (48000.0);
        reference.prepare (48000.0);
        auto a = StereoTestSignal::noise (2048), b = a;

        // The bad block, then an ordinary one: both exactly as with the stand-in values.
        tested.process (a.left.data(), a.right.data(), 1024, c.rate, c.depth);
        reference.process (b.left.data(), b.right.data(), 1024, c.sameRate, c.sameDepth);
        tested.process (a.left.data() + 1024, a.right.data() + 1024, 1024, 1.0f, 0.8f);
        reference.process (b.left.data() + 1024, b.right.data() + 1024, 1024, 1.0f, 0.8f);
        EXPECT_EQ (a.left, b.left) << "rate " << c.rate << ", depth " << c.depth;
        EXPECT_EQ (a.right, b.right) << "rate " << c.rate << ", depth " << c.depth;
    }
}
