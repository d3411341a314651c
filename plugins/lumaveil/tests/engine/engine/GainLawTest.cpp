/*
 * Checks the knob's gain against fixed points, such as 0.5 giving -60 + 66 * 0.5 = -27 dB, a gain
 * of 0.0446684.
 */
#include "dsp/engine/GainLaw.h"

#include <gtest/gtest.h>

TEST (GainLaw, MapsTheKnobOntoMinus60ToPlus6Decibels)
{
    struct Case { float knob; double gain; };
    const Case cases[] = {
        { 0.0f, 0.0 }, { 0.001f, 0.0 }, { 1.0f, 1.9952623 }, { 0.909f, 0.9993094 }, { 0.5f, 0.0446684 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (gainLaw (c.knob), c.gain, 1e-6) << c.knob;
    EXPECT_GT (gainLaw (0.0011f), 0.0);
}
