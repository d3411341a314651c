/*
 * Synthesises eight beats of stereo audio at 112 beats per minute, about 4.29 seconds. A kick
 * falls on every second beat, a hat halfway through each beat and a three-note chord on every
 * fourth. The helpers turn a start time into a sample index and add to the shared buffer, so
 * overlapping sounds sum and the buffer must be cleared first.
 */
#include "DemoSignal.h"

#include <cmath>
#include <random>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double beatsPerMinute = 112.0;
constexpr int numBeats = 8;

// Decaying sum of a few harmonics: a soft pluck.
void addPluck (juce::AudioBuffer<float>& out, double sampleRate, double startSeconds, double frequency, float pan)
{
    const int start = (int) (startSeconds * sampleRate);
    // Cuts the tail at the end of the buffer; a start beyond the end gives a negative length and
    // the loop does not run.
    const int length = std::min (out.getNumSamples() - start, (int) (1.6 * sampleRate));
    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        double v = 0.0;
        // Higher harmonics start quieter and fade faster: the decay rate is 4.0 per second for the
        // first and 8.5 for the fourth, so the tone darkens as it rings.
        for (int h = 1; h <= 4; ++h)
            v += std::sin (twoPi * frequency * h * t) * std::exp (-t * (2.5 + 1.5 * h)) / h;
        // The factor t * 400 ramps up over the first 2.5 ms, which avoids a click at the onset.
        const float s = (float) (0.12 * v * std::min (1.0, t * 400.0));
        out.addSample (0, start + i, s * (1.0f - pan));
        out.addSample (1, start + i, s * (1.0f + pan));
    }
}

void addKick (juce::AudioBuffer<float>& out, double sampleRate, double startSeconds)
{
    const int start = (int) (startSeconds * sampleRate);
    const int length = std::min (out.getNumSamples() - start, (int) (0.35 * sampleRate));
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        // The pitch falls from 155 Hz towards 45 Hz, so the phase is summed sample by sample;
        // multiplying the current frequency by t would give a different sweep.
        phase += twoPi * (45.0 + 110.0 * std::exp (-t * 30.0)) / sampleRate;
        const float s = (float) (0.5 * std::sin (phase) * std::exp (-t * 9.0));
        out.addSample (0, start + i, s);
        out.addSample (1, start + i, s);
    }
}

void addHat (juce::AudioBuffer<float>& out, double sampleRate, double startSeconds, std::minstd_rand& noise)
{
    const int start = (int) (startSeconds * sampleRate);
    const int length = std::min (out.getNumSamples() - start, (int) (0.05 * sampleRate));
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    float previous = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        const float white = uniform (noise);
        // The difference of neighbouring noise samples acts as a simple high-pass, and the
        // envelope has a time constant of 12 ms.
        const float s = (white - previous) * 0.05f * std::exp (-(float) i / (float) (0.012 * sampleRate));
        previous = white;
        out.addSample (0, start + i, s * 0.7f);
        out.addSample (1, start + i, s);
    }
}
} // namespace

juce::AudioBuffer<float> makeDemoSignal (double sampleRate)
{
    const double beat = 60.0 / beatsPerMinute;
    juce::AudioBuffer<float> out (2, (int) (numBeats * beat * sampleRate));
    out.clear();

    const double chords[2][3] = { { 220.0, 277.18, 329.63 }, { 196.0, 246.94, 293.66 } };
    // The fixed seed repeats the same noise on each run. The hats share this generator by
    // reference, so each one continues the sequence instead of repeating the last.
    std::minstd_rand noise (7);

    for (int b = 0; b < numBeats; ++b)
    {
        const double t = b * beat;
        if (b % 2 == 0)
            addKick (out, sampleRate, t);
        addHat (out, sampleRate, t + beat * 0.5, noise);
        // Beat 0 takes the first chord and beat 4 the second. Their notes start 30 ms apart,
        // panned -0.3, 0 and 0.3.
        if (b % 4 == 0)
            for (int n = 0; n < 3; ++n)
                addPluck (out, sampleRate, t + n * 0.03, chords[(b / 4) % 2][n], 0.3f * (float) (n - 1));
    }
    return out;
}
