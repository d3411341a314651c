#pragma once

#include "MeterSet.h"
#include "dsp/pitch/RealTransform.h"

#include <array>

// Collects the mono output in 2048-sample frames and turns each frame into band levels and a 60-band spectrum.
// Only a displayed analyser transforms; a hidden one just collects, so that when it is shown again the last
// frameSize samples are at hand: it analyses them at once and its levels start afresh from them, and the first
// meters an editor shows describe the output as it is, not as it was when the last editor closed.
class SpectrumAnalyser
{
public:
    static constexpr int frameSize = 2048;

    // Restarts the frame for a new sample rate; a rate that is not a positive finite number is ignored, so the
    // band edges never divide by zero.
    void reset (double sampleRate);
    void setDisplayed (bool shown, MeterSet& meters);
    void push (float sample, MeterSet& meters);
    // Pushes the mean of the buffer's channels, sample by sample, as push would.
    void pushChannelMean (const juce::AudioBuffer<float>& buffer, MeterSet& meters);

private:
    enum class Levels { follow, afresh };

    void frameCompleted (MeterSet& meters);
    void analyseFrame (MeterSet& meters, Levels levels);
    void updateBandLevels (float binWidth, MeterSet& meters, Levels levels) const;
    void updateSpectrum (float binWidth, MeterSet& meters, Levels levels) const;
    float meanMagnitude (int firstBin, int endBin) const;

    RealTransform transform { 11 };
    // The last frameSize samples as a ring from fifoIndex on: a frame's magnitudes do not depend on where in the
    // ring it starts, so a frame can be taken at any sample.
    std::array<float, frameSize> fifo {};
    std::array<float, frameSize / 2 + 1> magnitudes {};
    int fifoIndex = 0;
    bool frameCollected = false, displayed = true;
    double currentSampleRate = 44100.0;
};
