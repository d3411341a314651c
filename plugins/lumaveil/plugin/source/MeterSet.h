#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// Rises at once to a higher value, otherwise glides: level x keep + value x take.
inline void followLevel (std::atomic<float>& level, float value, float keep, float take)
{
    const float old = level.load (std::memory_order_relaxed);
    level.store (value > old ? value : old * keep + value * take, std::memory_order_relaxed);
}

// Display values written on the audio thread and read by the editor, each a single atomic value.
struct MeterSet
{
    static constexpr int numSpectrumBands = 60;

    std::atomic<float> bassLevel { 0.0f }, midLevel { 0.0f }, highLevel { 0.0f };
    std::array<std::atomic<float>, numSpectrumBands> spectrumBands {};
    std::atomic<float> inMidPeak { 0.0f }, outMidPeak { 0.0f };
    std::atomic<float> inLeftPeak { 0.0f }, inRightPeak { 0.0f }, outLeftPeak { 0.0f }, outRightPeak { 0.0f };
    std::atomic<int> blockCounter { 0 };

    // Editors showing these values. The spectrum analyser transforms only while there is one; the peaks always run.
    std::atomic<int> displays { 0 };

    // A buffer without channels measures nothing and leaves the peaks as they are.
    void measureInput (const juce::AudioBuffer<float>& buffer) { measure (buffer, inLeftPeak, inRightPeak, inMidPeak); }
    void measureOutput (const juce::AudioBuffer<float>& buffer) { measure (buffer, outLeftPeak, outRightPeak, outMidPeak); }

    // Zeros every display value but the counter (the editor does this once the audio has stopped).
    void clearDisplay();

private:
    static void measure (const juce::AudioBuffer<float>& buffer, std::atomic<float>& left, std::atomic<float>& right,
                         std::atomic<float>& mid);
};
