/*
 * Holds a table of units and meanings keyed by parameter id, and prints a processor's parameters
 * as tab-separated text. listParameters() takes order, range and default from the processor and
 * joins the table's row by id, so the order of the table does not affect the output. Default
 * values are converted from JUCE's normalised 0..1 form to the parameter's own units before they
 * are printed. Gain knobs also get their level in decibels, worked out by the included gain law.
 */
#include "ParameterGuide.h"

#include "dsp/engine/GainLaw.h"

#include <array>

namespace
{
// Doubles as a marker: describeValue() recognises a gain knob by this unit, so a gain row with
// another text would lose its decibel figure.
constexpr const char* gainUnit = "knob 0..1";
constexpr const char* gainMeaning = "knob position on the -60..+6 dB law: 66 * value - 60 dB, so 0.909 is 0 dB, "
                                    "0.818 about -6 dB, 1 +6 dB, 0.001 and below silence";

// The ids must match the processor's parameter ids exactly. A parameter without a row is still
// listed, with its unit and meaning left empty. The array takes its size from the rows, so adding
// one needs no count.
constexpr std::array guides {
    ParameterGuide { "mix", "balance", "dry/wet balance at equal power: 0 all dry, 1 all wet" },
    ParameterGuide { "dimension", "factor", "size of the reverb tank's space" },
    ParameterGuide { "expanse", "s", "reverb decay time; below 0.1 s the chorus takes over, alone at 0" },
    ParameterGuide { "timbre", "amount", "kept in the state only: changes nothing in the sound" },
    ParameterGuide { "ascend", "amount", "level of the octave-up layer, which feeds the shimmer loop" },
    ParameterGuide { "descend", "amount", "level of the octave-down layer" },
    ParameterGuide { "drive", "amount", "amount of the drive stage (a saturator) in the character chain" },
    ParameterGuide { "somnar", "amount", "amount of the somnar tape circuit in the character chain" },
    ParameterGuide { "shimmer", "amount", "shimmer feedback: how much of the octave-up layer recirculates" },
    ParameterGuide { "input_gain", gainUnit, gainMeaning },
    ParameterGuide { "output_gain", gainUnit, gainMeaning },
    ParameterGuide { "mod_depth", "amount", "modulation depth of the reverb tank and the chorus" },
    ParameterGuide { "mod_rate", "Hz", "modulation rate of the reverb tank and the chorus" },
    ParameterGuide { "diffusion", "amount", "diffusion of the reverb tank" },
    ParameterGuide { "damping", "amount", "high-frequency damping inside the reverb tank" },
    ParameterGuide { "hpf_freq", "Hz", "high-pass corner on the wet path" },
    ParameterGuide { "lpf_freq", "Hz", "low-pass corner on the wet path; 20000 switches it off" },
    ParameterGuide { "early_mod", "amount", "kept in the state only: changes nothing in the sound" },
    ParameterGuide { "ducking_amount", "amount", "ducks the wet signal under the dry input, by up to 36 dB at 1" },
    ParameterGuide { "tilt_eq", "dB", "tilt around 1 kHz on the wet path: above 0 brighter, below darker" },
    ParameterGuide { "hiss", "amount", "tape hiss of the somnar circuit" },
    ParameterGuide { "saturation", "amount", "tape saturation of the somnar circuit" },
    ParameterGuide { "gate", "dB", "kept in the state only: changes nothing in the sound" },
    ParameterGuide { "wow_rate", "Hz", "rate of the somnar circuit's tape wow" },
    ParameterGuide { "wow_rnd", "amount", "randomness of the somnar circuit's tape wow" },
    ParameterGuide { "filter_path", "switch", "0: the filters run first on the wet path, 1: last, before the mix" },
    ParameterGuide { "somnar_path", "switch",
                     "1: the tape circuit, wow and derez process the mixed signal (only with the character chain "
                     "last, in the order Drive Somnar Derez)" },
    ParameterGuide { "shimmer_path", "switch", "1: the shimmer sits in the reverb's loop, 0: on top of the reverb" },
    ParameterGuide { "char_pos", "choice", "where the character chain sits in the rack" },
    ParameterGuide { "derez", "amount", "sample-rate and bit-depth reduction in the character chain" },
    ParameterGuide { "char_order", "choice", "order of the three character stages" },
};

// A value in its own units; a gain knob's position with the level it gives.
juce::String describeValue (const ParameterGuide* guide, float value)
{
    auto text = juce::String (value);
    // The guide may be null for a parameter that the table does not know; the plain number is then
    // the whole text.
    if (guide != nullptr && guide->unit == gainUnit)
    {
        const auto gain = gainLaw (value);
        // Rounds to a tenth of a decibel. A level of -0.006 dB becomes -0.06 after scaling and
        // rounds to negative zero, which adding 0.0 turns into plain zero.
        const auto decibels = std::round (juce::Decibels::gainToDecibels (gain) * 10.0) / 10.0 + 0.0; // no "-0.0"
        // A gain of 0 has no finite level, and gainToDecibels would return its floor value, so the
        // word is written instead.
        text << " (" << (gain > 0.0 ? juce::String (decibels, 1) + " dB" : "silence") << ")";
    }
    return text;
}
} // namespace

// The pointer leads into the static table, so it stays valid and must not be freed; an unknown id
// gives nullptr. If an id appeared twice, the first row would win.
const ParameterGuide* findParameterGuide (const juce::String& id)
{
    for (const auto& guide : guides)
        if (id == guide.id)
            return &guide;
    return nullptr;
}

void listParameters (juce::AudioProcessor& processor, std::ostream& out)
{
    // These names must keep the order of the fields in the row written at the end of the loop.
    out << "index\tid\tname\tunit\trange\tdefault\tautomatable\tmeaning\n";
    int index = 0;
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        // Skipped parameters do not advance index, so the printed numbers have no gaps but may
        // differ from the positions in the processor's own list.
        if (ranged == nullptr)
            continue;
        const auto& range = ranged->getNormalisableRange();
        // getDefaultValue() is normalised. With a linear range of 0 to 20, for example, a stored
        // default of 0.5 is converted to 10.
        const float defaultValue = range.convertFrom0to1 (ranged->getDefaultValue());
        const auto* guide = findParameterGuide (ranged->getParameterID());

        juce::String rangeText, defaultText;
        // Choices and switches are ranged parameters too, so they are tested first; the general
        // branch would print them as bare numbers.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged))
        {
            rangeText = choice->choices.joinIntoString ("|");
            // A choice's own value is its index, so the converted default selects the name to
            // print.
            defaultText = choice->choices[(int) defaultValue];
        }
        else if (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr)
        {
            rangeText = "0|1";
            defaultText = defaultValue >= 0.5f ? "1" : "0";
        }
        else
        {
            // These limits are in the parameter's own units, like the default beside them.
            rangeText = juce::String (range.start) + ".." + juce::String (range.end);
            defaultText = describeValue (guide, defaultValue);
        }
        // Missing guide texts are written as empty fields, which keeps the number of tabs the same
        // in each row. The name is limited to 64 characters.
        out << index++ << '\t' << ranged->getParameterID() << '\t' << ranged->getName (64) << '\t'
            << (guide != nullptr ? guide->unit : "") << '\t' << rangeText << '\t' << defaultText << '\t'
            << (ranged->isAutomatable() ? "yes" : "no") << '\t' << (guide != nullptr ? guide->meaning : "") << '\n';
    }
}
