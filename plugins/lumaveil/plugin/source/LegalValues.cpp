#include "LegalValues.h"

#include <cmath>

namespace LegalValues
{
void settle (juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : parameters.state)
    {
        const auto id = child.getProperty ("id").toString();
        auto* parameter = parameters.getParameter (id);
        if (parameter == nullptr)
            continue;

        // The parameter snaps what it is given, and its value tree entry reads it back from there.
        parameter->setValueNotifyingHost (parameter->getValue());
        child.setProperty ("value", parameters.getRawParameterValue (id)->load(), nullptr);
    }
}

void snapSavedValues (juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters)
{
    for (auto* child : state.getChildIterator())
    {
        const auto* parameter = parameters.getParameter (child->getStringAttribute ("id"));
        if (parameter == nullptr || ! child->hasAttribute ("value"))
            continue;

        // Read as the value tree reads it: a double narrowed to float.
        const auto saved = (float) child->getDoubleAttribute ("value");
        const auto legal = parameter->getNormalisableRange().snapToLegalValue (saved);
        if (std::isfinite (saved) && ! juce::exactlyEqual (legal, saved))
            child->setAttribute ("value", (double) legal);
    }
}
} // namespace LegalValues
