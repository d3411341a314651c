/*
 * Handles one block of the wet signal: it updates the settings, runs the somnar stage between two
 * level measurements, then applies the wow delay. The settings come first because they may reset
 * the stage and the matcher before either sees the block.
 */
#include "LumaveilEngine.h"

#include "SomnarCurves.h"

#include <algorithm>

namespace
{
constexpr float somnarActivation = 1e-4f;
}

void LumaveilEngine::updateSomnarSettings (int numSamples)
{
    const auto amount = advance (smooth.somnar, numSamples);
    const auto hiss = advance (smooth.hiss, numSamples);
    const auto saturation = advance (smooth.saturation, numSamples);

    // Each activation starts the circuit and the level measurement from a clean state.
    const bool active = amount.start >= somnarActivation || amount.end >= somnarActivation;
    // Only the change from inactive to active resets, so an amount that stays up keeps its state
    // across blocks.
    if (active && ! somnarActive)
    {
        somnarStage.reset();
        levelMatcher.resetEnvelopes();
    }
    somnarActive = active;

    somnarStage.setBlockSettings (amount.start, amount.end, hiss.start, hiss.end, saturation.start, saturation.end);

    const double depth = std::clamp (wowDepthCurve (amount.end), 0.0, 1.0);
    // Cubing keeps low depths fine: 0.5 on the curve becomes 0.125.
    wowDelay.setSettings (depth * depth * depth, smooth.wowRate.getCurrentValue(), smooth.wowRnd.getCurrentValue());
}

void LumaveilEngine::processLevelMatched (LevelMatcher& matcher, int numSamples)
{
    // The stage gets the same buffers, so its input has to be measured before it runs.
    matcher.measureInput (wet (0), wet (1), numSamples);
    somnarStage.process (wet (0), wet (1), numSamples);
    matcher.matchOutput (wet (0), wet (1), numSamples);
}

void LumaveilEngine::processSomnar (int numSamples)
{
    updateSomnarSettings (numSamples);
    processLevelMatched (levelMatcher, numSamples);
    wowDelay.process (wet (0), wet (1), numSamples);
}
