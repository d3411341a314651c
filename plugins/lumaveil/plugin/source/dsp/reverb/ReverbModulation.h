#pragma once

#include "TankLanes.h"

#include <cstddef>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // always inlined: the vector calling convention never applies

// The six modulated tap delays of the tank over a span (one lane per sample), in samples.
template <typename V>
struct TapDelays
{
    V leftAndH1, rightAndA, c, m1;
};

// Four quadrature LFOs at related rates (one lane each), advanced by a fixed rotation per sample so that the
// per-sample work has no trigonometry, and turned into the tank's tap delays.
class ReverbModulation
{
public:
    // Rate in hertz, depth and tap depth in samples, 2 pi / core rate; they hold until set again.
    void setRates (float rateHz, float depthSamples, float tapDepthSamples, float twoPiOverRate);

    // Per block, before its first sample: brings the phasors back onto the unit circle.
    void renormalise();

    // Advances all LFOs by count samples (1 up to the span's width); a restart of 1 (first sample after a clear)
    // starts them at phase 0. Lanes from count on repeat the last sample's delays.
    template <typename V>
    [[gnu::always_inline]] TapDelays<V> advance (int count, float restart)
    {
        using tank::Lanes4;
        constexpr int width = tank::widthOf<V>;
        Lanes4 sineRows[(size_t) width], cosineRows[(size_t) width]; // row n: the four LFOs at sample n
        Lanes4 restartLanes = tank::broadcast<Lanes4> (restart);

        for (int n = 0; n < width; ++n)
        {
            if (n < count)
            {
                const Lanes4 newSine = sinStep * cosine + cosStep * sine;
                cosine = cosStep * cosine - sinStep * sine + restartLanes;
                sine = newSine;
                restartLanes = Lanes4 {};
            }

            sineRows[n] = sine;
            cosineRows[n] = cosine;
        }

        const auto [s1, s2, s3, s4] = perLfo<V> (sineRows);
        const auto [c1, c2, c3, c4] = perLfo<V> (cosineRows);
        const V cosineBlend = 0.4f * c1 + 0.3f * c2 + 0.2f * c3 + 0.1f * c4;
        const V sineBlend = 0.4f * s1 + 0.3f * s2 + 0.2f * s3 + 0.1f * s4;

        return { (1.0f + s1) * tapDepth, (1.0f + c1) * tapDepth, (1.0f - cosineBlend) * depth,
                 (1.0f - sineBlend) * depth };
    }

    void clear();

private:
    template <typename V>
    struct FourLfos
    {
        V first, second, third, fourth;
    };

    // One vector per LFO over the span, from one row per sample.
    template <typename V>
    [[gnu::always_inline]] static FourLfos<V> perLfo (tank::Lanes4 (&rows)[tank::widthOf<V>])
    {
        using tank::Lanes4;

        if constexpr (tank::widthOf<V> == 4)
        {
            tank::transpose (rows);
            return { rows[0], rows[1], rows[2], rows[3] };
        }
        else
        {
            Lanes4 low[4] = { rows[0], rows[1], rows[2], rows[3] }, high[4] = { rows[4], rows[5], rows[6], rows[7] };
            tank::transpose (low);
            tank::transpose (high);
            return { tank::join (low[0], high[0]), tank::join (low[1], high[1]), tank::join (low[2], high[2]),
                     tank::join (low[3], high[3]) };
        }
    }

    tank::Lanes4 sine {}, cosine {};
    tank::Lanes4 sinStep {}, cosStep { 1.0f, 1.0f, 1.0f, 1.0f };
    float depth = 0.0f, tapDepth = 0.0f;
};

#pragma GCC diagnostic pop
