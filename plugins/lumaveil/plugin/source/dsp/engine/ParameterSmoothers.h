#pragma once

#include "EngineParameters.h"
#include "ParameterTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>

using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// Start and end value of a smoother advanced across one block by a stage.
struct SmoothedSpan
{
    float start, end;
};

// The table's fields with a ramp, in host order: one smoother each.
namespace smoothed_fields
{
constexpr bool isSmoothed (const ParameterSpec& spec) { return spec.engine.real != nullptr && spec.rampSeconds > 0.0; }

inline constexpr size_t count = (size_t) std::count_if (parameterTable.begin(), parameterTable.end(), isSmoothed);

inline constexpr std::array<const ParameterSpec*, count> rows = [] {
    std::array<const ParameterSpec*, count> smoothed {};
    size_t next = 0;
    for (const auto& spec : parameterTable)
        if (isSmoothed (spec))
            smoothed[next++] = &spec;
    return smoothed;
}();

consteval size_t slotOf (float EngineParameters::*field)
{
    for (size_t i = 0; i < count; ++i)
        if (rows[i]->engine.real == field)
            return i;
    return count;
}
} // namespace smoothed_fields

// The engine's linear parameter ramps: one for each engine field the parameter table gives a ramp time.
class ParameterSmoothers
{
public:
    // Ramp lengths for the sample rate. The next block starts afresh.
    void prepare (double sampleRate);

    // The next block starts every smoother at the value that block passes, with nothing ramping; from then on a
    // change ramps. So a project that loads at its saved values starts there instead of ramping from wherever the
    // smoothers stood.
    void startAfresh() { fresh = true; }

    // New targets from the block's values, and the values the block starts from.
    void beginBlock (const EngineParameters& params);

    // Every field at the block start: a smoothed one where its ramp stands, the others as the block passed them.
    const EngineParameters& atBlockStart() const { return blockStart; }

    template <float EngineParameters::*field>
    LinearSmoother& of()
    {
        constexpr auto slot = smoothed_fields::slotOf (field);
        static_assert (slot < count, "the parameter table gives this field no ramp");
        return smoothers[slot];
    }

    // Advances a stage's smoother across its block.
    template <float EngineParameters::*field>
    SmoothedSpan advance (int numSamples)
    {
        auto& smoother = of<field>();
        const float start = smoother.getCurrentValue();
        return { start, smoother.skip (numSamples) };
    }

    // Advances by the block every smoother but those its stages advance themselves.
    template <float EngineParameters::*... advancedByStages>
    void skipAllBut (int numSamples)
    {
        static constexpr auto atBlockEnd = [] {
            std::array<bool, count> skipped {};
            skipped.fill (true);
            ((skipped[smoothed_fields::slotOf (advancedByStages)] = false), ...);
            return skipped;
        }();
        for (size_t i = 0; i < count; ++i)
            if (atBlockEnd[i])
                smoothers[i].skip (numSamples);
    }

private:
    static constexpr auto count = smoothed_fields::count;
    static constexpr auto& rows = smoothed_fields::rows;
    std::array<LinearSmoother, count> smoothers;
    EngineParameters blockStart, lastParams;
    bool fresh = true, standingStill = false;
};
