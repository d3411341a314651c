#include "SpectrumAnalyser.h"

#include <cmath>

namespace
{
constexpr int numBins = SpectrumAnalyser::frameSize / 2;

// The bin a frequency falls in, truncated, at most numBins; NaN or infinite ratios land on numBins.
int binAt (float frequency, float binWidth)
{
    const float bin = frequency / binWidth;
    return bin < (float) numBins ? (int) std::max (bin, 0.0f) : numBins;
}

// Clamps to 0..1; NaN reads as silence so it can never stick in a smoothed level.
float unitClamp (float value) { return value > 0.0f ? std::min (value, 1.0f) : 0.0f; }
} // namespace

void SpectrumAnalyser::reset (double sampleRate)
{
    if (! (sampleRate > 0.0 && std::isfinite (sampleRate)))
        return;
    currentSampleRate = sampleRate;
    fifoIndex = 0;
    fftData.fill (0.0f);
}

void SpectrumAnalyser::push (float sample, MeterSet& meters)
{
    fftData[(size_t) fifoIndex] = sample;
    if (++fifoIndex < frameSize)
        return;
    fifoIndex = 0;
    analyseFrame (meters);
}

void SpectrumAnalyser::analyseFrame (MeterSet& meters)
{
    // Unwindowed and unnormalised: a full-scale sine on a bin centre gives a magnitude of 1024 there.
    // Magnitude k overwrites the bin pair k / 2, which has been read by then.
    transform.forward (fftData.data());
    for (size_t k = 0; k <= frameSize / 2; ++k)
        fftData[k] = std::hypot (fftData[2 * k], fftData[2 * k + 1]);
    const float binWidth = (float) currentSampleRate * (1.0f / (float) frameSize);
    updateBandLevels (binWidth, meters);
    updateSpectrum (binWidth, meters);
}

float SpectrumAnalyser::meanMagnitude (int firstBin, int endBin) const
{
    if (endBin <= firstBin)
        return 0.0f;
    float sum = 0.0f;
    for (int k = firstBin; k < endBin; ++k)
        sum += fftData[(size_t) k];
    return sum / (float) (endBin - firstBin);
}

// Bin 0 (DC) belongs to no band.
void SpectrumAnalyser::updateBandLevels (float binWidth, MeterSet& meters) const
{
    const int bassEnd = std::max (binAt (300.0f, binWidth), 1);
    const int midEnd = binAt (2000.0f, binWidth);
    const auto level = [this] (int first, int end) { return unitClamp (meanMagnitude (first, end) * 0.04f * 5.0f); };

    followLevel (meters.bassLevel, level (1, bassEnd), 0.92f, 0.08f);
    followLevel (meters.midLevel, level (bassEnd, midEnd), 0.92f, 0.08f);
    followLevel (meters.highLevel, level (midEnd, numBins), 0.92f, 0.08f);
}

// 60 bands from 40 Hz to half the sample rate in equal ratios, each at least one bin wide.
void SpectrumAnalyser::updateSpectrum (float binWidth, MeterSet& meters) const
{
    const float lnLow = std::log (40.0f);
    const float lnHigh = std::log ((float) (currentSampleRate * 0.5));
    const float span = lnHigh - lnLow;
    constexpr int numBands = MeterSet::numSpectrumBands;

    for (int i = 0; i < numBands; ++i)
    {
        const float fLow = std::exp (span * (float) i / (float) numBands + lnLow);
        const float fHigh = std::exp (span * (float) (i + 1) / (float) numBands + lnLow);
        const int start = std::clamp (binAt (fLow, binWidth), 1, numBins - 1);
        int end = std::min (binAt (fHigh, binWidth) + 1, numBins);
        if (end <= start)
            end = start + 1;
        followLevel (meters.spectrumBands[(size_t) i], unitClamp (meanMagnitude (start, end) * 0.25f), 0.88f, 0.12f);
    }
}
