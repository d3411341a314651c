#include "DriveStage.h"

#include "DriveMakeupTable.h"
#include "LaneMath.h"
#include "OnePoleCoefficients.h"

#include <algorithm>
#include <cmath>

namespace
{
using simd::Double2;

// While the amount moves, the coefficients are recomputed at this spacing rather than per sample.
constexpr int coefficientInterval = 32;

// The negative half clips at tanh (1.15 u) / 1.15.
constexpr double negativeScale = 1.15;

// 0.3^amount, the fall of the tone corner, as one exponential.
const double logOfToneFall = std::log (0.3);
} // namespace

void DriveStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    dcCoefficient = cornerCoefficient (30.0, sampleRate);
    reset();
}

void DriveStage::reset()
{
    tone = previousInput = previousOutput = Double2 {};
    startAmount = endAmount = 0.0;
    shaperGain = inverseShaperGain = makeup = 1.0;
    bump = toneCoefficient = 0.0;
}

void DriveStage::setAmount (float newStart, float newEnd)
{
    startAmount = std::clamp ((double) newStart, 0.0, 1.0);
    endAmount = std::clamp ((double) newEnd, 0.0, 1.0);
    updateCoefficients (startAmount);
}

void DriveStage::updateCoefficients (double amount)
{
    shaperGain = 11.0 * amount * amount + 1.0;
    inverseShaperGain = 1.0 / shaperGain;
    bump = 0.08 * (shaperGain - 1.0) / 11.0;
    toneCoefficient = cornerCoefficient (20000.0 * std::exp (logOfToneFall * amount), sampleRate);
    makeup = driveMakeupGain (amount);
}

void DriveStage::process (double* left, double* right, int numSamples)
{
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;

    if (startAmount == endAmount)
    {
        processRun (left, right, numSamples);
        return;
    }

    // The end amount itself is reached by the next block, which starts there.
    for (int start = 0; start < numSamples; start += coefficientInterval)
    {
        const double fraction = numSamples < 2 ? 0.0 : (double) start / numSamples;
        updateCoefficients (startAmount + (endAmount - startAmount) * fraction);
        processRun (left + start, right + start, std::min (coefficientInterval, numSamples - start));
    }
}

void DriveStage::processRun (double* left, double* right, int numSamples)
{
    const Double2 gain = Double2::broadcast (shaperGain), inverseGain = Double2::broadcast (inverseShaperGain);
    const Double2 bumpDepth = Double2::broadcast (bump), makeupGain = Double2::broadcast (makeup);
    const Double2 toneKeep = Double2::broadcast (toneCoefficient), toneTake = Double2::broadcast (1.0 - toneCoefficient);
    const Double2 dcKeep = Double2::broadcast (dcCoefficient), zero = Double2::broadcast (0.0), one = Double2::broadcast (1.0);
    const Double2 negativeIn = Double2::broadcast (negativeScale), negativeOut = Double2::broadcast (1.0 / negativeScale);
    // At amount 0 the bump is 0 and its exponential is skipped.
    const bool withBump = bump != 0.0;

    Double2 lowPass = tone, blockerIn = previousInput, blockerOut = previousOutput;
    for (int i = 0; i < numSamples; ++i)
    {
        // Softer on the negative side; the Gaussian term pulls loud samples of both signs down by the bump.
        const Double2 u = gain * Double2::load (left, right, i);
        const auto negative = u < zero;
        Double2 clipped = simd::tanh (u * select (negative, negativeIn, one)) * select (negative, negativeOut, one);
        if (withBump)
            clipped = clipped + bumpDepth * (simd::exp (Double2::broadcast (-0.5) * u * u) - one);

        lowPass = toneKeep * lowPass + toneTake * (clipped * inverseGain);
        const Double2 y = lowPass - blockerIn + dcKeep * blockerOut;
        blockerIn = lowPass;
        blockerOut = y;
        (y * makeupGain).store (left, right, i);
    }
    tone = lowPass;
    previousInput = blockerIn;
    previousOutput = blockerOut;
}
