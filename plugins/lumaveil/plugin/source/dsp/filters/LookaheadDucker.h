#pragma once

#include "dsp/simd/Double2.h"

#include <array>
#include <vector>

// Ducks the wet under the dry key; the wet runs through the lookahead delay, which is the plug-in's latency.
class LookaheadDucker
{
public:
    void prepare (double sampleRate);
    void reset();
    void setDepth (double depthDb);
    void process (const double* dryLeft, const double* dryRight, double* wetLeft, double* wetRight, int numSamples);
    int getLookahead() const { return lookahead; }

private:
    using Double2 = simd::Double2;

    static constexpr int runLength = 32;

    // A run of samples between the two chains (key envelope, followers): what the key's pass leaves for the
    // followers and the gains, with a spare slot for the two-sample steps over an odd length. The chains'
    // states are kept whole, so that the two-sample steps read them back from where they were stored whole.
    struct Run
    {
        int start = 0, length = 0;
        std::array<Double2, runLength + 1> envelopes; // in both lanes
        std::array<Double2, runLength + 1> followers;  // fast, slow
        std::array<double, runLength + 1> reductions, delayedLeft, delayedRight;
    };

    // A one-pole follower's coefficient c and 1 - c, for attack and release.
    struct FollowerCoefficients
    {
        Double2 attack {}, attackInput {}, release {}, releaseInput {};
    };

    void exchangeWithRing (Run& run, const double* wetLeft, const double* wetRight);
    void wantedReductions (Run& run) const;
    void applyGains (Run& run, double* wetLeft, double* wetRight);

    FollowerCoefficients keyCoefficients;      // the key envelope, in both lanes
    FollowerCoefficients followerCoefficients; // fast, slow
    double keyEnvelope = 0.0;
    Double2 followers {};                            // fast, slow: reductions in dB
    double steadyReduction = -1.0, steadyGain = 1.0; // the last reduction in dB and its gain
    double depth = 0.0;
    double fullDepthEnvelope = 0.0; // key envelope from which the wanted reduction is the whole depth
    int lookahead = 0;
    int ringSize = 0;
    int writeIndex = 0;
    std::vector<double> ringLeft, ringRight;
};
