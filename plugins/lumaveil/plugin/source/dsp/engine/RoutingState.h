#pragma once

#include "CharacterRouting.h"

// The routing latch and the wet-path fade that hides a change of the rack or character order. The pending position
// and order come as the parameter block's numbers and are taken clamped onto their enums.
struct RoutingState
{
    bool activeShimmerInLoop = false;
    CharacterPosition activePosition = CharacterPosition::last;
    CharacterOrder activeOrder = CharacterOrder::driveSomnarDerez;
    bool latchRouting = true;
    double routingFade = 1.0;
    double routingFadeStep = 1.0 / (0.025 * 44100.0);

    void prepare (double sampleRate, bool shimmerInLoop, int position, int order);
    void reset (bool shimmerInLoop, int position);

    // Returns routingChanged: the pending routing still differs from the active one.
    bool beginBlock (bool shimmerInLoop, int position, int order);

    // One sample of the fade towards 0 (changed) or 1; downStep is the block's downward limit.
    double advanceFade (double target, double downStep);

    // The downward limit for a block of n samples: lowered so a fade-out ends on the block's last sample.
    double downStepFor (bool routingChanged, int numSamples) const;

    // Smoothstep of the current fade position.
    double fadeGain() const { return (3.0 - 2.0 * routingFade) * routingFade * routingFade; }

private:
    bool differs (bool shimmerInLoop, CharacterPosition position, CharacterOrder order) const;
    void take (bool shimmerInLoop, CharacterPosition position, CharacterOrder order);
};
