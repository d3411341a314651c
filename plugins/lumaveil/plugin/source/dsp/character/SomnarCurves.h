#pragma once

#include <algorithm>

// The somnar macro shape: 0 at x <= 0, then linear through y1..y6 at 0.1, 0.35, 0.5, 0.65, 0.8 and 1.0.
// Not clamped above: callers pass amounts already limited to 0..1.
inline double macroCurve (double x, double y1, double y2, double y3, double y4, double y5, double y6)
{
    if (x <= 0.0)
        return 0.0;
    if (x <= 0.1)
        return x / 0.1 * y1;
    if (x <= 0.35)
        return y1 + (y2 - y1) * (x - 0.1) * 4.0;
    if (x <= 0.5)
        return y2 + (y3 - y2) * (x - 0.35) / 0.15;
    if (x <= 0.65)
        return y3 + (y4 - y3) * (x - 0.5) / 0.15;
    if (x <= 0.8)
        return y4 + (y5 - y4) * (x - 0.65) / 0.15;
    return y5 + (y6 - y5) * (x - 0.8) / 0.2;
}

// Wow depth before cubing, from the somnar amount at the block end.
inline double wowDepthCurve (double x)
{
    return macroCurve (std::clamp (x, 0.0, 1.0), 0.24, 0.40, 0.40, 0.40, 0.44, 0.44);
}
