#include "MeterSet.h"

#include "dsp/simd/Float4.h"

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

    // Four samples at a time: max (candidate, maximum) keeps the maximum where the candidate is NaN, as raise does,
    // and lanes that never take a NaN combine to the same maxima.
    using simd::Float4;
    const float* l = buffer.getReadPointer (0);
    const float* r = buffer.getReadPointer (channels > 1 ? 1 : 0);
    const int numSamples = buffer.getNumSamples();
    const Float4 half = Float4::broadcast (0.5f);
    Float4 leftLanes = Float4::broadcast (0.0f), rightLanes = leftLanes, midLanes = leftLanes;
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const Float4 a = Float4::load (l + i), b = Float4::load (r + i);
        leftLanes = max (abs (a), leftLanes);
        rightLanes = max (abs (b), rightLanes);
        midLanes = max (abs ((a + b) * half), midLanes);
    }

    float leftMax = 0.0f, rightMax = 0.0f, midMax = 0.0f;
    float lanes[3][4];
    leftLanes.store (lanes[0]);
    rightLanes.store (lanes[1]);
    midLanes.store (lanes[2]);
    for (int lane = 0; lane < 4; ++lane)
    {
        raise (leftMax, lanes[0][lane]);
        raise (rightMax, lanes[1][lane]);
        raise (midMax, lanes[2][lane]);
    }
    for (; i < numSamples; ++i)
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
