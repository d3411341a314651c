#pragma once

#include <cmath>

// Gain knob position 0..1 -> factor: silence at or below 0.001, else -60..+6 dB linear in the knob.
inline double gainLaw (float v)
{
    if (v <= 0.001f)
        return 0.0;
    return std::pow (10.0, (66.0 * (double) v - 60.0) / 20.0);
}
