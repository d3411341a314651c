#include "web/MeterPush.h"

#include <gtest/gtest.h>

namespace
{
TEST (MeterPush, PayloadCarriesEveryMeterUnderItsKey)
{
    MeterSet meters;
    meters.inMidPeak = 0.1f;
    meters.outMidPeak = 0.2f;
    meters.inLeftPeak = 0.3f;
    meters.inRightPeak = 0.4f;
    meters.outLeftPeak = 0.5f;
    meters.outRightPeak = 0.6f;
    meters.bassLevel = 0.7f;
    meters.midLevel = 0.8f;
    meters.highLevel = 0.9f;
    for (int i = 0; i < MeterSet::numSpectrumBands; ++i)
        meters.spectrumBands[(size_t) i] = (float) i / 64.0f;

    const auto payload = makeMetersPayload (meters);
    const auto* object = payload.getDynamicObject();
    ASSERT_NE (object, nullptr);

    const std::pair<const char*, float> expected[] = {
        { "inRms", 0.1f }, { "outRms", 0.2f }, { "inL", 0.3f }, { "inR", 0.4f }, { "outL", 0.5f },
        { "outR", 0.6f },  { "bass", 0.7f },   { "mid", 0.8f }, { "high", 0.9f },
    };
    const auto& properties = object->getProperties();
    ASSERT_EQ (properties.size(), 10);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (properties.getName (i).toString(), expected[i].first);
        EXPECT_EQ ((double) properties.getValueAt (i), (double) expected[i].second) << expected[i].first;
    }
    EXPECT_EQ (properties.getName (9).toString(), "spectrum");
    const auto& spectrum = properties.getValueAt (9);
    ASSERT_TRUE (spectrum.isArray());
    ASSERT_EQ (spectrum.size(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ ((double) spectrum[i], i / 64.0);
}

TEST (MeterPush, MetersFallToZeroAfter300MsWithoutBlocks)
{
    struct Tick
    {
        int counter;
        juce::uint32 nowMs;
        bool stopped;
    };
    const Tick ticks[] = {
        { 0, 5000, true },  // opened before any block
        { 4, 5016, false }, { 4, 5316, false }, { 4, 5317, true }, { 4, 5333, true },
        { 5, 5349, false }, { 5, 5600, false },
        { 6, 0xffffff00u, false }, { 6, 0x2cu, false }, { 6, 0x2du, true }, // across the counter's wrap
    };
    MeterHeartbeat heartbeat;
    for (const auto& tick : ticks)
        EXPECT_EQ (heartbeat.audioHasStopped (tick.counter, tick.nowMs), tick.stopped) << tick.counter << " at " << tick.nowMs;
}
} // namespace
