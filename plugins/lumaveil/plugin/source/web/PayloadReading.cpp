/*
 * Sorts a page value by its type and turns it into an int or a bool, with text and wide numbers
 * going through a double so that they can be clamped before the cast.
 */
#include "PayloadReading.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr auto intMin = (double) std::numeric_limits<int>::min();
constexpr auto intMax = (double) std::numeric_limits<int>::max();

int truncateToInt (double value)
{
    // std::clamp would pass NaN on, and casting NaN to int is undefined.
    if (std::isnan (value))
        return 0;
    return (int) std::clamp (std::trunc (value), intMin, intMax);
}

// Leading white space, an optional sign, then decimal digits up to the first other character.
int leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    double magnitude = 0.0;
    // The cap of 2147483648 keeps a long run of digits finite and still lets "-2147483648" through
    // exactly; the positive side is clamped later to 2147483647.
    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = std::min (magnitude * 10.0 + (double) (*p - '0'), -intMin);
    return truncateToInt (negative ? -magnitude : magnitude);
}
} // namespace

int readInt (const juce::var& value)
{
    if (value.isString())
        return leadingInteger (value.toString());
    if (value.isDouble() || value.isInt64())
        return truncateToInt ((double) value);
    if (value.isInt() || value.isBool())
        return (int) value;
    return 0;
}

bool readBool (const juce::var& value)
{
    if (value.isString())
    {
        const auto text = value.toString().trim();
        return leadingInteger (text) != 0 || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes");
    }
    return (bool) value;
}
