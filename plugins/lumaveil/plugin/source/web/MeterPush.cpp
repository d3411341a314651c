/*
 * Packs the current meter values into one object for the page and detects a stalled audio
 * callback. The two are independent: the payload only reads atomics, while the heartbeat keeps the
 * last block counter and the time it changed between calls.
 */
#include "MeterPush.h"

juce::var makeMetersPayload (const MeterSet& meters)
{
    auto* payload = new juce::DynamicObject();
    // Relaxed loads suffice because each value stands alone; the payload is no consistent picture
    // of one audio block.
    const auto put = [payload] (const char* key, const std::atomic<float>& value)
    { payload->setProperty (key, (double) value.load (std::memory_order_relaxed)); };

    put ("inRms", meters.inMidPeak);
    put ("outRms", meters.outMidPeak);
    put ("inL", meters.inLeftPeak);
    put ("inR", meters.inRightPeak);
    put ("outL", meters.outLeftPeak);
    put ("outR", meters.outRightPeak);
    put ("bass", meters.bassLevel);
    put ("mid", meters.midLevel);
    put ("high", meters.highLevel);

    juce::Array<juce::var> spectrum;
    spectrum.ensureStorageAllocated (MeterSet::numSpectrumBands);
    for (const auto& band : meters.spectrumBands)
        spectrum.add ((double) band.load (std::memory_order_relaxed));
    payload->setProperty ("spectrum", std::move (spectrum));

    return juce::var (payload);
}

bool MeterHeartbeat::audioHasStopped (int blockCounter, juce::uint32 nowMs)
{
    // With the last change at 1000 ms, a call at 1300 still returns false and one at 1301 returns
    // true.
    if (blockCounter != lastMeterCounter)
    {
        lastMeterCounter = blockCounter;
        lastMeterChangeMs = nowMs;
        return false;
    }
    // Unsigned arithmetic keeps the interval right across the millisecond counter's wrap.
    return nowMs - lastMeterChangeMs > silenceMs;
}
