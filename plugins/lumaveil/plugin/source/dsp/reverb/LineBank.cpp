#include "LineBank.h"

#include "PrimeTable.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace tank
{
namespace
{
struct LineDesign
{
    int lengthFactor;
    bool fastGlide;
};

constexpr LineDesign lineDesigns[lineCount] = {
    // Chain D
    { 10, false }, { 110, false }, { 40, false }, { 140, false }, { 70, false },
    { 170, false }, { 100, false }, { 200, false }, { 130, false }, { 230, false },
    // Chain G
    { 125, false }, { 25, false }, { 155, false }, { 55, false }, { 185, false },
    { 85, false }, { 215, false }, { 115, false }, { 245, false }, { 145, false },
    // Chain T: T1, T3, T4, T5 and T8 follow G4, G7, G6, G8 and G10
    { 55, false }, { 240, false }, { 215, false }, { 85, false }, { 115, false }, { 190, false }, { 175, false },
    { 145, false },
    // E1, E2, H2, M2
    { 54, true }, { 204, true }, { 134, true }, { 34, true },
};

// A span reads every line before writing it, so even the shortest line must reach back past the whole span.
constexpr int shortestLength()
{
    int shortest = primeTable.back();

    for (const auto& design : lineDesigns)
        shortest = std::min (shortest, primeTable[(size_t) (design.lengthFactor / 2)]);

    return shortest;
}

static_assert (shortestLength() - 2 >= widestSpan, "a line would read samples of its own span");
} // namespace

LineBank::LineBank()
{
    for (int line = 0; line < lineCount; ++line)
    {
        const bool fast = lineDesigns[line].fastGlide;
        keeps[line] = fast ? 0.995f : 0.9999f;
        blends[line] = fast ? 0.005f : 0.0001f;
    }

    clear();
}

void LineBank::clear()
{
    std::memset (rings, 0, sizeof rings);

    for (auto* states : { lengths, lastValues, lastOutputs })
        std::fill (states, states + lineCount, 0.0f);

    settled = false;
}

void LineBank::beginBlock (float size, bool firstSample)
{
    // Settled lines stay where they are for as long as the size does.
    if (settled && ! firstSample && juce::exactlyEqual (size, settledSize))
        return;
    settledSize = size;
    settled = true;

    for (int line = 0; line < lineCount; ++line)
    {
        const auto target = (float) primeTable[(size_t) (int) (size * (float) lineDesigns[line].lengthFactor)];
        blendedTargets[line] = blends[line] * target;

        if (firstSample)
            lengths[line] = target;

        settled = settled && juce::exactlyEqual (lengths[line] * keeps[line] + blendedTargets[line], lengths[line]);
    }

    if (! settled)
        return;

    for (int line = 0; line < lineCount; line += 4)
    {
        const auto delays = delaysFor (load<Lanes4> (lengths + line));
        store (settledEtas + line, delays.eta);

        for (int j = 0; j < 4; ++j)
            settledOffsets[line + j] = delays.offset[j];
    }
}

void LineBank::finishSpan (int writeIndex)
{
    const int index = writeIndex & mask;

    if (touchesGuard (longRingSize, index))
        for (auto* ring : rings)
            restoreGuard (ring, longRingSize, index);
}
} // namespace tank
