/*
 * Steps the routing fade through blocks as a caller would: beginBlock takes the wanted routing and
 * tells whether it still differs from the active one, and that answer sets the target and step for
 * advanceFade. A new routing becomes active at a block start, once the fade has reached 0.
 */
#include "dsp/engine/RoutingState.h"

#include <gtest/gtest.h>

TEST (RoutingFade, SixtyFourSampleBlocksAt48kHzFadeOutOverNineteenBlocksThenSwitch)
{
    RoutingState routing;
    routing.prepare (48000.0, false, 2, 0);
    EXPECT_FALSE (routing.beginBlock (false, 2, 0)); // the latch takes the first routing

    auto runBlock = [&] (bool changed)
    {
        const double target = changed ? 0.0 : 1.0;
        const double down = routing.downStepFor (changed, 64);
        for (int i = 0; i < 64; ++i)
            routing.advanceFade (target, down);
    };

    // The fade lasts 25 ms, 1200 samples at 48 kHz. Eighteen blocks use 1152 of them and leave it
    // at 0.04, so the old routing must still be active.
    for (int block = 0; block < 18; ++block)
    {
        ASSERT_TRUE (routing.beginBlock (true, 0, 3));
        runBlock (true);
        EXPECT_NEAR (routing.routingFade, 1.0 - 64.0 * (block + 1) / 1200.0, 1e-9);
        EXPECT_FALSE (routing.activeShimmerInLoop);
    }

    // Only 48 samples of fade are left for these 64, so it must stop at exactly 0.
    ASSERT_TRUE (routing.beginBlock (true, 0, 3));
    runBlock (true);
    EXPECT_EQ (routing.routingFade, 0.0);

    EXPECT_FALSE (routing.beginBlock (true, 0, 3)); // switched at the block start
    EXPECT_TRUE (routing.activeShimmerInLoop);
    EXPECT_EQ (routing.activePosition, CharacterPosition::first);
    EXPECT_EQ (routing.activeOrder, CharacterOrder::somnarDerezDrive);
    runBlock (false);
    EXPECT_NEAR (routing.routingFade, 64.0 / 1200.0, 1e-12);
}

TEST (RoutingFade, ReturningToTheActiveRoutingTurnsTheFadeBackUp)
{
    RoutingState routing;
    routing.prepare (48000.0, false, 2, 0);
    routing.beginBlock (false, 2, 0);
    ASSERT_TRUE (routing.beginBlock (false, 1, 0));
    const double down = routing.downStepFor (true, 100);
    for (int i = 0; i < 100; ++i)
        routing.advanceFade (0.0, down);
    // No switch has happened yet, so asking for the active routing again needs no fade to 0, only
    // the way back up.
    const double lowest = routing.routingFade;
    EXPECT_FALSE (routing.beginBlock (false, 2, 0));
    routing.advanceFade (1.0, routing.downStepFor (false, 100));
    EXPECT_GT (routing.routingFade, lowest);
}

TEST (RoutingFade, ResetTakesModeAndPositionAtOnceButTheOrderOnlyAfterAFade)
{
    RoutingState routing;
    routing.prepare (44100.0, false, 2, 0);
    routing.beginBlock (false, 2, 0);
    // reset is given no order, so order 0 stays active and the request for order 4 still has to
    // fade.
    routing.reset (true, 1);
    EXPECT_TRUE (routing.activeShimmerInLoop);
    EXPECT_EQ (routing.activePosition, CharacterPosition::middle);
    EXPECT_TRUE (routing.beginBlock (true, 1, 4));
    EXPECT_EQ (routing.activeOrder, CharacterOrder::driveSomnarDerez);
}

TEST (RoutingFade, NumbersOutsideTheirRangesAreTakenClampedAndSettle)
{
    RoutingState routing;
    // Position 7 is taken as 2 and order 9 as 5; comparing the raw numbers instead would leave a
    // fade that never settles.
    routing.prepare (48000.0, false, 7, 9);
    EXPECT_EQ (routing.activePosition, CharacterPosition::last);
    EXPECT_EQ (routing.activeOrder, CharacterOrder::derezSomnarDrive);
    EXPECT_FALSE (routing.beginBlock (false, 7, 9));
    EXPECT_FALSE (routing.beginBlock (false, 2, 5)); // the same routing: no fade
    EXPECT_TRUE (routing.beginBlock (false, -3, 5));
    EXPECT_EQ (routing.activeOrder, CharacterOrder::derezSomnarDrive);
}
