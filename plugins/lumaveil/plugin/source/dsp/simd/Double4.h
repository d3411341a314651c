#pragma once

#include "Double2.h"

#include <cstring>

// Four double lanes: two stereo frames side by side (left, right, left, right), for the loops that
// carry no state from sample to sample. Two forms, with the operations of Double2 lane by lane:
// - Double4Halves, two Double2: everywhere, and what GCC's SSE2 builds need (they would split the
//   vector type's comparisons into scalar ones);
// - Double4, with GCC and Clang a vector type that AVX2 holds in one register; elsewhere the halves.
// CpuDispatch.h names the one each build of a dispatched loop takes.

namespace simd
{
struct DoubleMask4Halves
{
    Mask2 low, high;
};

struct Double4Halves
{
    Double2 low, high;

    static Double4Halves broadcast (double x) { return { Double2::broadcast (x), Double2::broadcast (x) }; }
    // The same frame twice.
    static Double4Halves frames (Double2 frame) { return { frame, frame }; }
    static Double4Halves pair (Double2 low, Double2 high) { return { low, high }; }
    static Double4Halves frames (const double* left, const double* right, int i) { return { Double2::load (left, right, i), Double2::load (left, right, i + 1) }; }
    static Double4Halves load (const Double2* twoFrames) { return { twoFrames[0], twoFrames[1] }; }
    static Double4Halves load (const double* four) { return { Double2::make (four[0], four[1]), Double2::make (four[2], four[3]) }; }

    void store (Double2* twoFrames) const
    {
        twoFrames[0] = low;
        twoFrames[1] = high;
    }

    Double2 lowHalf() const { return low; }
    Double2 highHalf() const { return high; }

    void store (double* four) const
    {
        low.store (four, four + 1, 0);
        high.store (four + 2, four + 3, 0);
    }

    friend Double4Halves operator+ (Double4Halves a, Double4Halves b) { return { a.low + b.low, a.high + b.high }; }
    friend Double4Halves operator- (Double4Halves a, Double4Halves b) { return { a.low - b.low, a.high - b.high }; }
    friend Double4Halves operator* (Double4Halves a, Double4Halves b) { return { a.low * b.low, a.high * b.high }; }
    friend Double4Halves operator/ (Double4Halves a, Double4Halves b) { return { a.low / b.low, a.high / b.high }; }
    friend DoubleMask4Halves operator< (Double4Halves a, Double4Halves b) { return { a.low < b.low, a.high < b.high }; }
    friend DoubleMask4Halves operator> (Double4Halves a, Double4Halves b) { return { a.low > b.low, a.high > b.high }; }
    friend DoubleMask4Halves operator<= (Double4Halves a, Double4Halves b) { return { a.low <= b.low, a.high <= b.high }; }
    friend DoubleMask4Halves operator>= (Double4Halves a, Double4Halves b) { return { a.low >= b.low, a.high >= b.high }; }
};

inline Double4Halves select (DoubleMask4Halves m, Double4Halves ifSet, Double4Halves ifClear)
{
    return { select (m.low, ifSet.low, ifClear.low), select (m.high, ifSet.high, ifClear.high) };
}

inline bool anySet (DoubleMask4Halves m) { return anySet (m.low | m.high); }
inline Double4Halves abs (Double4Halves x) { return { abs (x.low), abs (x.high) }; }
inline Double4Halves truncate (Double4Halves x) { return { truncate (x.low), truncate (x.high) }; }
inline Double4Halves min (Double4Halves a, Double4Halves b) { return { min (a.low, b.low), min (a.high, b.high) }; }
inline Double4Halves max (Double4Halves a, Double4Halves b) { return { max (a.low, b.low), max (a.high, b.high) }; }
inline Double4Halves powerOfTwo (Double4Halves n) { return { powerOfTwo (n.low), powerOfTwo (n.high) }; }

inline Double4Halves splitExponent (Double4Halves x, Double4Halves& exponent)
{
    return { splitExponent (x.low, exponent.low), splitExponent (x.high, exponent.high) };
}

#if defined(__GNUC__) || defined(__clang__)

// 16-byte alignment: loads from Double2 arrays, and the same argument passing for every build.
using DoubleVector4 = double __attribute__ ((vector_size (32), aligned (16)));
using BitsVector4 = unsigned long long __attribute__ ((vector_size (32), aligned (16)));
using CompareVector4 = long long __attribute__ ((vector_size (32), aligned (16)));

struct DoubleMask4
{
    CompareVector4 bits;
};

struct Double4
{
    DoubleVector4 lanes;

    // As bits: a vector initialiser would be rebuilt inside the loops.
    static Double4 broadcast (double x) { return { (DoubleVector4) (BitsVector4 {} | __builtin_bit_cast (unsigned long long, x)) }; }
    static Double4 frames (Double2 frame) { return { DoubleVector4 { frame.left(), frame.right(), frame.left(), frame.right() } }; }
    static Double4 pair (Double2 low, Double2 high) { return { DoubleVector4 { low.left(), low.right(), high.left(), high.right() } }; }
    static Double4 frames (const double* left, const double* right, int i) { return { DoubleVector4 { left[i], right[i], left[i + 1], right[i + 1] } }; }
    static Double4 load (const Double2* twoFrames) { return fromBytes (twoFrames); }
    static Double4 load (const double* four) { return fromBytes (four); }
    void store (Double2* twoFrames) const { std::memcpy (twoFrames, &lanes, sizeof lanes); }
    Double2 lowHalf() const { return Double2::make (lanes[0], lanes[1]); }
    Double2 highHalf() const { return Double2::make (lanes[2], lanes[3]); }
    void store (double* four) const { std::memcpy (four, &lanes, sizeof lanes); }

    friend Double4 operator+ (Double4 a, Double4 b) { return { a.lanes + b.lanes }; }
    friend Double4 operator- (Double4 a, Double4 b) { return { a.lanes - b.lanes }; }
    friend Double4 operator* (Double4 a, Double4 b) { return { a.lanes * b.lanes }; }
    friend Double4 operator/ (Double4 a, Double4 b) { return { a.lanes / b.lanes }; }
    friend DoubleMask4 operator< (Double4 a, Double4 b) { return { a.lanes < b.lanes }; }
    friend DoubleMask4 operator> (Double4 a, Double4 b) { return { a.lanes > b.lanes }; }
    friend DoubleMask4 operator<= (Double4 a, Double4 b) { return { a.lanes <= b.lanes }; }
    friend DoubleMask4 operator>= (Double4 a, Double4 b) { return { a.lanes >= b.lanes }; }

private:
    static Double4 fromBytes (const void* source)
    {
        Double4 x;
        std::memcpy (&x.lanes, source, sizeof x.lanes);
        return x;
    }
};

inline Double4 select (DoubleMask4 m, Double4 ifSet, Double4 ifClear) { return { m.bits ? ifSet.lanes : ifClear.lanes }; }

inline bool anySet (DoubleMask4 m) { return (m.bits[0] | m.bits[1] | m.bits[2] | m.bits[3]) != 0; }

inline Double4 abs (Double4 x) { return { (DoubleVector4) ((BitsVector4) x.lanes & 0x7fffffffffffffffull) }; }

// Towards zero; for |x| < 2^31, through 32-bit integers as Double2's.
inline Double4 truncate (Double4 x)
{
    using Ints = int __attribute__ ((vector_size (16)));
    return { __builtin_convertvector (__builtin_convertvector (x.lanes, Ints), DoubleVector4) };
}
// As the SSE instructions: the second operand when either is NaN.
inline Double4 min (Double4 a, Double4 b) { return { a.lanes < b.lanes ? a.lanes : b.lanes }; }
inline Double4 max (Double4 a, Double4 b) { return { a.lanes > b.lanes ? a.lanes : b.lanes }; }

inline Double4 powerOfTwo (Double4 n)
{
    const Double4 biased = n + Double4::broadcast (4503599627370496.0 + 1023.0);
    return { (DoubleVector4) ((BitsVector4) biased.lanes << 52) };
}

inline Double4 splitExponent (Double4 x, Double4& exponent)
{
    const BitsVector4 bits = (BitsVector4) x.lanes;
    const Double4 biased { (DoubleVector4) ((bits >> 52) | 0x4330000000000000ull) }; // 2^52 + biased exponent
    exponent = biased - Double4::broadcast (4503599627370496.0 + 1023.0);
    return { (DoubleVector4) ((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull) };
}

#else

using DoubleMask4 = DoubleMask4Halves;
using Double4 = Double4Halves;

#endif
} // namespace simd
