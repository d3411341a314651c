/*
 * Gathers a block's settings in plain fields without clamping or converting them, so limits are
 * applied where each value is used.
 */
#pragma once

// Plain values the processor writes before every engine call; the engine only reads them.
struct EngineParameters
{
    float mix = 0.08f;
    float dimension = 1.0f;
    float expanse = 3.2f;
    float timbre = 0.5f;
    float ascend = 0.0f;
    float descend = 0.0f;
    float drive = 0.0f;
    float somnar = 0.0f;
    float shimmer = 0.0f;
    float inputGain = 0.909f;
    float outputGain = 0.909f;
    float diffusion = 1.0f;
    float damping = 0.5f;
    float modDepth = 1.0f;
    float modRate = 0.1f;
    float hpfFreq = 20.0f;
    float lpfFreq = 20000.0f;
    float duckingAmount = 0.0f;
    float tiltEq = 0.0f;
    float hiss = 1.0f;
    float saturation = 1.0f;
    float wowRate = 0.1f;
    float wowRnd = 1.0f;
    float derez = 0.0f;
    bool filterPath = false;
    bool somnarPath = false;
    bool shimmerInLoop = false;
    int characterPosition = 2;
    int characterOrder = 0;

    // Memberwise and exact: ParameterSmoothers::beginBlock compares the whole struct with the last
    // block's to skip its work, so a newly added field takes part in that test without further
    // code.
    friend bool operator== (const EngineParameters&, const EngineParameters&) = default;
};
