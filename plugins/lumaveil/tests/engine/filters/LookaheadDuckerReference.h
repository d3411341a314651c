#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace reference
{
// The lookahead ducker written plainly, one sample at a time: the dry key's envelope sets a reduction on a soft
// knee, a fast and a slow follower smooth it, the larger of the two turns down the wet, which runs through the
// lookahead delay. What the real ducker's runs and lanes must equal to single precision.
class LookaheadDucker
{
public:
    void prepare (double sampleRate)
    {
        const auto coefficient = [sampleRate] (double seconds) { return std::exp (-1.0 / (seconds * sampleRate)); };
        keyAttack = coefficient (0.0005);
        keyRelease = coefficient (0.005);
        fastAttack = coefficient (0.001);
        fastRelease = coefficient (0.100);
        slowAttack = coefficient (0.210);
        slowRelease = coefficient (0.660);
        lookahead = std::max (1, (int) std::lround (0.005 * sampleRate));
        ringLeft.assign ((size_t) lookahead + 4, 0.0);
        ringRight.assign ((size_t) lookahead + 4, 0.0);
        keyEnvelope = fastFollower = slowFollower = 0.0;
        writeIndex = 0;
    }

    void setDepth (double depthDb) { depth = depthDb; }

    void process (const double* dryLeft, const double* dryRight, double* wetLeft, double* wetRight, int numSamples)
    {
        const int ringSize = (int) ringLeft.size();
        for (int i = 0; i < numSamples; ++i)
        {
            keyEnvelope = follow (keyEnvelope, std::max (std::abs (dryLeft[i]), std::abs (dryRight[i])), keyAttack, keyRelease);

            const int readIndex = (writeIndex - lookahead + ringSize) % ringSize;
            const double delayedLeft = ringLeft[(size_t) readIndex], delayedRight = ringRight[(size_t) readIndex];
            ringLeft[(size_t) writeIndex] = wetLeft[i];
            ringRight[(size_t) writeIndex] = wetRight[i];
            writeIndex = (writeIndex + 1) % ringSize;

            const double reduction = wantedReduction (keyEnvelope);
            fastFollower = follow (fastFollower, reduction, fastAttack, fastRelease);
            slowFollower = follow (slowFollower, reduction, slowAttack, slowRelease);
            const double gain = std::pow (10.0, -std::max (fastFollower, slowFollower) / 20.0);
            wetLeft[i] = gain * delayedLeft;
            wetRight[i] = gain * delayedRight;
        }
    }

private:
    static double follow (double state, double target, double attack, double release)
    {
        const double c = target > state ? attack : release;
        return (1.0 - c) * target + c * state;
    }

    // 0.95 dB of reduction per dB of key above -60 dBFS, on a quadratic knee 12 dB either side, at most the depth.
    double wantedReduction (double envelope) const
    {
        if (depth <= 1.0e-4 || envelope <= 0.0)
            return 0.0;
        const double level = 20.0 * std::log10 (envelope) + 60.0;
        const double reduction = level >= 12.0 ? 0.95 * level
                                 : level > -12.0 ? 0.95 * (level + 12.0) * (level + 12.0) / 48.0
                                                 : 0.0;
        return std::min (depth, reduction);
    }

    double keyAttack = 0.0, keyRelease = 0.0, fastAttack = 0.0, fastRelease = 0.0, slowAttack = 0.0, slowRelease = 0.0;
    double keyEnvelope = 0.0, fastFollower = 0.0, slowFollower = 0.0, depth = 0.0;
    int lookahead = 0, writeIndex = 0;
    std::vector<double> ringLeft, ringRight;
};
} // namespace reference
