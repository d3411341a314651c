#pragma once

#include <array>
#include <vector>

// The chorus that takes over from the reverb tank at very short expanse settings: four swept voices per channel.
class ModulationUnit
{
public:
    void prepare (double sampleRate);
    void reset();
    void process (double* left, double* right, int numSamples, float rateHz, float depth);

    // Keeps the rings and voices running without computing an output, for blocks that do not hear the chorus.
    void record (const double* left, const double* right, int numSamples, float rateHz);

private:
    static constexpr int numVoices = 4;

    double readInterpolated (const std::vector<double>& ring, double delaySamples) const;
    // Called for every sample: always inlined.
    [[gnu::always_inline]] inline void advancePhases (const std::array<double, numVoices>& increments);
    std::array<double, numVoices> phaseIncrements (float rateHz) const;

    double sampleRate = 44100.0;
    int ringSize = 0;
    int mask = 0;
    int writeIndex = 0;
    std::array<double, numVoices> voicePhase {};
    std::vector<double> ringLeft, ringRight;
};
