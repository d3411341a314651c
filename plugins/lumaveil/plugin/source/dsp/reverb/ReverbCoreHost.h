#pragma once

#include "ReverbCoreSettings.h"

#include <memory>
#include <vector>

struct _ReverbCore;

// Owns the reverb tank and stages the engine's double-precision wet signal through it in single precision.
class ReverbCoreHost
{
public:
    ReverbCoreHost();
    ~ReverbCoreHost();

    // Builds a fresh, silent tank for this rate. The only place the reverb allocates.
    void prepare (double sampleRate, int maximumBlockSize);
    void clear();
    bool hasCore() const { return core != nullptr; }
    void applySettings (const ReverbCoreSettings& settings);

    // Replaces both channels with the tank's 100 % wet output.
    void process (double* left, double* right, int numSamples);

private:
    void processChunk (double* left, double* right, int numSamples);

    std::unique_ptr<_ReverbCore> core;
    double sampleRate = 0.0;
    int maximumBlockSize = 0;
    std::vector<float> inputLeft, inputRight, outputLeft, outputRight;
};
