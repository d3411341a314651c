#pragma once

#include <algorithm>
#include <array>

// Loudness make-up of the drive stage at amounts 0, 0.05, ..., 1.
inline constexpr std::array<double, 21> driveMakeupTable {
    1.0257, 1.0268, 1.0292, 1.0351, 1.0447, 1.0580, 1.0777, 1.1041, 1.1389, 1.1844, 1.2417,
    1.3107, 1.3948, 1.4928, 1.6051, 1.7318, 1.8728, 2.0277, 2.1979, 2.3796, 2.5734,
};

// The table read linearly between its points; amounts outside 0..1 take the end values.
inline double driveMakeupGain (double amount)
{
    const double position = 20.0 * std::clamp (amount, 0.0, 1.0);
    const int index = std::min ((int) position, 19);
    const double below = driveMakeupTable[(size_t) index], above = driveMakeupTable[(size_t) index + 1];
    return below + (above - below) * (position - index);
}
