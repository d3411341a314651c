#pragma once

// Counts heap allocations and mutex locks made by the calling thread while armed.
namespace realtime_probe
{
void arm();
void disarm();
long allocations();
long locks();
} // namespace realtime_probe
