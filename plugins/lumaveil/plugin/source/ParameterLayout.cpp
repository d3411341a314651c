/*
 * Builds the JUCE parameters for the processor's value tree from the rows of parameterTable. The
 * kind of a row picks the parameter class, and real-valued rows also get a range with its own
 * curve. Table order must be kept, because it becomes the host's parameter order and the processor
 * indexes its values by it.
 */
#include "ParameterLayout.h"

#include "ParameterTable.h"

#include <cmath>

namespace
{
juce::NormalisableRange<float> rangeOf (const ParameterRange& r)
{
    switch (r.shape)
    {
        case ParameterRange::Shape::gain: return gainRange();
        case ParameterRange::Shape::centred:
        {
            juce::NormalisableRange<float> range { r.start, r.end, r.interval };
            // Chooses the skew that puts the given centre at normalised 0.5, so the centre must
            // lie strictly between start and end. For 0 to 10 with centre 1 the skew is about
            // 0.301.
            range.setSkewForCentre (r.skewOrCentre);
            return range;
        }
        case ParameterRange::Shape::skewed: break;
    }
    // Here skewOrCentre is used directly as the skew factor, where 1 is linear.
    return { r.start, r.end, r.interval, r.skewOrCentre, false };
}

juce::StringArray namesOf (std::span<const char* const> names) { return { names.data(), (int) names.size() }; }

std::unique_ptr<juce::RangedAudioParameter> createParameter (const ParameterSpec& spec)
{
    const juce::ParameterID id { spec.id, 1 };
    switch (spec.kind)
    {
        case ParameterKind::toggle:
            return std::make_unique<juce::AudioParameterBool> (
                id, spec.name, spec.defaultValue >= 0.5f, juce::AudioParameterBoolAttributes().withAutomatable (spec.automatable));
        case ParameterKind::choice:
            // The default of a choice is an index into its names, stored as a float in the table.
            return std::make_unique<juce::AudioParameterChoice> (
                id, spec.name, namesOf (spec.choices), (int) spec.defaultValue,
                juce::AudioParameterChoiceAttributes().withAutomatable (spec.automatable));
        case ParameterKind::real: break;
    }
    return std::make_unique<juce::AudioParameterFloat> (id, spec.name, rangeOf (spec.range), spec.defaultValue,
                                                        juce::AudioParameterFloatAttributes().withAutomatable (spec.automatable));
}
} // namespace

juce::NormalisableRange<float> gainRange()
{
    // Two straight lines meet at normalised 0.75, value 0.909, and the first two functions must
    // stay exact inverses. Normalised 0.5 gives 0.606 and 0.606 gives 0.5 again. They ignore the
    // range ends passed in, so the constants hold only for 0 to 1.
    return {
        0.0f, 1.0f,
        [] (float, float, float normalised)
        { return normalised <= 0.75f ? normalised / 0.75f * 0.909f : (normalised - 0.75f) * 4.0f * 0.091f + 0.909f; },
        [] (float, float, float value)
        { return value <= 0.909f ? value / 0.909f * 0.75f : (value - 0.909f) / 0.091f * 0.25f + 0.75f; },
        [] (float, float, float value) { return std::round (value * 1000.0f) / 1000.0f; },
    };
}

juce::StringArray characterOrderNames() { return namesOf (characterOrderChoices); }

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    for (const auto& spec : parameterTable)
        parameters.push_back (createParameter (spec));
    return { std::make_move_iterator (parameters.begin()), std::make_move_iterator (parameters.end()) };
}
