/*
 * Drives the three-band loop filter with an impulse and with steady sines, and judges it by output
 * energy alone. Each case designs two crossovers from a frequency and pi / rate, copies them into
 * a fresh filter and runs it sample by sample. The first test leaves the gains at their defaults,
 * the second opens one band at a time.
 */
#include "dsp/reverb/BandReturnFilter.h"

#include <gtest/gtest.h>

#include <cmath>

// With every band gain at 1 the loop filter must be an allpass at any rate and any crossover setting; at low rates
// the designs are held below Nyquist instead of turning unstable. The two channels share coefficients, not state.
TEST (BandReturnFilter, UnitGainsPreserveImpulseEnergyAtEveryRateAndKeepChannelsApart)
{
    struct Case
    {
        float rate, high, low;
    };

    // The lower rates put crossovers at or past Nyquist: 10000 Hz at a rate of 16000 lies above
    // 8000, and 4000 Hz at 8000 is exactly on it.
    for (const auto& c : { Case { 44100.0f, 4000.0f, 502.0f }, Case { 48000.0f, 10000.0f, 6000.0f },
                           Case { 32000.0f, 10000.0f, 100.0f }, Case { 22050.0f, 10000.0f, 6000.0f },
                           Case { 16000.0f, 10000.0f, 6000.0f }, Case { 8000.0f, 4000.0f, 502.0f } })
    {
        SCOPED_TRACE (c.rate);
        BandReturnCoefficients coefficients;
        coefficients.high = CrossoverDesign::forFrequency (c.high, 3.1415927f / c.rate);
        coefficients.low = CrossoverDesign::forFrequency (c.low, 3.1415927f / c.rate);

        BandReturnFilter filter;
        filter.setCoefficients (coefficients);
        double sum = 0.0;

        for (int i = 0; i < 1 << 16; ++i)
        {
            const StereoSample y = filter.process ({ i == 0 ? 1.0f : 0.0f, 0.0f });
            ASSERT_TRUE (std::isfinite (y.left));
            // The right input is silent, so any state shared between the channels would show here
            // as a nonzero sample.
            ASSERT_EQ (y.right, 0.0f);
            sum += (double) y.left * y.left;
        }

        // An allpass keeps the energy of its input, and the impulse has energy 1. The 65536
        // samples leave the ringing time to die away before the sum is judged.
        EXPECT_NEAR (sum, 1.0, 1.0e-3);
    }
}

TEST (BandReturnFilter, EachGainWeightsItsOwnBandInBothChannels)
{
    struct Case
    {
        float lowGain, midGain, highGain, frequency;
        bool passes;
    };

    // The tones lie well away from the crossovers at 502 and 4000 Hz, so each is clearly inside or
    // outside the open band.
    const Case cases[] = {
        { 1.0f, 0.0f, 0.0f, 60.0f, true },    { 1.0f, 0.0f, 0.0f, 12000.0f, false },
        { 0.0f, 1.0f, 0.0f, 1500.0f, true },  { 0.0f, 1.0f, 0.0f, 60.0f, false },
        { 0.0f, 0.0f, 1.0f, 15000.0f, true }, { 0.0f, 0.0f, 1.0f, 1500.0f, false },
    };

    constexpr float rate = 48000.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        BandReturnCoefficients coefficients;
        coefficients.high = CrossoverDesign::forFrequency (4000.0f, 3.1415927f / rate);
        coefficients.low = CrossoverDesign::forFrequency (502.0f, 3.1415927f / rate);
        coefficients.lowGain = c.lowGain;
        coefficients.midGain = c.midGain;
        coefficients.highGain = c.highGain;

        BandReturnFilter filter;
        filter.setCoefficients (coefficients);
        double in = 0.0, outLeft = 0.0, outRight = 0.0;

        for (int i = 0; i < 48000; ++i)
        {
            // The channels get opposite signs, so a filter that mixed them would cancel the tone
            // and fail the passing cases.
            const float x = (float) std::sin (2.0 * M_PI * c.frequency * i / rate);
            const StereoSample y = filter.process ({ x, -x });

            // The first half second lets the filter settle. The 24000 samples measured after it
            // hold whole cycles of each tone, 30 of them at 60 Hz.
            if (i >= 24000)
            {
                in += (double) x * x;
                outLeft += (double) y.left * y.left;
                outRight += (double) y.right * y.right;
            }
        }

        for (const double out : { outLeft, outRight })
        {
            // A ratio of energies, hence 10 log10: the -30 dB limit lets through less than a
            // thousandth of the input's energy.
            const double gainDb = 10.0 * std::log10 (out / in);
            if (c.passes)
                EXPECT_NEAR (gainDb, 0.0, 0.5);
            else
                EXPECT_LT (gainDb, -30.0);
        }
    }
}
