#pragma once

#include "MeterSet.h"
#include "dsp/pitch/RealTransform.h"

#include <array>

// Collects the mono output in 2048-sample frames and turns each frame into band levels and a 60-band spectrum.
class SpectrumAnalyser
{
public:
    static constexpr int frameSize = 2048;

    // Restarts the frame for a new sample rate; a rate that is not a positive finite number is ignored, so the
    // band edges never divide by zero.
    void reset (double sampleRate);
    void push (float sample, MeterSet& meters);
    // Pushes the mean of the buffer's channels, sample by sample, as push would.
    void pushChannelMean (const juce::AudioBuffer<float>& buffer, MeterSet& meters);

private:
    void analyseFrame (MeterSet& meters);
    void updateBandLevels (float binWidth, MeterSet& meters) const;
    void updateSpectrum (float binWidth, MeterSet& meters) const;
    float meanMagnitude (int firstBin, int endBin) const;

    RealTransform transform { 11 };
    std::array<float, 2 * frameSize> fftData {};
    int fifoIndex = 0;
    double currentSampleRate = 44100.0;
};
