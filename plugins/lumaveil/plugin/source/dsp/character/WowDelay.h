#pragma once

#include "dsp/simd/Double2.h"

#include <array>
#include <cstdint>
#include <vector>

// Tape wow: a short delay per channel swept by a slow three-sine LFO plus a per-channel random walk.
// Below the depth threshold it only records, so the rings hold recent input when the wow comes in.
class WowDelay
{
public:
    void prepare (double sampleRate);
    void reset();
    void setSettings (double depth, double rateHz, double randomness);
    void process (double* left, double* right, int numSamples);

    int getRingSize() const { return ringSize; }

private:
    using Double2 = simd::Double2;
    static constexpr int chunkSize = 64;

    struct Channel
    {
        // Longer than the ring by a chunk, since each chunk is written whole before it is read and the
        // oldest samples a read may reach must survive the chunk's writes; then copies of the first
        // two slots, so that a read's three neighbours never wrap.
        std::vector<double> ring;
        double walkPosition = 0.0, walkVelocity = 0.0;
        std::uint32_t generator = 0;
    };

    // The LFO's rotations: cosine and sine of each component's phase increment and of four of them.
    struct LfoStep
    {
        std::array<double, 3> increment {}, cosine {}, sine {}, cosine4 {}, sine4 {};
    };

    void updateLfoStep();
    void record (const double* left, const double* right, int numSamples);
    void computeLfo (double* lfo, int numSamples);
    void advanceModulation (Double2* delays, const double* lfo, int numSamples);
    void readBack (double* left, double* right, const Double2* delays, int numSamples) const;
    Double2 readInterpolated (int newestPosition, Double2 delay) const;

    double sampleRate = 44100.0;
    int ringSize = 0, storageSize = 0;
    std::array<Channel, 2> channels;
    int writePosition = 0; // the same for both rings
    double depth = 0.0, rate = 0.1, randomness = 0.0;
    LfoStep lfoStep;
    std::array<double, 3> phases {};
};
