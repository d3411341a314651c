#pragma once

namespace hvdsp
{
// Common root of the heap-allocated DSP objects, so an owner can release any of them through one pointer.
struct dsp
{
    virtual ~dsp() = default;
};
} // namespace hvdsp
