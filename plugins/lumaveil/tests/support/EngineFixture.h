#pragma once

#include "AudioChecks.h"
#include "dsp/engine/LumaveilEngine.h"

// Engine-level helpers shared by the engine tests.
namespace testing_support
{
// Every section on: both pitch layers, shimmer in the loop, somnar, drive, derez, ducking.
inline void setEverythingOn (EngineParameters& p)
{
    p.mix = 0.5f;
    p.ascend = 0.8f;
    p.descend = 0.6f;
    p.shimmer = 0.9f;
    p.shimmerInLoop = true;
    p.drive = 0.7f;
    p.somnar = 0.9f;
    p.hiss = 1.0f;
    p.derez = 0.5f;
    p.duckingAmount = 0.5f;
    p.expanse = 8.0f;
    p.dimension = 3.0f;
    p.damping = 0.5f;
    p.modDepth = 0.8f;
    p.modRate = 1.0f;
    p.hpfFreq = 80.0f;
    p.lpfFreq = 12000.0f;
    p.tiltEq = 3.0f;
    p.characterPosition = 1;
}
} // namespace testing_support
