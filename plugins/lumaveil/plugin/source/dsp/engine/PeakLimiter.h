#pragma once

#include "dsp/filters/OnePoleCoefficients.h"

#include <juce_core/juce_core.h>

#include <algorithm>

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

    double getEnvelope() const { return envelope; }
    double getGain() const { return gain; }
    bool isAtRest() const { return juce::exactlyEqual (envelope, 0.0) && juce::exactlyEqual (gain, 1.0); }

private:
    double threshold, attackTime, releaseTime, fallTime, riseTime;
    double envelope = 0.0, gain = 1.0;
    double attack = 0.0, release = 0.0, fall = 0.0, rise = 0.0;
};
