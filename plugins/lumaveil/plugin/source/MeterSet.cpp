#include "MeterSet.h"

namespace
{
// Replaced only by a strictly greater value, so NaN raises nothing.
void raise (float& maximum, float candidate)
{
    if (candidate > maximum)
        maximum = candidate;
}
} // namespace

void MeterSet::measure (const juce::AudioBuffer<float>& buffer, std::atomic<float>& left, std::atomic<float>& right,
                        std::atomic<float>& mid)
{
    const int channels = buffer.getNumChannels();
    if (channels == 0)
        return;

    float leftMax = 0.0f, rightMax = 0.0f, midMax = 0.0f;
    const float* l = buffer.getReadPointer (0);
    const float* r = buffer.getReadPointer (channels > 1 ? 1 : 0);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        raise (leftMax, std::abs (l[i]));
        raise (rightMax, std::abs (r[i]));
        raise (midMax, std::abs ((l[i] + r[i]) * 0.5f));
    }

    followLevel (left, leftMax, 0.95f, 0.05f);
    followLevel (right, rightMax, 0.95f, 0.05f);
    followLevel (mid, midMax, 0.95f, 0.05f);
}

void MeterSet::clearDisplay()
{
    for (auto* value : { &bassLevel, &midLevel, &highLevel, &inMidPeak, &outMidPeak, &inLeftPeak, &inRightPeak,
                         &outLeftPeak, &outRightPeak })
        value->store (0.0f, std::memory_order_relaxed);
    for (auto& band : spectrumBands)
        band.store (0.0f, std::memory_order_relaxed);
}
