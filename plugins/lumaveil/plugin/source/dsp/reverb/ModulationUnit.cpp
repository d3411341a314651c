#include "ModulationUnit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace
{
struct Voice
{
    double weight, rateMultiplier, initialPhase;
};

constexpr std::array<Voice, 4> voices { {
    { 0.4, 1.0, 0.0 },
    { 0.3, 0.89, 0.25 },
    { 0.2, 1.13, 0.5 },
    { 0.1, 0.73, 0.75 },
} };

constexpr double baseDelaySeconds = 0.011;
constexpr double sweepSeconds = 0.007;
constexpr double maximumWetShare = 0.55;

// One sample's step of a voice's phase, kept in 0..1.
double steppedPhase (double phase, double increment)
{
    phase += increment;
    return phase >= 1.0 ? phase - 1.0 : phase;
}
} // namespace

void ModulationUnit::prepare (double rate)
{
    sampleRate = rate > 0.0 ? rate : 44100.0;
    const auto longestDelay = (unsigned) std::ceil ((baseDelaySeconds + sweepSeconds) * sampleRate) + 8u;
    ringSize = (int) std::bit_ceil (longestDelay);
    mask = ringSize - 1;
    ringLeft.assign ((size_t) ringSize, 0.0);
    ringRight.assign ((size_t) ringSize, 0.0);
    reset();
}

void ModulationUnit::reset()
{
    std::fill (ringLeft.begin(), ringLeft.end(), 0.0);
    std::fill (ringRight.begin(), ringRight.end(), 0.0);
    writeIndex = 0;
    for (size_t k = 0; k < voices.size(); ++k)
        voicePhase[k] = voices[k].initialPhase;
}

double ModulationUnit::readInterpolated (const std::vector<double>& ring, double delaySamples) const
{
    double position = writeIndex - delaySamples;
    while (position < 0.0)
        position += ringSize;
    const int whole = (int) position; // truncation is the floor here: position is not negative
    const int j = whole & mask;
    const double current = ring[(size_t) j];
    return current + (position - whole) * (ring[(size_t) ((j + 1) & mask)] - current);
}

inline void ModulationUnit::advancePhases (const std::array<double, numVoices>& increments)
{
    for (size_t k = 0; k < voices.size(); ++k)
        voicePhase[k] = steppedPhase (voicePhase[k], increments[k]);
}

std::array<double, ModulationUnit::numVoices> ModulationUnit::phaseIncrements (float rateHz) const
{
    // A rate that is not a number stands the voices still: their phases would never be numbers again.
    const double rate = std::isfinite (rateHz) ? (double) rateHz : 0.0;
    std::array<double, numVoices> increments {};
    for (size_t k = 0; k < voices.size(); ++k)
        increments[k] = rate * voices[k].rateMultiplier / sampleRate;
    return increments;
}

void ModulationUnit::record (const double* left, const double* right, int numSamples, float rateHz)
{
    if (ringLeft.empty() || numSamples <= 0)
        return;

    for (int done = 0; done < numSamples;)
    {
        const int run = std::min (numSamples - done, ringSize - writeIndex);
        std::copy_n (left + done, run, ringLeft.begin() + writeIndex);
        std::copy_n (right + done, run, ringRight.begin() + writeIndex);
        writeIndex = (writeIndex + run) & mask;
        done += run;
    }

    // The phases where numSamples steps take them, wrapped into 0..1 as the steps would wrap them; for the
    // rates the chorus runs at, a step is below one cycle.
    const auto increments = phaseIncrements (rateHz);
    for (size_t k = 0; k < voices.size(); ++k)
    {
        if (increments[k] >= 0.0 && increments[k] < 1.0)
        {
            const double phase = voicePhase[k] + numSamples * increments[k];
            voicePhase[k] = phase - std::floor (phase);
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
                voicePhase[k] = steppedPhase (voicePhase[k], increments[k]);
        }
    }
}

void ModulationUnit::process (double* left, double* right, int numSamples, float rateHz, float depth)
{
    if (ringLeft.empty() || numSamples <= 0)
        return;

    // A depth that is not a number counts as none: it would reach the ring's index as a delay.
    const double d = std::isfinite (depth) ? std::clamp ((double) depth, 0.0, 1.0) : 0.0;
    if (d <= 0.0)
    {
        // Nothing of the voices reaches the output; the rings and phases keep running for when depth returns.
        record (left, right, numSamples, rateHz);
        return;
    }

    const double baseDelay = baseDelaySeconds * sampleRate;
    const double sweep = sweepSeconds * sampleRate * d;
    const double wetShare = maximumWetShare * d;
    const auto increments = phaseIncrements (rateHz);

    // Each voice's sine (left) and its quarter-cycle lead (right, a cosine) are rotated sample by sample from
    // the exact phase at the block start, instead of being evaluated anew for every sample.
    std::array<double, numVoices> sine {}, cosine {}, stepSine {}, stepCosine {};
    for (size_t k = 0; k < voices.size(); ++k)
    {
        const double angle = 2.0 * std::numbers::pi * voicePhase[k];
        const double step = 2.0 * std::numbers::pi * increments[k];
        sine[k] = std::sin (angle);
        cosine[k] = std::cos (angle);
        stepSine[k] = std::sin (step);
        stepCosine[k] = std::cos (step);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const double xL = left[i], xR = right[i];
        ringLeft[(size_t) writeIndex] = xL;
        ringRight[(size_t) writeIndex] = xR;

        double sumLeft = 0.0, sumRight = 0.0;
        for (size_t k = 0; k < voices.size(); ++k)
        {
            const double delayLeft = (0.5 * sine[k] + 0.5) * sweep + baseDelay;
            const double delayRight = (0.5 * cosine[k] + 0.5) * sweep + baseDelay;
            sumLeft += voices[k].weight * readInterpolated (ringLeft, delayLeft);
            sumRight += voices[k].weight * readInterpolated (ringRight, delayRight);

            const double s = sine[k], c = cosine[k];
            sine[k] = s * stepCosine[k] + c * stepSine[k];
            cosine[k] = c * stepCosine[k] - s * stepSine[k];
        }
        advancePhases (increments);

        left[i] = xL * (1.0 - wetShare) + sumLeft * wetShare;
        right[i] = xR * (1.0 - wetShare) + sumRight * wetShare;
        writeIndex = (writeIndex + 1) & mask;
    }
}
