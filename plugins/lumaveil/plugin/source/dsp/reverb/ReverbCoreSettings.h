#pragma once

// Per-block settings the engine hands the reverb tank (single precision, block-start values).
struct ReverbCoreSettings
{
    float reverbTime = 3.2f;
    float size = 1.0f;
    float damping = 0.5f;
    float diffusion = 1.0f;
    float innerRotation = 0.0f;
    float modDepth = 0.0f;
    float modExcursion = 80.0f;
    float modRate = 0.1f;
    float tapRatio = 0.5f;
    float lowGain = 1.0f;
    float midGain = 0.9f;
    float highGain = 0.535f;
    float lowCrossover = 502.0f;
    float highCrossover = 4000.0f;
};
