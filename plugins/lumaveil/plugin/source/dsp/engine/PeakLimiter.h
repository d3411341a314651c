#pragma once

#include "dsp/filters/OnePoleCoefficients.h"

#include <juce_core/juce_core.h>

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

    double getEnvelope() const { return envelope; }
    double getGain() const { return gain; }
    bool isAtRest() const { return juce::exactlyEqual (envelope, 0.0) && juce::exactlyEqual (gain, 1.0); }

private:
    double threshold, attackTime, releaseTime, fallTime, riseTime;
    double envelope = 0.0, gain = 1.0;
    double attack = 0.0, release = 0.0, fall = 0.0, rise = 0.0;
};
