#include "LevelMatcher.h"

#include "dsp/simd/CpuDispatch.h"
#include "dsp/filters/OnePoleCoefficients.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double silence = 1e-5;
constexpr double maximumCorrection = 8.0;
constexpr int chunkSize = 64;
} // namespace

void LevelMatcher::prepare (double sampleRate)
{
    attack = timeCoefficient (0.002, sampleRate);
    release = timeCoefficient (0.2, sampleRate);
    gain.reset ((int) std::floor (0.1 * sampleRate));
    reset();
}

void LevelMatcher::reset()
{
    resetEnvelopes();
    gain.setCurrentAndTargetValue (1.0f);
}

void LevelMatcher::resetEnvelopes()
{
    inputEnvelope = outputEnvelope = 0.0;
}

void LevelMatcher::follow (double& envelope, const double* left, const double* right, int numSamples) const
{
    simd::dispatch ([&]<typename>
    {
        // A step is e' = c e + (1 - c) m with c the attack coefficient when m > e, else the release one. The
        // attack step minus the release step is (release - attack) (m - e), release > attack (200 ms against
        // 2 ms), so the step taken is always the larger one: e' = max over c of (c e + (1 - c) m). Two steps
        // are then the largest of the four ways through them, c2 c1 e + c2 (1 - c1) m1 + (1 - c2) m2, so the
        // recursion waits on one multiply-add and two maxima per pair of samples, with no branch to
        // mispredict at every turn of the level.
        const double c[2] = { attack, release };
        double twice[4], first[4], second[4];
        for (size_t path = 0; path < 4; ++path)
        {
            const double c1 = c[path / 2], c2 = c[path % 2];
            twice[path] = c2 * c1;
            first[path] = c2 * (1.0 - c1);
            second[path] = 1.0 - c2;
        }
        auto level = [&] (int i) { return std::max (std::abs (left[i]), std::abs (right[i])); };

        double e = envelope;
        int i = 0;
        for (; i + 1 < numSamples; i += 2)
        {
            const double m1 = level (i), m2 = level (i + 1);
            double paths[4];
            for (size_t path = 0; path < 4; ++path)
                paths[path] = twice[path] * e + (first[path] * m1 + second[path] * m2);
            e = std::max (std::max (paths[0], paths[1]), std::max (paths[2], paths[3]));
        }
        if (i < numSamples)
            e = std::max (attack * e + (1.0 - attack) * level (i), release * e + (1.0 - release) * level (i));
        envelope = e;
    });
}

void LevelMatcher::measureInput (const double* left, const double* right, int numSamples)
{
    follow (inputEnvelope, left, right, numSamples);
}

void LevelMatcher::matchOutput (double* left, double* right, int numSamples)
{
    simd::dispatch ([&]<typename>
    {
        follow (outputEnvelope, left, right, numSamples);

        const bool measurable = inputEnvelope > silence && outputEnvelope > silence;
        gain.setTargetValue (measurable ? (float) std::clamp (inputEnvelope / outputEnvelope, 1.0 / maximumCorrection,
                                                              maximumCorrection)
                                        : 1.0f);

        // The ramp's values first (its float sums are sequential), stepped on a local copy whose state can
        // stay in registers, then the products.
        auto ramp = gain;
        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const int length = std::min (chunkSize, numSamples - start);
            float gains[chunkSize];
            for (int i = 0; i < length; ++i)
                gains[i] = ramp.getNextValue();
            for (int i = 0; i < length; ++i)
            {
                left[start + i] *= gains[i];
                right[start + i] *= gains[i];
            }
        }
        gain = ramp;
    });
}
