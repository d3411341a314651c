/*
 * Turns text into normalised parameter values and applies them to a processor.
 * applyParameterSetting splits the setting, looks the parameter up by its id and hands the value
 * text to parseParameterValue, which treats choices, switches and plain ranges differently. The
 * parameter is touched only after all of this has succeeded, so a refused setting changes nothing
 * and leaves its reason in the error string.
 */
#include "ParameterText.h"

#include <cmath>
#include <cstdlib>

namespace
{
// The whole trimmed text has to be one finite number: "1.5" passes, while "1.5 s", "nan", "inf"
// and blank text give no value.
std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double value = std::strtod (utf8.c_str(), &end);
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->getParameterID() == id)
            return ranged;
    return nullptr;
}
} // namespace

std::optional<float> parseParameterValue (const juce::RangedAudioParameter& parameter, const juce::String& text,
                                          juce::String& error)
{
    const auto id = parameter.getParameterID();

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        const auto& names = choice->choices;
        int index = names.indexOf (text.trim(), true);
        // Names come first, so a number is read as an index only when no name matches it. With
        // three names "2" and "2.0" pass, while "1.5", "-1" and "3" leave the index at -1. The
        // range is checked as a double, before the cast, so a huge number cannot overflow the int.
        if (index < 0)
            if (const auto number = parseNumber (text); number && juce::exactlyEqual (*number, std::floor (*number)))
                index = *number >= 0 && *number < names.size() ? (int) *number : -1;
        if (index < 0)
        {
            error = id + " takes an index 0.." + juce::String (names.size() - 1) + " or one of: " + names.joinIntoString (", ");
            return std::nullopt;
        }
        return parameter.convertTo0to1 ((float) index);
    }

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        const auto word = text.trim().toLowerCase();
        if (word == "1" || word == "on" || word == "true")
            return 1.0f;
        if (word == "0" || word == "off" || word == "false")
            return 0.0f;
        error = id + " is a switch: 0 or 1";
        return std::nullopt;
    }

    const auto& range = parameter.getNormalisableRange();
    const auto number = parseNumber (text);
    // Checked before snapping, so a value outside the range is refused with a message instead of
    // being pulled to the nearest limit.
    if (! number || *number < range.start || *number > range.end)
    {
        error = id + " takes a number from " + juce::String (range.start) + " to " + juce::String (range.end);
        return std::nullopt;
    }
    return range.convertTo0to1 (range.snapToLegalValue ((float) *number));
}

bool applyParameterSetting (juce::AudioProcessor& processor, const juce::String& setting, juce::String& error)
{
    // The first equals sign splits, so "a=b=c" has the id "a" and the value "b=c". Without one
    // this is the whole text, which the next check refuses.
    const auto id = setting.upToFirstOccurrenceOf ("=", false, false).trim();
    if (! setting.contains ("="))
    {
        error = "expected id=value, got '" + setting + "'";
        return false;
    }

    auto* parameter = findParameter (processor, id);
    if (parameter == nullptr)
    {
        error = "unknown parameter '" + id + "' (see --list-params)";
        return false;
    }

    const auto normalised = parseParameterValue (*parameter, setting.fromFirstOccurrenceOf ("=", false, false), error);
    // The message has already been set by parseParameterValue.
    if (! normalised)
        return false;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (*normalised);
    parameter->endChangeGesture();
    return true;
}
