/*
 * Turns a rate into one rotation step per LFO and keeps the phasors that advance rotates at unit
 * length.
 */
#include "ReverbModulation.h"

#include <cmath>

void ReverbModulation::setRates (float rateHz, float depthSamples, float tapDepthSamples, float twoPiOverRate)
{
    static constexpr float rateRatios[4] = { 1.0f, 0.89f, 1.13f, 0.73f };
    const float increment = rateHz * twoPiOverRate;

    for (int i = 0; i < 4; ++i)
    {
        sinStep[i] = std::sin (rateRatios[i] * increment);
        cosStep[i] = std::cos (rateRatios[i] * increment);
    }

    depth = depthSamples;
    tapDepth = tapDepthSamples;
}

void ReverbModulation::renormalise()
{
    for (int i = 0; i < 4; ++i)
    {
        const float squaredNorm = sine[i] * sine[i] + cosine[i] * cosine[i];

        // A cleared phasor has norm 0 and is left alone, since 0 / 0 would make it NaN.
        if (squaredNorm > 1.0e-12f)
        {
            const float norm = std::sqrt (squaredNorm);
            sine[i] /= norm;
            cosine[i] /= norm;
        }
    }
}

void ReverbModulation::clear()
{
    // Zero phasors stay zero under rotation until advance adds its restart.
    sine = cosine = tank::Lanes4 {};
}
