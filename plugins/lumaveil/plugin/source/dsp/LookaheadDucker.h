#pragma once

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
    double wantedReduction (double envelope) const;

    double keyAttack = 0.0, keyRelease = 0.0;
    double keyEnvelope = 0.0;
    double fastAttack = 0.0, fastRelease = 0.0;
    double slowAttack = 0.0, slowRelease = 0.0;
    double fastFollower = 0.0, slowFollower = 0.0;
    double depth = 0.0;
    double fullDepthEnvelope = 0.0; // key envelope from which the wanted reduction is the whole depth
    int lookahead = 0;
    int ringSize = 0;
    int writeIndex = 0;
    std::vector<double> ringLeft, ringRight;
};
