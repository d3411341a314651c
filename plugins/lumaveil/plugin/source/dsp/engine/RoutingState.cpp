/*
 * Holds a new rack or character routing back until the wet fade has reached 0, then swaps it in
 * and lets the fade rise again. Each block, beginBlock settles the active routing and reports
 * whether a change still waits, downStepFor turns that answer into a step limit, and advanceFade
 * moves the fade by one sample under it.
 */
#include "RoutingState.h"

#include <algorithm>

void RoutingState::prepare (double sampleRate, bool shimmerInLoop, int position, int order)
{
    take (shimmerInLoop, toCharacterPosition (position), toCharacterOrder (order));
    routingFade = 1.0;
    latchRouting = true;
    routingFadeStep = 1.0 / (0.025 * sampleRate);
}

void RoutingState::reset (bool shimmerInLoop, int position)
{
    activeShimmerInLoop = shimmerInLoop;
    activePosition = toCharacterPosition (position);
    routingFade = 1.0;
}

bool RoutingState::beginBlock (bool shimmerInLoop, int pendingPosition, int pendingOrder)
{
    const auto position = toCharacterPosition (pendingPosition);
    const auto order = toCharacterOrder (pendingOrder);
    // The first block after prepare takes its routing outright, with no fade.
    if (latchRouting)
    {
        take (shimmerInLoop, position, order);
        latchRouting = false;
    }

    if (differs (shimmerInLoop, position, order) && routingFade <= 0.0)
        take (shimmerInLoop, position, order);

    return differs (shimmerInLoop, position, order);
}

double RoutingState::downStepFor (bool routingChanged, int numSamples) const
{
    // At 48 kHz the normal step is 1/1200, so a 2400-sample block fades from 1 at 1/2400, while a
    // 64-sample block keeps 1/1200 and needs more blocks.
    if (routingChanged && routingFade > 0.0)
        return std::min (routingFadeStep, routingFade / (double) numSamples);
    return routingFadeStep;
}

double RoutingState::advanceFade (double target, double downStep)
{
    routingFade += std::clamp (target - routingFade, -downStep, routingFadeStep);
    // Rounding can leave a tiny remainder; snapping gives the exact 0 beginBlock waits for.
    if (routingFade < 1e-9)
        routingFade = 0.0;
    else if (routingFade > 0.999999999)
        routingFade = 1.0;
    return fadeGain();
}

bool RoutingState::differs (bool shimmerInLoop, CharacterPosition position, CharacterOrder order) const
{
    return shimmerInLoop != activeShimmerInLoop || position != activePosition || order != activeOrder;
}

void RoutingState::take (bool shimmerInLoop, CharacterPosition position, CharacterOrder order)
{
    activeShimmerInLoop = shimmerInLoop;
    activePosition = position;
    activeOrder = order;
}
