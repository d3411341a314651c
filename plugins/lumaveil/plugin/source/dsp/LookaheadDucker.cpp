#include "LookaheadDucker.h"

#include "OnePoleCoefficients.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kneeFactor = 0.95;    // dB of reduction per dB of key above the knee
constexpr double kneeHalfWidthDb = 12.0;
constexpr double keyLevelOffsetDb = 60.0; // key levels are measured from -60 dBFS
constexpr double minimumDepthDb = 1.0e-4;
// Reductions below this give a gain that rounds to exactly 1, so the long release tail needs no exponential.
constexpr double negligibleReductionDb = 1.0e-16;
// Below this key envelope (-72 dBFS) nothing is reduced, so the level need not be taken.
const double kneeStartEnvelope = std::pow (10.0, (-kneeHalfWidthDb - keyLevelOffsetDb) / 20.0);

double follow (double state, double target, double attack, double release)
{
    const double c = target > state ? attack : release;
    return (1.0 - c) * target + c * state;
}

// Inverse of the reduction curve: the key level (dB above -60 dBFS) at which it reaches reductionDb > 0.
double keyLevelFor (double reductionDb)
{
    if (reductionDb >= kneeFactor * kneeHalfWidthDb)
        return reductionDb / kneeFactor;
    return std::sqrt (reductionDb * 4.0 * kneeHalfWidthDb / kneeFactor) - kneeHalfWidthDb;
}
} // namespace

void LookaheadDucker::prepare (double sampleRate)
{
    keyAttack = timeCoefficient (0.0005, sampleRate);
    keyRelease = timeCoefficient (0.005, sampleRate);
    fastAttack = timeCoefficient (0.001, sampleRate);
    fastRelease = timeCoefficient (0.100, sampleRate);
    slowAttack = timeCoefficient (0.210, sampleRate);
    slowRelease = timeCoefficient (0.660, sampleRate);
    lookahead = std::max (1, (int) std::lround (0.005 * sampleRate));
    ringSize = lookahead + 4;
    ringLeft.resize ((size_t) ringSize);
    ringRight.resize ((size_t) ringSize);
    reset();
}

void LookaheadDucker::reset()
{
    keyEnvelope = fastFollower = slowFollower = 0.0;
    std::fill (ringLeft.begin(), ringLeft.end(), 0.0);
    std::fill (ringRight.begin(), ringRight.end(), 0.0);
    writeIndex = 0;
}

void LookaheadDucker::setDepth (double depthDb)
{
    depth = depthDb;
    if (depth > minimumDepthDb)
        fullDepthEnvelope = std::pow (10.0, (keyLevelFor (depth) - keyLevelOffsetDb) / 20.0);
}

double LookaheadDucker::wantedReduction (double envelope) const
{
    // The curve rises monotonically with the key, so its flat ends are told apart from the envelope alone.
    if (depth <= minimumDepthDb || envelope <= kneeStartEnvelope)
        return 0.0;
    if (envelope >= fullDepthEnvelope)
        return depth;

    const double level = 20.0 * std::log10 (envelope) + keyLevelOffsetDb;
    const double reduction = level >= kneeHalfWidthDb
                                 ? kneeFactor * level
                                 : kneeFactor * (level + kneeHalfWidthDb) * (level + kneeHalfWidthDb) / (4.0 * kneeHalfWidthDb);
    return std::min (depth, reduction);
}

void LookaheadDucker::process (const double* dryLeft, const double* dryRight, double* wetLeft, double* wetRight,
                               int numSamples)
{
    if (numSamples <= 0 || ringSize == 0)
        return;

    constexpr double nepersPerDecibel = std::numbers::ln10 / 20.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const double key = std::max (std::abs (dryLeft[i]), std::abs (dryRight[i]));
        keyEnvelope = follow (keyEnvelope, key, keyAttack, keyRelease);

        int readIndex = writeIndex - lookahead;
        if (readIndex < 0)
            readIndex += ringSize;
        const double delayedLeft = ringLeft[(size_t) readIndex];
        const double delayedRight = ringRight[(size_t) readIndex];
        ringLeft[(size_t) writeIndex] = wetLeft[i];
        ringRight[(size_t) writeIndex] = wetRight[i];
        if (++writeIndex == ringSize)
            writeIndex = 0;

        const double reduction = wantedReduction (keyEnvelope);
        fastFollower = follow (fastFollower, reduction, fastAttack, fastRelease);
        slowFollower = follow (slowFollower, reduction, slowAttack, slowRelease);

        const double applied = std::max (fastFollower, slowFollower);
        const double gain = applied > negligibleReductionDb ? std::exp (-applied * nepersPerDecibel) : 1.0;
        wetLeft[i] = gain * delayedLeft;
        wetRight[i] = gain * delayedRight;
    }
}
