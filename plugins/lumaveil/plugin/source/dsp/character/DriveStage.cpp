#include "DriveStage.h"

#include "dsp/simd/CpuDispatch.h"
#include "DriveMakeupTable.h"
#include "dsp/simd/FastLaneMath.h"
#include "dsp/simd/LaneMath.h"
#include "dsp/filters/OnePoleCoefficients.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
using simd::Double2;
using simd::Double4;

// While the amount moves, the coefficients are recomputed at this spacing rather than per sample. The shaper,
// which keeps no state, runs ahead of the filters by up to a run of this length.
constexpr int coefficientInterval = 32;

// The negative half clips at tanh (1.15 u) / 1.15.
constexpr double negativeScale = 1.15;

// 0.3^amount, the fall of the tone corner, as one exponential.
const double logOfToneFall = std::log (0.3);

// The coefficients in force over one run.
struct RunCoefficients
{
    double gain, inverseGain, bump, tone, dc, makeup;
};

// Softer on the negative side; the Gaussian term pulls loud samples of both signs down by the bump. At
// amount 0 the bump is 0 and its exponential is skipped.
template <typename Lanes>
[[gnu::always_inline]] inline Lanes shape (Lanes x, const RunCoefficients& c)
{
    const Lanes u = Lanes::broadcast (c.gain) * x, one = Lanes::broadcast (1.0);
    const auto negative = u < Lanes::broadcast (0.0);
    Lanes clipped = simd::tanh (u * select (negative, Lanes::broadcast (negativeScale), one))
                    * select (negative, Lanes::broadcast (1.0 / negativeScale), one);
    if (! juce::exactlyEqual (c.bump, 0.0))
        clipped = clipped + Lanes::broadcast (c.bump) * (simd::fastExp (Lanes::broadcast (-0.5) * u * u) - one);
    return clipped * Lanes::broadcast (c.inverseGain);
}

// The shaper keeps no state, so it runs ahead of the filters over up to an interval of frames, each frame on
// its own: two at a time (four lanes) where wide lanes pay, one at a time otherwise, since the baseline's lowering
// of the four-lane type goes through memory and is slower than single frames.
template <bool wideLanes>
[[gnu::always_inline]] inline void processFramesWith (double* left, double* right, int numSamples, const RunCoefficients& c,
                                                      DriveStage::FilterState& state)
{
    const Double2 toneKeep = Double2::broadcast (c.tone), toneTake = Double2::broadcast (1.0 - c.tone);
    const Double2 dcKeep = Double2::broadcast (c.dc), makeupGain = Double2::broadcast (c.makeup);
    Double2 lowPass = state.tone, blockerIn = state.previousInput, blockerOut = state.previousOutput;
    std::array<Double2, coefficientInterval> shaped;

    for (int start = 0; start < numSamples; start += coefficientInterval)
    {
        const int length = std::min (coefficientInterval, numSamples - start);
        double* const l = left + start;
        double* const r = right + start;

        int i = 0;
        if constexpr (wideLanes)
            for (; i + 1 < length; i += 2)
                shape (Double4::frames (l, r, i), c).store (shaped.data() + i);
        for (; i < length; ++i)
            shaped[(size_t) i] = shape (Double2::load (l, r, i), c);

        for (i = 0; i < length; ++i)
        {
            lowPass = toneKeep * lowPass + toneTake * shaped[(size_t) i];
            const Double2 y = lowPass - blockerIn + dcKeep * blockerOut;
            blockerIn = lowPass;
            blockerOut = y;
            (y * makeupGain).store (l, r, i);
        }
    }
    state = { lowPass, blockerIn, blockerOut };
}

} // namespace

void DriveStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    dcCoefficient = cornerCoefficient (30.0, sampleRate);
    reset();
}

void DriveStage::reset()
{
    filters = {};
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

    if (juce::exactlyEqual (startAmount, endAmount))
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
    const RunCoefficients coefficients { shaperGain, inverseShaperGain, bump, toneCoefficient, dcCoefficient, makeup };
    simd::dispatch ([&]<typename Isa> { processFramesWith<Isa::wide> (left, right, numSamples, coefficients, filters); });
}
