/*
 * Holds one limiter at a constant level for a second at a time and checks the settled gain: 1.0 /
 * 2.0 = 0.5 over the threshold, then unity below it.
 */
#include "dsp/engine/PeakLimiter.h"

#include <gtest/gtest.h>

TEST (PeakLimiter, SettlesAtThresholdOverEnvelope)
{
    PeakLimiter limiter { 1.0, 0.001, 0.050, 0.001, 0.050 };
    limiter.prepare (48000.0);
    double gain = 0.0;
    for (int i = 0; i < 48000; ++i)
        gain = limiter.process (2.0);
    EXPECT_NEAR (limiter.getEnvelope(), 2.0, 1e-9);
    EXPECT_NEAR (gain, 0.5, 1e-9);

    // Below the threshold the gain recovers to exactly unity territory.
    for (int i = 0; i < 48000; ++i)
        gain = limiter.process (0.5);
    EXPECT_NEAR (gain, 1.0, 1e-6);
}
