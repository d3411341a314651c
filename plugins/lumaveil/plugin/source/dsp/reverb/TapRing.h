#pragma once

#include "TankLanes.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tank
{
// Samples kept past a ring's end that repeat its first ones, so that a window of a span, or the five overlapping
// windows of a tap read, may start at any index. A whole cache line, so that rings laid out one after another
// start in different cache sets.
inline constexpr int ringGuard = 16;
static_assert (ringGuard >= widestSpan + 4);

// Whether a span written at this masked ring index reaches the ring's mirrored start or its guard.
inline bool touchesGuard (int size, int index) { return index < ringGuard || index > size - widestSpan; }

// After a span's write at a masked index that touches the guard: makes the guard mirror the ring's start again.
inline void restoreGuard (float* samples, int size, int index)
{
    if (index < ringGuard)
        std::memcpy (samples + size, samples, ringGuard * sizeof (float));
    else
        std::memcpy (samples, samples + size, ringGuard * sizeof (float));
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // always inlined: the vector calling convention never applies

// Fourth-order Lagrange weights of a tap read over a span (one delay per lane). The taps that follow one delay
// share them.
template <typename V>
struct TapWeights
{
    [[gnu::always_inline]] explicit TapWeights (const V& delay)
    {
        const V base = delay + 3.500005f;
        firstNode = truncateToInt (base);
        uniform = allEqual (firstNode);

        const V fd = 5.0f - floorLanes (base) + delay;
        const V d1 = fd - 1.0f, d2 = fd - 2.0f, d3 = fd - 3.0f, d4 = fd - 4.0f;
        weights[0] = d1 * d2 * d3 * d4 * (1.0f / 24.0f);
        weights[1] = -fd * d2 * d3 * d4 * (1.0f / 6.0f);
        weights[2] = fd * d1 * d3 * d4 * 0.25f;
        weights[3] = -fd * d1 * d2 * d4 * (1.0f / 6.0f);
        weights[4] = fd * d1 * d2 * d3 * (1.0f / 24.0f);
    }

    IntsOf<V> firstNode;
    bool uniform;
    V weights[5];
};

// A ring read at a modulated delay through five Lagrange nodes (delay + 5 samples). Nodes are clamped to
// 0..NodeLimit; a span whose lanes all start at one unclamped node reads each node as one window.
template <int Size, int NodeLimit>
struct TapRing
{
    static_assert ((Size & (Size - 1)) == 0 && NodeLimit < Size);
    static constexpr int mask = Size - 1;

    template <typename V>
    [[gnu::always_inline]] void write (int writeIndex, const V& values)
    {
        const int index = writeIndex & mask;
        store (samples + index, values);

        if (touchesGuard (Size, index))
            restoreGuard (samples, Size, index);
    }

    // After this span's write: lane n reads around sample n of the span written at writeIndex.
    template <typename V>
    [[gnu::always_inline]] V read (int writeIndex, const TapWeights<V>& taps) const
    {
        const int node = taps.firstNode[0];

        if (taps.uniform && node >= 0 && node <= NodeLimit - 4)
        {
            // Node j of lane n is sample n of the window that starts j samples before the newest node's.
            const float* newest = samples + ((writeIndex - node - 4) & mask) + 4;
            V sum = taps.weights[0] * load<V> (newest);

            for (int j = 1; j < 5; ++j)
                sum += taps.weights[j] * load<V> (newest - j);

            return sum;
        }

        V sum {};

        for (int n = 0; n < widthOf<V>; ++n)
            for (int j = 0; j < 5; ++j)
                sum[n] += taps.weights[j][n]
                          * samples[(writeIndex + n - std::clamp (taps.firstNode[n] + j, 0, NodeLimit)) & mask];

        return sum;
    }

    void clear() { std::fill (std::begin (samples), std::end (samples), 0.0f); }

    alignas (64) float samples[(size_t) (Size + ringGuard)];
};

#pragma GCC diagnostic pop
} // namespace tank
