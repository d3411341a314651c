#pragma once

#include "MeterSet.h"

#include <juce_core/juce_core.h>

// The "meters" event's payload: peaks, band levels and the spectrum as they stand in the meter set.
juce::var makeMetersPayload (const MeterSet& meters);

// Notices when the audio has stopped: the block counter standing still for more than 300 ms.
class MeterHeartbeat
{
public:
    static constexpr juce::uint32 silenceMs = 300;

    // True when the meters should fall to zero at this tick.
    bool audioHasStopped (int blockCounter, juce::uint32 nowMs);

private:
    int lastMeterCounter = 0;
    juce::uint32 lastMeterChangeMs = 0;
};
