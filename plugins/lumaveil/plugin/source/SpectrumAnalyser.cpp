#include "SpectrumAnalyser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int numBins = SpectrumAnalyser::frameSize / 2;

// The bin a frequency falls in, truncated, at most numBins; NaN or infinite ratios land on numBins.
int binAt (float frequency, float binWidth)
{
    const float bin = frequency / binWidth;
    return bin < (float) numBins ? (int) std::max (bin, 0.0f) : numBins;
}

// std::hypot for floats as the C library computes it, inlined: in double precision, which cannot overflow or lose
// accuracy for float inputs, and infinite where either part is.
float magnitude (float re, float im)
{
    if (std::isinf (re) || std::isinf (im))
        return std::numeric_limits<float>::infinity();
    return (float) std::sqrt ((double) re * (double) re + (double) im * (double) im);
}

// A level's law: keep of the old value and take of the new one when the new one is lower. Afresh, the new value
// stands whatever the old one was (the levels are finite, so 0 of the old is nothing).
struct Law
{
    float keep, take;
};
constexpr Law afreshLaw { 0.0f, 1.0f };

// Clamps to 0..1; NaN reads as silence so it can never stick in a smoothed level.
float unitClamp (float value) { return value > 0.0f ? std::min (value, 1.0f) : 0.0f; }
} // namespace

void SpectrumAnalyser::reset (double sampleRate)
{
    if (! (sampleRate > 0.0 && std::isfinite (sampleRate)))
        return;
    currentSampleRate = sampleRate;
    fifoIndex = 0;
    frameCollected = false;
    fifo.fill (0.0f);
}

void SpectrumAnalyser::setDisplayed (bool shown, MeterSet& meters)
{
    if (shown && ! displayed && frameCollected)
        analyseFrame (meters, Levels::afresh);
    displayed = shown;
}

void SpectrumAnalyser::frameCompleted (MeterSet& meters)
{
    fifoIndex = 0;
    frameCollected = true;
    if (displayed)
        analyseFrame (meters, Levels::follow);
}

void SpectrumAnalyser::push (float sample, MeterSet& meters)
{
    fifo[(size_t) fifoIndex] = sample;
    if (++fifoIndex == frameSize)
        frameCompleted (meters);
}

void SpectrumAnalyser::pushChannelMean (const juce::AudioBuffer<float>& buffer, MeterSet& meters)
{
    const int channels = buffer.getNumChannels();
    if (channels == 0)
        return;

    const auto* const* inputs = buffer.getArrayOfReadPointers();
    const float count = (float) channels;
    for (int start = 0; start < buffer.getNumSamples();)
    {
        const int run = std::min (buffer.getNumSamples() - start, frameSize - fifoIndex);
        float* into = fifo.data() + fifoIndex;
        if (channels == 2)
        {
            const float* l = inputs[0] + start;
            const float* r = inputs[1] + start;
            for (int i = 0; i < run; ++i)
                into[i] = ((0.0f + l[i]) + r[i]) / count;
        }
        else
        {
            for (int i = 0; i < run; ++i)
            {
                float sum = 0.0f;
                for (int ch = 0; ch < channels; ++ch)
                    sum += inputs[ch][start + i];
                into[i] = sum / count;
            }
        }
        start += run;
        fifoIndex += run;
        if (fifoIndex == frameSize)
            frameCompleted (meters);
    }
}

void SpectrumAnalyser::analyseFrame (MeterSet& meters, Levels levels)
{
    // Unwindowed and unnormalised: a full-scale sine on a bin centre gives a magnitude of 1024 there.
    const float* bins = transform.bins();
    std::copy (fifo.begin(), fifo.end(), transform.samples());
    transform.forward();
    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = magnitude (bins[2 * k], bins[2 * k + 1]);
    const float binWidth = (float) currentSampleRate * (1.0f / (float) frameSize);
    updateBandLevels (binWidth, meters, levels);
    updateSpectrum (binWidth, meters, levels);
}

float SpectrumAnalyser::meanMagnitude (int firstBin, int endBin) const
{
    if (endBin <= firstBin)
        return 0.0f;
    float sum = 0.0f;
    for (int k = firstBin; k < endBin; ++k)
        sum += magnitudes[(size_t) k];
    return sum / (float) (endBin - firstBin);
}

// Bin 0 (DC) belongs to no band.
void SpectrumAnalyser::updateBandLevels (float binWidth, MeterSet& meters, Levels levels) const
{
    const int bassEnd = std::max (binAt (300.0f, binWidth), 1);
    const int midEnd = binAt (2000.0f, binWidth);
    const auto level = [this] (int first, int end) { return unitClamp (meanMagnitude (first, end) * 0.04f * 5.0f); };

    const auto [keep, take] = levels == Levels::afresh ? afreshLaw : Law { 0.92f, 0.08f };
    followLevel (meters.bassLevel, level (1, bassEnd), keep, take);
    followLevel (meters.midLevel, level (bassEnd, midEnd), keep, take);
    followLevel (meters.highLevel, level (midEnd, numBins), keep, take);
}

// 60 bands from 40 Hz to half the sample rate in equal ratios, each at least one bin wide.
void SpectrumAnalyser::updateSpectrum (float binWidth, MeterSet& meters, Levels levels) const
{
    const float lnLow = std::log (40.0f);
    const float lnHigh = std::log ((float) (currentSampleRate * 0.5));
    const float span = lnHigh - lnLow;
    constexpr int numBands = MeterSet::numSpectrumBands;
    const auto [keep, take] = levels == Levels::afresh ? afreshLaw : Law { 0.88f, 0.12f };

    for (int i = 0; i < numBands; ++i)
    {
        const float fLow = std::exp (span * (float) i / (float) numBands + lnLow);
        const float fHigh = std::exp (span * (float) (i + 1) / (float) numBands + lnLow);
        const int start = std::clamp (binAt (fLow, binWidth), 1, numBins - 1);
        int end = std::min (binAt (fHigh, binWidth) + 1, numBins);
        if (end <= start)
            end = start + 1;
        followLevel (meters.spectrumBands[(size_t) i], unitClamp (meanMagnitude (start, end) * 0.25f), keep, take);
    }
}
