/*
 * Compares the modulation delays with sines and cosines computed directly in double for the first
 * 2000 samples, then runs about ten million more and checks that the amplitude has held. Each
 * advance returns four samples, lane n belonging to sample start + n. Rates are set before the
 * first advance, and the long run renormalises once per block to keep rounding from changing the
 * radius.
 */
#include "dsp/reverb/ReverbModulation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int blockSize = 512;
}

// With depth and tap depth 1 the W and R delays are 1 + sin and 1 + cos of LFO 1, and C and M1 blend all four.
TEST (ReverbModulation, LfosStartAtPhaseZeroAndStayOnTheUnitCircle)
{
    constexpr float rate = 7.3f, twoPiOverRate = 2.0f * 3.1415927f / 48000.0f;
    constexpr double ratios[] = { 1.0, 0.89, 1.13, 0.73 }, blend[] = { 0.4, 0.3, 0.2, 0.1 };
    ReverbModulation modulation;
    modulation.setRates (rate, 1.0f, 1.0f, twoPiOverRate);
    modulation.renormalise();

    for (int start = 0; start < 2000; start += 4)
    {
        // The 1 goes in on the first call alone and starts the cosines: sample 0 expects delays of
        // 1 for W, 2 for R, 0 for C and 1 for M1.
        const auto delays = modulation.advance<tank::Lanes4> (4, start == 0 ? 1.0f : 0.0f);

        for (int n = 0; n < 4; ++n)
        {
            double cosineBlend = 0.0, sineBlend = 0.0;
            for (int i = 0; i < 4; ++i)
            {
                const double phase = (start + n) * ratios[i] * rate * (double) twoPiOverRate;
                cosineBlend += blend[i] * std::cos (phase);
                sineBlend += blend[i] * std::sin (phase);
            }

            const double phase = (start + n) * rate * (double) twoPiOverRate;
            ASSERT_NEAR (delays.leftAndH1[n], 1.0 + std::sin (phase), 1.0e-4) << start + n;
            ASSERT_NEAR (delays.rightAndA[n], 1.0 + std::cos (phase), 1.0e-4) << start + n;
            ASSERT_NEAR (delays.c[n], 1.0 - cosineBlend, 1.0e-4) << start + n;
            ASSERT_NEAR (delays.m1[n], 1.0 - sineBlend, 1.0e-4) << start + n;
        }
    }

    tank::Lanes4 sine {}, cosine {};

    for (int block = 0; block < 20000; ++block)
    {
        modulation.renormalise();

        for (int start = 0; start < blockSize; start += 4)
        {
            const auto delays = modulation.advance<tank::Lanes4> (4, 0.0f);
            sine = delays.leftAndH1 - 1.0f;
            cosine = delays.rightAndA - 1.0f;
        }
    }

    // Lane 3 is the newest sample. Only the radius is checked, not the phase.
    EXPECT_NEAR (sine[3] * sine[3] + cosine[3] * cosine[3], 1.0f, 1.0e-4f);
}
