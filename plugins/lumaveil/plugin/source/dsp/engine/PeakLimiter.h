#pragma once

#include "dsp/filters/OnePoleCoefficients.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

// Linked stereo peak limiter: an envelope follower and a smoothed gain towards threshold / envelope.
class PeakLimiter
{
public:
    PeakLimiter (double thresholdLevel, double attackSeconds, double releaseSeconds,
                 double fallSeconds, double riseSeconds)
        : threshold (thresholdLevel), attackTime (attackSeconds), releaseTime (releaseSeconds),
          fallTime (fallSeconds), riseTime (riseSeconds) {}

    void prepare (double sampleRate)
    {
        attack = timeCoefficient (attackTime, sampleRate);
        release = timeCoefficient (releaseTime, sampleRate);
        fall = timeCoefficient (fallTime, sampleRate);
        rise = timeCoefficient (riseTime, sampleRate);
        reset();
    }

    void reset() { envelope = 0.0; gain = 1.0; }

    // Peak p >= 0 of the two channels' samples -> gain to apply to both.
    double process (double peak)
    {
        const double c = peak > envelope ? attack : release;
        envelope = (1.0 - c) * peak + c * envelope;
        const double target = envelope > threshold ? threshold / envelope : 1.0;
        const double g = gain > target ? fall : rise;
        gain = (1.0 - g) * target + g * gain;
        return gain;
    }

    // Follows a block of peaks that cannot move the gain: with them and the envelope below the threshold the target
    // is 1 throughout, and a gain resting at exactly 1 stays there under its law, so only the envelope moves, as
    // process would move it. Returns false, and changes nothing, otherwise.
    bool followBelowThreshold (const double* peaks, int numSamples)
    {
        // Clear of the threshold by more than the envelope's rounding could bring it.
        const double ceiling = threshold * 0.999999;
        if (! juce::exactlyEqual (gain, 1.0) || ! (envelope < ceiling))
            return false;
        double highest = 0.0;
        for (int i = 0; i < numSamples; ++i)
            highest = std::max (highest, peaks[i]);
        if (! (highest < ceiling))
            return false;

        double e = envelope;
        for (int i = 0; i < numSamples; ++i)
        {
            const double c = peaks[i] > e ? attack : release;
            e = (1.0 - c) * peaks[i] + c * e;
        }
        envelope = e;
        return true;
    }

    // Limits scale * left and scale * right, linked, and hands each limited pair to emit (index, left, right).
    // A chunk whose peaks stay clear of the threshold only moves the envelope and passes its samples as they are,
    // which is what a gain resting at exactly 1 gives; the rest run sample by sample through process. A chunk is read
    // whole before any of its pairs is handed on, so emit may overwrite the sources at its index.
    template <typename Emit>
    [[gnu::always_inline]] void limitScaled (const double* left, const double* right, double scale, int numSamples,
                                             Emit&& emit)
    {
        constexpr int chunkSize = 64;
        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const int length = std::min (chunkSize, numSamples - start);
            double a[chunkSize], b[chunkSize], peaks[chunkSize];
            for (int i = 0; i < length; ++i)
            {
                a[i] = scale * left[start + i];
                b[i] = scale * right[start + i];
                peaks[i] = std::max (std::abs (a[i]), std::abs (b[i]));
            }

            if (followBelowThreshold (peaks, length))
            {
                for (int i = 0; i < length; ++i)
                    emit (start + i, a[i], b[i]);
                continue;
            }

            for (int i = 0; i < length; ++i)
            {
                const double limit = process (peaks[i]);
                emit (start + i, a[i] * limit, b[i] * limit);
            }
        }
    }

    double getEnvelope() const { return envelope; }
    double getGain() const { return gain; }
    bool isAtRest() const { return juce::exactlyEqual (envelope, 0.0) && juce::exactlyEqual (gain, 1.0); }

private:
    double threshold, attackTime, releaseTime, fallTime, riseTime;
    double envelope = 0.0, gain = 1.0;
    double attack = 0.0, release = 0.0, fall = 0.0, rise = 0.0;
};
