#include "PitchLayer.h"

#include "dsp/simd/CpuDispatch.h"
#include "PhaseMath.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The eight-lane helpers are always inlined into the dispatched loops, so the vector calling-convention notes GCC
// raises for their arguments never apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
// The per-bin loops run four or eight bins at a time; their arrays are padded to whole groups of eight.
constexpr int padded (int count) { return (count + 7) & ~7; }

// The expected phase advance of bin k over one hop is k * 2 pi * hop / frameSize = k * pi / 2.
constexpr float expectedAdvancePerBin = 1.5707964f;
constexpr float twoPi = 6.2831855f;

// Overlap-add of the squared periodic Hann window at a quarter-frame hop sums to 1.5. The transforms' inverses are
// unscaled, frameSize times the frame, and the synthesis window takes that out as well: a power of two, so the
// products round as the scaled frames' would.
constexpr float overlapGain = 0.6666667f;

// Moves each bin's phase on by its advance (times advanceScale) and the unit's offset and writes the bins as
// (re, im) pairs. The phases are wrapped every frame: an unbounded float accumulator loses its fraction
// within seconds and the layer turns to noise.
void synthesiseBins (const float* magnitudes, const float* advances, float advanceScale, float phaseStep,
                     float* phases, int count, float* pairs)
{
    simd::dispatch ([&]<typename Isa>
    {
        using Floats = simd::FloatLanes<Isa::floatLanes>;
        const Floats scale = Floats::broadcast (advanceScale), step = Floats::broadcast (phaseStep);
        for (int k = 0; k < count; k += Isa::floatLanes)
        {
            const Floats phase = phasemath::wrap ((step + Floats::load (advances + k) * scale) + Floats::load (phases + k));
            phase.store (phases + k);
            Floats sine, cosine;
            phasemath::sinCos (phase, sine, cosine);
            const Floats magnitude = Floats::load (magnitudes + k);
            Floats::storePairs (pairs + 2 * k, magnitude * cosine, magnitude * sine);
        }
    });
}
} // namespace

void PitchLayer::prepare (double)
{
    inputRing.assign (frameSize, 0.0f);
    up.accumulator.assign (accumulatorSize, 0.0);
    down.accumulator.assign (accumulatorSize, 0.0);
    up.phase.assign (padded (numUpBins), 0.0f);
    down.phase.assign (padded (numDownBins), 0.0f);
    analysisPhase.assign (padded (numBins), 0.0f);
    magnitude.assign (padded (numBins), 0.0f);
    advance.assign (padded (numBins), 0.0f);
    downMagnitude.assign (padded (numDownBins), 0.0f);
    downAdvance.assign (padded (numDownBins), 0.0f);

    analysisWindow.resize (frameSize);
    synthesisWindow.resize (frameSize);
    for (int i = 0; i < frameSize; ++i)
    {
        analysisWindow[(size_t) i] = (float) ((1.0 - std::cos (juce::MathConstants<double>::twoPi * i / frameSize)) / 2.0);
        synthesisWindow[(size_t) i] = analysisWindow[(size_t) i] * overlapGain / (float) frameSize;
    }

    reset();
}

void PitchLayer::reset()
{
    std::fill (inputRing.begin(), inputRing.end(), 0.0f);
    for (auto* side : { &up, &down })
    {
        std::fill (side->accumulator.begin(), side->accumulator.end(), 0.0);
        side->pending = 0;
    }
    for (auto* phases : { &analysisPhase, &up.phase, &down.phase })
        std::fill (phases->begin(), phases->end(), 0.0f);
    writePos = readPos = 0;
    hopCountdown = hopSize;
}

void PitchLayer::process (const double* input, double* output, int numSamples)
{
    if (inputRing.empty())
    {
        std::fill (output, output + std::max (numSamples, 0), 0.0);
        return;
    }

    // Runs up to each frame: all inputs of a run are taken before any output is written, so input may alias output.
    while (numSamples > 0)
    {
        const int run = std::min (numSamples, hopCountdown);
        writeInput (input, run);
        hopCountdown -= run;

        if (hopCountdown == 0)
        {
            readOutput (output, run - 1);
            processFrame();
            readOutput (output + run - 1, 1);
            hopCountdown = hopSize;
        }
        else
        {
            readOutput (output, run);
        }

        input += run;
        output += run;
        numSamples -= run;
    }
}

void PitchLayer::writeInput (const double* input, int numSamples)
{
    // A sample a float cannot hold (NaN, infinities, magnitudes that round beyond the largest float) enters as
    // silence: it would otherwise poison the analysis phases for good.
    constexpr float largest = std::numeric_limits<float>::max();
    simd::dispatch ([&]<typename>
    {
        while (numSamples > 0)
        {
            const int run = std::min (numSamples, frameSize - writePos);
            float* ring = inputRing.data() + writePos;
            for (int i = 0; i < run; ++i)
            {
                const float x = (float) input[i];
                ring[i] = std::abs (x) <= largest ? x : 0.0f;
            }
            writePos = (writePos + run) & (frameSize - 1);
            input += run;
            numSamples -= run;
        }
    });
}

// Reads and clears the accumulators; one that holds nothing any more adds nothing and is not touched.
void PitchLayer::readOutput (double* output, int numSamples)
{
    const bool readsUp = up.pending > 0, readsDown = down.pending > 0;
    for (auto* side : { &up, &down })
        side->pending = std::max (side->pending - numSamples, 0);

    if (readsUp && readsDown)
        readSides<true, true> (output, numSamples);
    else if (readsUp)
        readSides<true, false> (output, numSamples);
    else if (readsDown)
        readSides<false, true> (output, numSamples);
    else
        std::fill (output, output + numSamples, 0.0);

    readPos = (readPos + numSamples) & (accumulatorSize - 1);
}

template <bool withUp, bool withDown>
void PitchLayer::readSides (double* output, int numSamples)
{
    const double gainUp = upGain, gainDown = downGain;

    simd::dispatch ([&, gainUp, gainDown]<typename>
    {
        for (int position = readPos; numSamples > 0;)
        {
            const int run = std::min (numSamples, accumulatorSize - position);
            // The output never lies in an accumulator, which lets the loop take whole vectors.
            double* __restrict out = output;
            double* __restrict upSum = up.accumulator.data() + position;
            double* __restrict downSum = down.accumulator.data() + position;
            for (int i = 0; i < run; ++i)
            {
                if constexpr (withUp && withDown)
                    out[i] = gainUp * upSum[i] + gainDown * downSum[i];
                else if constexpr (withUp)
                    out[i] = gainUp * upSum[i];
                else
                    out[i] = gainDown * downSum[i];
                if constexpr (withUp)
                    upSum[i] = 0.0;
                if constexpr (withDown)
                    downSum[i] = 0.0;
            }
            output += run;
            position = (position + run) & (accumulatorSize - 1);
            numSamples -= run;
        }
    });
}

// A side whose gain is 0 is left out of the frame, with the analysis bins only it reads: the engine drives each
// unit on one side only, so this halves the work without changing what it hears.
void PitchLayer::processFrame()
{
    const bool upActive = ! juce::exactlyEqual (upGain, 0.0f), downActive = ! juce::exactlyEqual (downGain, 0.0f);
    if (! upActive && ! downActive)
        return;

    float* data = fft.samples();
    const float* window = analysisWindow.data();
    const int firstPart = frameSize - writePos;
    const float* ring = inputRing.data();
    simd::dispatch ([&]<typename>
    {
        for (int j = 0; j < firstPart; ++j)
            data[j] = ring[writePos + j] * window[j];
        for (int j = firstPart; j < frameSize; ++j)
            data[j] = ring[j - firstPart] * window[j];
    });

    fft.forward();
    analyse (downActive ? numBins : numUpBins);

    if (upActive)
    {
        synthesiseUp();
        overlapAdd (halfSizeFft.samples(), frameSize / 2, up);
    }

    if (downActive)
    {
        synthesiseDown();
        overlapAdd (fft.samples(), frameSize, down);
    }
}

void PitchLayer::analyse (int numAnalysedBins)
{
    simd::dispatch ([&]<typename Isa>
    {
        using Floats = simd::FloatLanes<Isa::floatLanes>;
        constexpr int width = Isa::floatLanes;
        float* bins = fft.bins();
        float* previous = analysisPhase.data();
        float* mag = magnitude.data();
        float* adv = advance.data();

        // The padding bins past the last one read zeros.
        std::fill (bins + 2 * numBins, bins + 2 * padded (numBins), 0.0f);

        const Floats perBin = Floats::broadcast (expectedAdvancePerBin), cycle = Floats::broadcast (twoPi);
        static constexpr float firstBins[8] = { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f };
        Floats binIndex = Floats::load (firstBins);
        for (int k = 0; k < numAnalysedBins; k += width, binIndex = binIndex + Floats::broadcast ((float) width))
        {
            Floats re, im;
            Floats::loadPairs (bins + 2 * k, re, im);
            sqrt (re * re + im * im).store (mag + k);

            const Floats phase = phasemath::atan2 (im, re);
            const Floats expected = binIndex * perBin;
            Floats deviation = (phase - Floats::load (previous + k)) - expected;
            deviation = deviation - cycle * phasemath::roundHalfAway (deviation / cycle);
            (deviation + expected).store (adv + k);
            phase.store (previous + k);
        }
    });
}

// Bin 2k takes bin k's magnitude at twice its phase advance; odd bins and bins from frameSize / 2 stay silent.
// With only even bins the frame repeats after half its length: it is bin k of a half-size frame, played twice;
// the half-size transform's unscaled inverse is frameSize / 2 times that frame, so half the level it must have,
// which the synthesis window's 1 / frameSize gives.
void PitchLayer::synthesiseUp()
{
    float* bins = halfSizeFft.bins();
    synthesiseBins (magnitude.data(), advance.data(), 2.0f, phaseStep, up.phase.data(), numUpBins, bins);
    bins[2 * numUpBins] = bins[2 * numUpBins + 1] = 0.0f;
    halfSizeFft.inverse();
}

// Bin j gathers the even bin 2j at half its phase advance and half of each odd neighbour's magnitude.
void PitchLayer::synthesiseDown()
{
    const float* mag = magnitude.data();
    const float* adv = advance.data();
    float* gathered = downMagnitude.data();
    constexpr int last = numDownBins - 1;

    gathered[0] = mag[0] + 0.5f * mag[1];
    for (int j = 1; j < last; ++j)
        gathered[j] = (0.5f * mag[2 * j - 1] + mag[2 * j]) + 0.5f * mag[2 * j + 1];
    gathered[last] = 0.5f * mag[2 * last - 1] + mag[2 * last];
    for (int j = 0; j < numDownBins; ++j)
        downAdvance[(size_t) j] = adv[2 * j];

    float* bins = fft.bins();
    synthesiseBins (gathered, downAdvance.data(), 0.5f, phaseStep, down.phase.data(), padded (numDownBins), bins);
    std::fill (bins + 2 * numDownBins, bins + 2 * numBins, 0.0f);
    fft.inverse();
}

// Adds the windowed frame, period samples long and repeated to frameSize, into the side's accumulator from the
// read position on.
void PitchLayer::overlapAdd (const float* frame, int period, Synthesis& side)
{
    side.pending = frameSize;
    const float* window = synthesisWindow.data();
    double* sum = side.accumulator.data();

    simd::dispatch ([&]<typename>
    {
        for (int j = 0; j < frameSize;)
        {
            const int position = (readPos + j) & (accumulatorSize - 1);
            const int run = std::min ({ frameSize - j, accumulatorSize - position, period - (j & (period - 1)) });
            double* __restrict into = sum + position;
            const float* __restrict from = frame + (j & (period - 1));
            const float* __restrict weights = window + j;
            for (int i = 0; i < run; ++i)
                into[i] += (double) (from[i] * weights[i]);
            j += run;
        }
    });
}
