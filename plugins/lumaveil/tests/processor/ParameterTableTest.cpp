/*
 * Guards the parameters from both sides: what a host reads of them, and which engine field each
 * one drives. For the host side, the layout is written out as text and compared, like the default
 * state's XML, with stored copies. For the engine side, cases() builds one change per entry, and
 * each is applied to a fresh processor between two processed blocks. The engine's fields are
 * flattened into a vector of numbers before and after, so one comparison shows both that the right
 * field moved and that its neighbours did not.
 */
#include "HostDriver.h"
#include "HostFacingLayout.h"
#include "LumaveilProcessor.h"
#include "ParameterAccess.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
// Nine significant digits are enough to tell any two different floats apart, so even the smallest
// change of a range or default alters the text.
juce::String number (double v)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.9g", v);
    return text;
}

// Everything a host reads of a parameter, with its value and text at nine points of the travel.
juce::String describeLayout (LumaveilProcessor& processor)
{
    juce::String text;
    for (auto* parameter : processor.getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto& range = p->getNormalisableRange();
        text << p->getParameterIndex() << ' ' << p->getParameterID() << " \"" << p->getName (64) << "\" label=\""
             << p->getLabel() << "\" v" << p->getVersionHint() << " auto=" << (int) p->isAutomatable()
             << " meta=" << (int) p->isMetaParameter() << " cat=" << (int) p->getCategory()
             << " discrete=" << (int) p->isDiscrete() << " bool=" << (int) p->isBoolean() << " steps=" << p->getNumSteps()
             << " inverted=" << (int) p->isOrientationInverted() << " range=" << number (range.start) << ".."
             << number (range.end) << " interval=" << number (range.interval) << " skew=" << number (range.skew)
             << " symmetric=" << (int) range.symmetricSkew << " default=" << number (p->getDefaultValue()) << " \""
             << p->getText (p->getDefaultValue(), 64) << "\"";
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p))
            text << " choices=" << choice->choices.joinIntoString ("|");
        text << " at:";
        // Eighths are exact in binary, so the points asked for carry no rounding of their own.
        for (int i = 0; i <= 8; ++i)
            text << ' ' << number (p->convertFrom0to1 ((float) i / 8.0f)) << "=\"" << p->getText ((float) i / 8.0f, 64) << "\"";
        text << "\n";
    }
    return text;
}

using P = EngineParameters;

// Which engine field each parameter feeds, written out apart from the parameter table so that a row pointing at
// the wrong field shows.
struct RealFeed
{
    const char* id;
    // A pointer to member, so the same table can read the field from whichever parameter block it
    // is applied to.
    float P::*field;
    float scale;
};

// The row number doubles as the field's index in the vector from fieldsOf, which walks this table
// in order.
constexpr RealFeed realFeeds[] = {
    { "mix", &P::mix, 1.0f },
    { "dimension", &P::dimension, 1.0f },
    { "expanse", &P::expanse, 1.0f },
    { "timbre", &P::timbre, 1.0f },
    { "ascend", &P::ascend, 1.0f },
    { "descend", &P::descend, 1.0f },
    { "drive", &P::drive, 1.0f },
    { "somnar", &P::somnar, 1.0f },
    { "shimmer", &P::shimmer, 0.9f },
    { "input_gain", &P::inputGain, 1.0f },
    { "output_gain", &P::outputGain, 1.0f },
    { "diffusion", &P::diffusion, 1.0f },
    { "damping", &P::damping, 0.8f },
    { "mod_depth", &P::modDepth, 1.0f },
    { "mod_rate", &P::modRate, 1.0f },
    { "hpf_freq", &P::hpfFreq, 1.0f },
    { "lpf_freq", &P::lpfFreq, 1.0f },
    { "ducking_amount", &P::duckingAmount, 1.0f },
    { "tilt_eq", &P::tiltEq, 1.0f },
    { "hiss", &P::hiss, 1.0f },
    { "saturation", &P::saturation, 1.0f },
    { "wow_rate", &P::wowRate, 1.0f },
    { "wow_rnd", &P::wowRnd, 1.0f },
    { "derez", &P::derez, 1.0f },
};

// Every field of the block, the routing request included, as numbers.
std::vector<double> fieldsOf (const EngineParameters& p)
{
    std::vector<double> fields;
    for (const auto& feed : realFeeds)
        fields.push_back (p.*feed.field);
    // The order must match the index constants below. Switches and choices become doubles so that
    // they share one vector with the float fields.
    for (const double other : { (double) p.filterPath, (double) p.somnarPath, (double) p.shimmerInLoop,
                                (double) p.characterPosition, (double) p.characterOrder })
        fields.push_back (other);
    return fields;
}

// With 24 rows above, these run from 24 for filterPath to 28 for characterOrder. A new row in the
// table shifts them by itself; a new entry in the second loop of fieldsOf needs its own constant
// here.
constexpr size_t filterPathField = std::size (realFeeds), somnarPathField = filterPathField + 1,
                 shimmerInLoopField = filterPathField + 2, characterPositionField = filterPathField + 3,
                 characterOrderField = filterPathField + 4;

struct Case
{
    const char* id;
    float value;     // in the parameter's own units, away from its default
    size_t field;    // the one field that must follow, or none
    double expected; // its value then
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (size_t i = 0; i < std::size (realFeeds); ++i)
    {
        LumaveilProcessor layout;
        auto* parameter = layout.getValueTreeState().getParameter (realFeeds[i].id);
        const float value = parameter->convertFrom0to1 (0.37f);
        // The product is taken in float and only then widened, because the vectors are compared
        // exactly: a product taken in double could differ in the last digits.
        all.push_back ({ realFeeds[i].id, value, i, (double) (value * realFeeds[i].scale) });
    }
    // One past the last index, 24 + 5 = 29, which equals the size of the vector and so marks a
    // parameter that feeds no field. It has to grow with fieldsOf.
    const size_t none = filterPathField + 5;
    all.push_back ({ "filter_path", 1.0f, filterPathField, 1.0 });
    all.push_back ({ "somnar_path", 1.0f, somnarPathField, 1.0 });
    // Switched off rather than on, since this path is on by default and setting it to 1 would
    // change nothing.
    all.push_back ({ "shimmer_path", 0.0f, shimmerInLoopField, 0.0 });
    all.push_back ({ "char_pos", 2.0f, characterPositionField, 2.0 });
    all.push_back ({ "char_order", 4.0f, characterOrderField, 4.0 });
    all.push_back ({ "gate", -40.5f, none, 0.0 });
    all.push_back ({ "early_mod", 0.6f, none, 0.0 });
    return all;
}

std::vector<double> fieldsAfterOneBlock (LumaveilProcessor& processor, HostDriver& host)
{
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    // Without this call a changed char_pos would not have reached the routing word when the block
    // runs, because automation alone does not write it.
    processor.updateRoutingWord(); // as the timer would
    host.process (block);
    return fieldsOf (processor.getEngineParameters());
}
} // namespace

TEST (ParameterTable, HostsSeeTheLayoutAndDefaultStateTheyAlwaysSaw)
{
    LumaveilProcessor processor;
    EXPECT_EQ (describeLayout (processor), juce::String (expectedLayout));

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    // JUCE writes XML with CR LF line ends, while the stored text is compared with plain LF.
    EXPECT_EQ (xml->toString().replace ("\r\n", "\n"), juce::String (expectedDefaultState));
}

TEST (ParameterTable, EachEngineFieldFollowsItsOwnParameter)
{
    for (const auto& c : cases())
    {
        LumaveilProcessor processor;
        HostDriver host (processor);
        host.initialise (48000.0);
        auto expected = fieldsAfterOneBlock (processor, host);
        const bool feedsAField = c.field < expected.size();
        if (feedsAField)
        {
            // Guards against an empty check: if the default already equalled the expected value,
            // the case would pass even with the parameter connected to nothing.
            ASSERT_NE (expected[c.field], c.expected) << c.id << " must move away from its default";
            expected[c.field] = c.expected;
        }

        setPlainValue (processor, c.id, c.value);
        // For gate and early_mod, expected is still the untouched first reading, so a change in
        // any listed field fails the case.
        EXPECT_EQ (fieldsAfterOneBlock (processor, host), expected) << c.id;
    }
}
