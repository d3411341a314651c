#include "ParameterSmoothers.h"

#include <algorithm>
#include <cmath>

void ParameterSmoothers::prepare (double sampleRate)
{
    for (size_t i = 0; i < count; ++i)
        smoothers[i].reset ((int) std::floor (sampleRate * rows[i]->rampSeconds));
    fresh = true;
}

void ParameterSmoothers::beginBlock (const EngineParameters& params)
{
    // Nothing ramped since the last block start and every value is as that block passed it: every smoother stands
    // where it stood, and so does the block start. The comparison is the smoothers' own, so a change they would
    // ignore is ignored here too.
    if (! fresh && standingStill && params == lastParams)
        return;
    lastParams = params;

    blockStart = params;
    for (size_t i = 0; i < count; ++i)
    {
        const auto field = rows[i]->engine.real;
        auto& smoother = smoothers[i];
        if (fresh)
            smoother.setCurrentAndTargetValue (params.*field);
        else
            smoother.setTargetValue (params.*field);
        blockStart.*field = smoother.getCurrentValue();
    }
    standingStill = std::none_of (smoothers.begin(), smoothers.end(), [] (const auto& s) { return s.isSmoothing(); });
    fresh = false;
}
