#include "ParameterLayout.h"

#include <cmath>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

juce::NormalisableRange<float> skewed (float start, float end, float interval, float skew)
{
    return { start, end, interval, skew, false };
}

juce::NormalisableRange<float> centred (float start, float end, float interval, float centre)
{
    juce::NormalisableRange<float> range { start, end, interval };
    range.setSkewForCentre (centre);
    return range;
}

juce::NormalisableRange<float> linear (float start, float end, float interval) { return skewed (start, end, interval, 1.0f); }

struct Builder
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;

    void real (const char* id, const char* name, juce::NormalisableRange<float> range, float defaultValue,
               bool automatable = true)
    {
        parameters.push_back (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { id, 1 }, name, range, defaultValue,
            juce::AudioParameterFloatAttributes().withAutomatable (automatable)));
    }

    void toggle (const char* id, const char* name, bool defaultValue, bool automatable = true)
    {
        parameters.push_back (std::make_unique<juce::AudioParameterBool> (
            juce::ParameterID { id, 1 }, name, defaultValue,
            juce::AudioParameterBoolAttributes().withAutomatable (automatable)));
    }

    void choice (const char* id, const char* name, const juce::StringArray& names)
    {
        parameters.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, names, 0));
    }
};
} // namespace

juce::NormalisableRange<float> gainRange()
{
    return {
        0.0f, 1.0f,
        [] (float, float, float normalised)
        { return normalised <= 0.75f ? normalised / 0.75f * 0.909f : (normalised - 0.75f) * 4.0f * 0.091f + 0.909f; },
        [] (float, float, float value)
        { return value <= 0.909f ? value / 0.909f * 0.75f : (value - 0.909f) / 0.091f * 0.25f + 0.75f; },
        [] (float, float, float value) { return std::round (value * 1000.0f) / 1000.0f; },
    };
}

juce::StringArray characterOrderNames()
{
    return { "Drive Somnar Derez", "Drive Derez Somnar", "Somnar Drive Derez",
             "Somnar Derez Drive", "Derez Drive Somnar", "Derez Somnar Drive" };
}

juce::StringArray characterPositionNames() { return { "First", "Middle", "Last" }; }

Layout createParameterLayout()
{
    Builder b;
    b.real ("mix", "Mix", skewed (0.0f, 1.0f, 0.001f, 0.5f), 0.164f);
    b.real ("dimension", "Dimension", centred (0.5f, 5.0f, 0.01f, 2.0f), 2.0f);
    b.real ("expanse", "Expanse", skewed (0.0f, 40.0f, 0.01f, 0.5f), 3.99f);
    b.real ("timbre", "Timbre", linear (0.0f, 1.0f, 0.001f), 0.5f, false);
    b.real ("ascend", "Ascend", linear (0.0f, 1.0f, 0.001f), 0.0f);
    b.real ("descend", "Descend", linear (0.0f, 1.0f, 0.001f), 0.0f);
    b.real ("drive", "Drive", linear (0.0f, 1.0f, 0.001f), 0.2f);
    b.real ("somnar", "Somnar", linear (0.0f, 1.0f, 0.001f), 0.304f);
    b.real ("shimmer", "Shimmer", linear (0.0f, 1.0f, 0.001f), 0.0f);
    b.real ("input_gain", "Input", gainRange(), 0.909f);
    b.real ("output_gain", "Output", gainRange(), 0.909f);
    b.real ("mod_depth", "Mod Depth", linear (0.0f, 1.0f, 0.001f), 0.5f);
    b.real ("mod_rate", "Mod Rate", skewed (0.0f, 10.0f, 0.01f, 0.4f), 1.0f);
    b.real ("diffusion", "Diffusion", linear (0.0f, 1.0f, 0.001f), 1.0f);
    b.real ("damping", "Damping", linear (0.0f, 1.0f, 0.001f), 0.903f);
    b.real ("hpf_freq", "HPF", skewed (30.0f, 1000.0f, 1.0f, 0.35f), 80.0f);
    b.real ("lpf_freq", "LPF", skewed (500.0f, 20000.0f, 1.0f, 0.35f), 4000.0f);
    b.real ("early_mod", "Early Mod", linear (0.0f, 1.0f, 0.001f), 0.0f, false);
    b.real ("ducking_amount", "Ducking", linear (0.0f, 1.0f, 0.001f), 0.0f);
    b.real ("tilt_eq", "Tilt EQ", linear (-12.0f, 12.0f, 0.01f), 0.0f);
    b.real ("hiss", "Somnar Hiss", linear (0.0f, 1.0f, 0.001f), 0.0f);
    b.real ("saturation", "Saturation", linear (0.0f, 1.0f, 0.001f), 1.0f, false);
    b.real ("gate", "Gate", linear (-81.0f, 0.0f, 0.1f), -81.0f, false);
    b.real ("wow_rate", "Somnar Rate", centred (0.0f, 4.0f, 0.001f, 0.1f), 0.1f, false);
    b.real ("wow_rnd", "Somnar Mod", centred (0.0f, 4.0f, 0.001f, 1.0f), 1.0f);
    b.toggle ("filter_path", "Filter Path", false);
    b.toggle ("somnar_path", "Somnar Path", false, false);
    b.toggle ("shimmer_path", "Shimmer Path", true);
    b.choice ("char_pos", "Character Position", characterPositionNames());
    b.real ("derez", "Derez", linear (0.0f, 1.0f, 0.001f), 0.0f);
    b.choice ("char_order", "Character Order", characterOrderNames());

    return { std::make_move_iterator (b.parameters.begin()), std::make_move_iterator (b.parameters.end()) };
}
