/*
 * Pins the single generator to known values for two seeds, then uses it as the yardstick for the
 * generator that steps two sequences at once.
 */
#include "dsp/character/Xorshift32.h"
#include "dsp/character/XorshiftPair.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

TEST (Xorshift32, ProducesTheSequencesOfTheChannelSeeds)
{
    struct Case { std::uint32_t seed, first, second; };
    for (const auto& c : { Case { 501, 132816042u, 3682673717u }, Case { 607, 154643770u, 1854078258u } })
    {
        // The raw and the uniform draw share this state, so the second value shows that each call
        // takes one step.
        std::uint32_t state = c.seed;
        EXPECT_EQ (xorshift32 (state), c.first);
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
        const bool bipolar = i % 3 == 0;
        const auto u = bipolar ? pair.nextBipolar() : pair.nextCentred();
        auto expected = [&] (std::uint32_t& state) { return bipolar ? 2.0 * xorshift32Uniform (state) - 1.0 : xorshift32Uniform (state) - 0.5; };
        ASSERT_EQ (u.left(), expected (left)) << i;
        ASSERT_EQ (u.right(), expected (right)) << i;
    }
    // Equal end states confirm that neither sequence took a step too many or too few.
    EXPECT_EQ (pair.getStates(), (std::array<std::uint32_t, 2> { left, right }));
}
