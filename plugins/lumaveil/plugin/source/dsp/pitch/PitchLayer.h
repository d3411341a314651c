#pragma once

#include "RealTransform.h"

#include <vector>

// Mono STFT octave shifter: a gain-weighted sum of an octave-up and an octave-down resynthesis.
// Every hop it analyses the last frameSize inputs, moves the bins an octave up and down and overlap-adds the
// resyntheses into their accumulators, which are read from the frame's own sample on. The first hop after
// prepare or reset is silent.
// A side whose gain is 0 is not computed; a side that gets a gain again builds up over the next four hops.
class PitchLayer
{
public:
    static constexpr int fftOrder = 12;
    static constexpr int frameSize = 1 << fftOrder;
    static constexpr int hopSize = frameSize / 4;
    static constexpr int numBins = frameSize / 2 + 1;
    static constexpr int accumulatorSize = 2 * frameSize;

    // Only these synthesis bins can carry energy: the even bins below frameSize / 2 for the octave up,
    // the lower half for the octave down. The other bins stay silent, so their phases are never kept.
    static constexpr int numUpBins = frameSize / 4;
    static constexpr int numDownBins = frameSize / 4 + 1;

    void prepare (double sampleRate);
    void reset();
    void setGains (float newUpGain, float newDownGain) { upGain = newUpGain; downGain = newDownGain; }
    void setPhaseOffset (float offset) { phaseStep = 0.001f * offset; }
    void process (const double* input, double* output, int numSamples);

private:
    struct Synthesis
    {
        std::vector<float> phase;
        std::vector<double> accumulator;
        // Samples from the read position on that may still hold output; 0: the accumulator is all zeros.
        int pending = 0;
    };

    void writeInput (const double* input, int numSamples);
    void readOutput (double* output, int numSamples);
    template <bool withUp, bool withDown>
    void readSides (double* output, int numSamples);
    void processFrame();
    void analyse (int numAnalysedBins);
    void synthesiseUp();
    void synthesiseDown();
    void overlapAdd (const float* frame, int period, Synthesis& side);

    // The octave up has only even bins, so its frame is a half-size frame played twice.
    RealTransform fft { fftOrder }, halfSizeFft { fftOrder - 1 };

    // The input as the analysis takes it, in single precision.
    std::vector<float> inputRing;
    std::vector<float> analysisWindow, synthesisWindow, analysisPhase;
    Synthesis up, down;

    // Scratch for one frame beside the transforms' own arrays: each analysed bin's magnitude and measured phase
    // advance per hop, and the octave down's gathered bins.
    std::vector<float> magnitude, advance, downMagnitude, downAdvance;

    int writePos = 0, readPos = 0, hopCountdown = hopSize;
    float upGain = 0.0f, downGain = 0.0f, phaseStep = 0.0f;
};
