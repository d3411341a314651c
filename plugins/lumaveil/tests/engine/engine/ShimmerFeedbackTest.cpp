#include "dsp/engine/ShimmerFeedback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST (ShimmerFeedback, AShortBlockLeavesNoStaleFeedbackForALongerOne)
{
    ShimmerFeedback feedback;
    feedback.prepare (48000.0, 512);
    std::vector<double> ones (512, 1.0), left (512, 0.0), right (512, 0.0);

    feedback.store (ones.data(), ones.data(), 512);
    feedback.injectPlain (left.data(), right.data(), 256, 1.0f);
    feedback.store (ones.data(), ones.data(), 256);

    std::fill (left.begin(), left.end(), 0.0);
    feedback.injectPlain (left.data(), right.data(), 512, 1.0f);
    EXPECT_EQ (left[255], 1.0);
    EXPECT_EQ (left[256], 0.0);
    EXPECT_EQ (left[511], 0.0);
}

TEST (ShimmerFeedback, InTheLoopEvenShimmerZeroFeedsBackAQuarter)
{
    ShimmerFeedback feedback;
    feedback.prepare (48000.0, 16);
    std::vector<double> small (16, 0.1), left (16, 0.0), right (16, 0.0);
    feedback.store (small.data(), small.data(), 16);
    feedback.injectLimited (left.data(), right.data(), 16, 0.0f);
    EXPECT_NEAR (left[0], 0.025, 1e-12); // below the limiter's threshold the gain is 1

    std::fill (left.begin(), left.end(), 0.0);
    feedback.injectLimited (left.data(), right.data(), 16, 1.0f);
    EXPECT_EQ (left[0], 0.0); // cleared when read
}

// Idle means an injection would add nothing and change nothing: nothing kept, and the limiter at rest.
TEST (ShimmerFeedback, IsIdleOnlyWithNothingKeptAndTheLimiterAtRest)
{
    ShimmerFeedback feedback;
    feedback.prepare (48000.0, 512);
    EXPECT_TRUE (feedback.isIdle());

    std::vector<double> ones (512, 1.0), left (512, 0.0), right (512, 0.0);
    feedback.store (ones.data(), ones.data(), 512);
    EXPECT_FALSE (feedback.isIdle());
    feedback.injectLimited (left.data(), right.data(), 256, 0.5f);
    EXPECT_FALSE (feedback.isIdle()); // half of it is still kept
    feedback.injectLimited (left.data(), right.data(), 512, 0.5f);
    EXPECT_FALSE (feedback.isIdle()); // all read, but the limiter still holds its envelope

    feedback.reset();
    EXPECT_TRUE (feedback.isIdle());
    feedback.store (ones.data(), ones.data(), 64);
    feedback.injectPlain (left.data(), right.data(), 64, 0.5f);
    EXPECT_TRUE (feedback.isIdle()); // on top the limiter rests
}
