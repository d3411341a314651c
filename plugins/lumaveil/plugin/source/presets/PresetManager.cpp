/*
 * Turns a row of the factory table into parameter changes and answers lookups by row index.
 * loadPreset checks the index, records it as current and passes the values one by one to apply,
 * which looks up the parameter by id and converts the plain value to the host's 0 to 1 scale.
 */
#include "PresetManager.h"

namespace
{
// A negative index wraps to a huge unsigned value, so one comparison rejects both ends: -1 becomes
// 4294967295, which is not below 23.
bool isFactoryIndex (int index) { return (unsigned) index < (unsigned) numFactoryPresets; }
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameters) : valueTreeState (parameters) {}

juce::String PresetManager::getPresetName (int index) const
{
    return isFactoryIndex (index) ? juce::String::fromUTF8 (factoryPresets[(size_t) index].name) : juce::String();
}

juce::String PresetManager::getPresetFolder (int index) const
{
    return isFactoryIndex (index) ? juce::String::fromUTF8 (presetFolders[(size_t) index]) : juce::String();
}

const FactoryPreset* PresetManager::loadPreset (int index)
{
    if (! isFactoryIndex (index))
        return nullptr;
    // Set only after the check, so a rejected index leaves the current preset's name as it was.
    currentPreset = index;
    const auto& row = factoryPresets[(size_t) index];
    const auto onOff = [] (bool on) { return on ? 1.0f : 0.0f; };

    apply ("dimension", row.dimension);
    apply ("expanse", row.expanse);
    apply ("timbre", row.timbre);
    apply ("ascend", row.ascend);
    apply ("descend", row.descend);
    apply ("drive", row.drive);
    apply ("somnar", row.somnar);
    apply ("shimmer", row.shimmer);
    apply ("mod_depth", row.modDepth);
    apply ("mod_rate", row.modRate);
    apply ("diffusion", row.diffusion);
    apply ("damping", row.damping);
    apply ("hpf_freq", row.hpfFreq);
    apply ("lpf_freq", row.lpfFreq);
    apply ("ducking_amount", row.duckingAmount);
    apply ("tilt_eq", row.tiltEq);
    apply ("hiss", row.hiss);
    apply ("saturation", row.saturation);
    // A stored -100 (gate off) becomes -81, which the parameter snapshot turns back into -100.
    apply ("gate", std::clamp (row.gate, -81.0f, 0.0f));
    apply ("wow_rate", row.wowRate);
    apply ("wow_rnd", row.wowRnd);
    apply ("filter_path", onOff (row.filterPath));
    apply ("somnar_path", onOff (row.somnarPath));
    // One order becomes two parameters: CharacterShimmerReverb sends shimmer_path 1 and char_pos
    // 0.
    apply ("shimmer_path", onOff (isShimmerInLoop (row.order)));
    apply ("char_pos", (float) characterPositionOf (row.order));
    apply ("derez", row.derez);
    apply ("char_order", (float) row.charOrder);
    return &row;
}

// Sent whether or not the value changes, so every load is the same 27 gestures.
void PresetManager::apply (const char* parameterId, float value)
{
    auto* parameter = valueTreeState.getParameter (parameterId);
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    parameter->beginChangeGesture();
    // Snapping comes first, so the conversion gets a value inside the parameter's range and on its
    // step.
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
    parameter->endChangeGesture();
}
