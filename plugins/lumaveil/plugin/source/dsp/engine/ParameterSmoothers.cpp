#include "ParameterSmoothers.h"

#include <cmath>

void ParameterSmoothers::prepare (double sampleRate)
{
    for (size_t i = 0; i < count; ++i)
        smoothers[i].reset ((int) std::floor (sampleRate * rows[i]->rampSeconds));
    fresh = true;
}

void ParameterSmoothers::beginBlock (const EngineParameters& params)
{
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
    fresh = false;
}
