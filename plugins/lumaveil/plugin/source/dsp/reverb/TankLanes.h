#pragma once

// Float lanes for the reverb tank's kernels, in the compiler's generic vector types so that one source serves
// every width: four lanes run on any x86-64 CPU (SSE2), eight where the tank dispatches to AVX2. Lane n is sample
// n of a span, or one of as many lines. Every helper is always inlined into the kernel that uses it, so it takes
// that kernel's instruction set and no vector ever crosses a call.
namespace tank
{
// Floats and Ints are a kernel's lanes; the unaligned kinds are the same lanes at any element's address, for the
// rings and the per-line state arrays.
template <int Width>
struct LaneTypes;

template <>
struct LaneTypes<4>
{
    typedef float Floats __attribute__ ((vector_size (16)));
    typedef float Unaligned __attribute__ ((vector_size (16), aligned (4), may_alias));
    typedef int Ints __attribute__ ((vector_size (16)));
    typedef int UnalignedInts __attribute__ ((vector_size (16), aligned (4), may_alias));
};

template <>
struct LaneTypes<8>
{
    typedef float Floats __attribute__ ((vector_size (32)));
    typedef float Unaligned __attribute__ ((vector_size (32), aligned (4), may_alias));
    typedef int Ints __attribute__ ((vector_size (32)));
    typedef int UnalignedInts __attribute__ ((vector_size (32), aligned (4), may_alias));
};

using Lanes4 = LaneTypes<4>::Floats;
using Lanes8 = LaneTypes<8>::Floats;

inline constexpr int widestSpan = 8;

template <typename V>
inline constexpr int widthOf = (int) (sizeof (V) / sizeof (float));

template <typename V>
using IntsOf = typename LaneTypes<widthOf<V>>::Ints;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // always inlined: the vector calling convention never applies

template <typename V>
[[gnu::always_inline]] inline V broadcast (float x)
{
    return x - V {}; // exact for every x, -0 included, and folded into a plain broadcast
}

template <typename V>
[[gnu::always_inline]] inline V load (const float* source)
{
    return *reinterpret_cast<const typename LaneTypes<widthOf<V>>::Unaligned*> (source);
}

template <typename V>
[[gnu::always_inline]] inline IntsOf<V> loadInts (const int* source)
{
    return *reinterpret_cast<const typename LaneTypes<widthOf<V>>::UnalignedInts*> (source);
}

template <typename V>
[[gnu::always_inline]] inline void store (float* destination, const V& v)
{
    *reinterpret_cast<typename LaneTypes<widthOf<V>>::Unaligned*> (destination) = v;
}

template <typename V>
[[gnu::always_inline]] inline V toFloat (const IntsOf<V>& v)
{
    return __builtin_convertvector (v, V);
}

template <typename V>
[[gnu::always_inline]] inline IntsOf<V> truncateToInt (const V& v)
{
    return __builtin_convertvector (v, IntsOf<V>);
}

// Floor of values below 2^24 in magnitude, exactly as truncation minus one where truncation rounded up.
template <typename V>
[[gnu::always_inline]] inline V floorLanes (const V& v)
{
    const V truncated = toFloat<V> (truncateToInt (v));
    return truncated + toFloat<V> (v < truncated);
}

template <typename V>
[[gnu::always_inline]] inline V clampLanes (const V& v, float lowest, float highest)
{
    const V raised = v < lowest ? broadcast<V> (lowest) : v;
    return raised > highest ? broadcast<V> (highest) : raised;
}

// Whether any lane has a bit set: the lanes folded together by halving swaps.
template <typename Ints>
[[gnu::always_inline]] inline bool anyLaneSet (const Ints& lanes)
{
    Ints v = lanes;

    if constexpr (sizeof v == 32)
    {
        v |= __builtin_shufflevector (v, v, 4, 5, 6, 7, 0, 1, 2, 3);
        v |= __builtin_shufflevector (v, v, 2, 3, 0, 1, 6, 7, 4, 5);
        v |= __builtin_shufflevector (v, v, 1, 0, 3, 2, 5, 4, 7, 6);
    }
    else
    {
        v |= __builtin_shufflevector (v, v, 2, 3, 0, 1);
        v |= __builtin_shufflevector (v, v, 1, 0, 3, 2);
    }

    return v[0] != 0;
}

template <typename Ints>
[[gnu::always_inline]] inline bool allEqual (const Ints& v)
{
    return ! anyLaneSet (v ^ (v[0] - Ints {}));
}

// (first, v0, v1, ...): a span's values one sample later.
template <typename V>
[[gnu::always_inline]] inline V shiftIn (const V& v, float first)
{
    if constexpr (widthOf<V> == 4)
        return __builtin_shufflevector (broadcast<V> (first), v, 0, 4, 5, 6);
    else
        return __builtin_shufflevector (broadcast<V> (first), v, 0, 8, 9, 10, 11, 12, 13, 14);
}

// Two four-lane halves as one eight-lane vector.
[[gnu::always_inline]] inline Lanes8 join (Lanes4 low, Lanes4 high)
{
    return __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

// Rows become columns: in place, Width rows of Width lanes.
[[gnu::always_inline]] inline void transpose (Lanes4 (&rows)[4])
{
    auto& [a, b, c, d] = rows;
    const Lanes4 t0 = __builtin_shufflevector (a, b, 0, 4, 1, 5), t1 = __builtin_shufflevector (a, b, 2, 6, 3, 7);
    const Lanes4 t2 = __builtin_shufflevector (c, d, 0, 4, 1, 5), t3 = __builtin_shufflevector (c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector (t0, t2, 0, 1, 4, 5);
    b = __builtin_shufflevector (t0, t2, 2, 3, 6, 7);
    c = __builtin_shufflevector (t1, t3, 0, 1, 4, 5);
    d = __builtin_shufflevector (t1, t3, 2, 3, 6, 7);
}

[[gnu::always_inline]] inline void transpose (Lanes8 (&rows)[8])
{
    // Within each half first (as four-lane transposes of the halves), then the halves swap across rows.
    Lanes8 t[8], u[8];

    for (int i = 0; i < 8; i += 2)
    {
        t[i] = __builtin_shufflevector (rows[i], rows[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[i + 1] = __builtin_shufflevector (rows[i], rows[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }

    for (int i = 0; i < 8; i += 4)
        for (int j = 0; j < 2; ++j)
        {
            u[i + 2 * j] = __builtin_shufflevector (t[i + j], t[i + j + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            u[i + 2 * j + 1] = __builtin_shufflevector (t[i + j], t[i + j + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        }

    for (int i = 0; i < 4; ++i)
    {
        rows[i] = __builtin_shufflevector (u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        rows[i + 4] = __builtin_shufflevector (u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

#pragma GCC diagnostic pop
} // namespace tank
