#pragma once

#include "dsp/simd/Double2.h"

#include <array>
#include <cstdint>

// Both channels of worn tape, as the two lanes of one loop: bandwidth loss, a saturation whose bias
// wanders at random, and ageing (gain riding below 800 Hz, compression and a wear low-pass that
// closes with loud material). The channels share their settings; each has its own seed and spreads.
class TapeDamage
{
public:
    // Seeds the walks and draws each channel's fixed spreads; the sequences then run on across resets.
    void setSeeds (std::uint32_t left, std::uint32_t right);
    void setSampleRate (double sampleRate);
    void reset();

    void setSettings (double saturationAmount, double wanderAmount, double bandwidthAmount, double ageingAmount);
    void process (double* left, double* right, int numSamples);

private:
    using Double2 = simd::Double2;
    static constexpr int chunkSize = 64;

    // What the settings and the spreads fix for a sub-block.
    struct Coefficients
    {
        Double2 bandwidth, driveMix, drive, inverseDrive, wanderBias;
        double wanderScale, dryWeight, driveMixWeight, mix, knee;
        double ageingSquared, riderKnee, compressionKnee, compressionExponent, compressionOnset, wearCornerScale;
    };

    void updateCoefficients();
    void bandLimitAndDrive (const double* left, const double* right, int numSamples, bool saturationOn);
    void saturate (int numSamples);
    void rideGain (int numSamples);
    void shapeAgeing (int numSamples);
    void wearAndStore (double* left, double* right, int numSamples);

    double sampleRate = 44100.0;
    double saturation = 0.0, wander = 0.0, bandwidth = 0.0, ageing = 0.0;
    Double2 driveSpread {}, bias {}, bandwidthFactor = Double2::broadcast (1.0), lowPassFrequency = Double2::broadcast (8000.0);
    Coefficients k {};
    double riderFall = 0.0, riderRise = 0.0, splitCoefficient = 0.0;

    Double2 bandwidthState {};
    Double2 wanderPosition {}, wanderVelocity {};
    Double2 previousDriveMix {};
    Double2 inputLevel {};
    Double2 driveMixState {};
    Double2 rider = Double2::broadcast (1.0), ageingLevel {}, wear {}, wearState {}, splitState {};
    std::array<std::uint32_t, 2> states {};

    // One chunk between the passes: the signal, transformed in place by each pass, and what a pass
    // leaves for the next ones (drive signal C after the previous chunk's last one, wander offset and
    // input level; gain rider, ageing level, wear and the wear low-pass's pole). The stateless passes
    // go two frames at a time, through an even number of frames.
    // A spare frame reads what an earlier chunk left, hence the zeros to start from.
    Double2 signal[chunkSize] {}, driven[chunkSize + 1] {}, offsets[chunkSize] {}, inputLevels[chunkSize] {};
    Double2 riders[chunkSize] {}, ageingLevels[chunkSize] {}, wears[chunkSize] {}, wearPoles[chunkSize] {};
};
