#pragma once

#include "TankLanes.h"

// First-order bilinear section coefficients for one crossover frequency.
struct FirstOrderCoefficients
{
    float g = 1.0f, feedback = 0.0f, scale = 0.5f; // G, 1 - G, 1 / (1 + G)
};

// Second-order bilinear section coefficients, already divided by a0.
struct SecondOrderCoefficients
{
    float a1 = 0.0f, a2 = 0.0f, inverseA0 = 1.0f, highPassGain = 1.0f; // a1/a0, a2/a0, 1/a0, G^2/a0
};

// Fifth-order Butterworth crossover at one frequency: a first-order section and two second-order ones.
struct CrossoverDesign
{
    static constexpr float outerDamping = 1.618034f;
    static constexpr float innerDamping = 0.618034f;

    // Bilinear design at a frequency in hertz, held below 0.4 of the rate so that low rates cannot push it onto or
    // past Nyquist, where the prewarped coefficient changes sign and the loop would blow up.
    static CrossoverDesign forFrequency (float frequency, float piOverRate);

    FirstOrderCoefficients first;
    SecondOrderCoefficients outer, inner;
};

struct BandReturnCoefficients
{
    CrossoverDesign high, low;
    float lowGain = 1.0f, midGain = 1.0f, highGain = 1.0f;
};

struct StereoSample
{
    float left = 0.0f, right = 0.0f;
};

// The three-band filters through which the tank's loop returns, both channels at once: low, mid and high bands
// split at two fifth-order crossovers and weighted by their own gains. With all gains at 1 each is an allpass.
// Each crossover runs its high-pass and low-pass branches of both channels as four lanes (left and right
// high-pass, left and right low-pass); the high band's phase match runs in the first two lanes of a third set.
class BandReturnFilter
{
public:
    void setCoefficients (const BandReturnCoefficients& coefficients);

    [[gnu::always_inline]] StereoSample process (StereoSample x)
    {
        using tank::Lanes4;
        const Lanes4 split = highCrossover.process (Lanes4 { x.left, x.right, x.left, x.right });
        const Lanes4 high = highPhaseMatch.allpass (split);
        const Lanes4 midAndLow = lowCrossover.process (__builtin_shufflevector (split, split, 2, 3, 2, 3));
        const Lanes4 sum = highGain * high + midGain * midAndLow
                          + lowGain * __builtin_shufflevector (midAndLow, midAndLow, 2, 3, 2, 3);
        return { sum[0], sum[1] };
    }

    void clear();

private:
    // y = (gain * (x + previousWeight * x-) - feedback * y-) * scale: previousWeight 1 and gain 1 low-pass,
    // previousWeight -1 and gain G high-pass.
    struct FirstOrderLanes
    {
        tank::Lanes4 gain {}, previousWeight {}, feedback {}, scale {};
        tank::Lanes4 inputPrevious {}, output {};

        [[gnu::always_inline]] tank::Lanes4 process (tank::Lanes4 x)
        {
            output = (gain * (x + previousWeight * inputPrevious) - feedback * output) * scale;
            inputPrevious = x;
            return output;
        }
    };

    // v = u - (a1 v- + a2 v--); y = (v + middle * v- + v--) * outputGain: middle 2 low-pass, -2 high-pass.
    struct SecondOrderLanes
    {
        tank::Lanes4 a1 {}, a2 {}, middle {}, outputGain {};
        tank::Lanes4 v1 {}, v2 {};

        [[gnu::always_inline]] tank::Lanes4 advance (tank::Lanes4 u) const { return u - (a1 * v1 + a2 * v2); }

        [[gnu::always_inline]] tank::Lanes4 process (tank::Lanes4 u)
        {
            const tank::Lanes4 v = advance (u);
            const tank::Lanes4 y = (v + middle * v1 + v2) * outputGain;
            v2 = v1;
            v1 = v;
            return y;
        }

        [[gnu::always_inline]] tank::Lanes4 allpass (tank::Lanes4 u)
        {
            const tank::Lanes4 v = advance (u);
            const tank::Lanes4 y = a2 * v + a1 * v1 + v2;
            v2 = v1;
            v1 = v;
            return y;
        }
    };

    struct CrossoverLanes
    {
        void setCoefficients (const CrossoverDesign& design);

        [[gnu::always_inline]] tank::Lanes4 process (tank::Lanes4 x)
        {
            return inner.process (outer.process (first.process (x)));
        }

        FirstOrderLanes first;
        SecondOrderLanes outer, inner;
    };

    CrossoverLanes highCrossover, lowCrossover;
    SecondOrderLanes highPhaseMatch;
    float lowGain = 1.0f, midGain = 1.0f, highGain = 1.0f;
};
