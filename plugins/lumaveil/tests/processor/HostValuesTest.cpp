/*
 * Checks that parameter values stay exactly on their legal steps when they pass through the
 * normalised 0 to 1 form and through saved state, and which value notifications a listener
 * receives. The LegalValues tests compare floats for exact equality, because a value one rounding
 * error off is the failure they look for. State travels as a binary block: savedXml unpacks what
 * the processor writes, and restoreXml packs hand-written XML the same way before handing it over.
 * The Lv2HostValues tests attach a ValueRecorder before preparing and restoring, then look at what
 * it collected.
 */
#include "HostDriver.h"
#include "LumaveilProcessor.h"
#include "ParameterAccess.h"

#include <gtest/gtest.h>

namespace
{
// The parameter has to derive from RangedAudioParameter, because the cast's result is dereferenced
// directly.
juce::RangedAudioParameter& ranged (juce::AudioProcessorParameter* parameter)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (parameter);
}

// Every value the parameter's range allows: its interval's steps, the gain law's thousandths, a choice's indices.
std::vector<float> legalValues (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    const float step = range.interval > 0.0f ? range.interval : 0.001f;
    std::vector<float> values;
    // Each value is computed from k, so rounding errors do not add up along the range. The half
    // step of slack keeps the end value in: from 0 to 1 in steps of 0.001, k = 1000 passes even if
    // it lands just above 1, while k = 1001 gives 1.001, beyond the 1.0005 limit.
    for (int k = 0; range.start + (float) k * step <= range.end + step * 0.5f; ++k)
        values.push_back (range.snapToLegalValue (range.start + (float) k * step));
    return values;
}

std::unique_ptr<juce::XmlElement> savedXml (LumaveilProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// Returns the attribute's text, so tests can tell "2.0" from "1.99999988079071". Only direct
// children are searched, and an id that is not found gives an empty string.
juce::String savedValue (const juce::XmlElement& state, const char* id)
{
    for (const auto* child : state.getChildIterator())
        if (child->getStringAttribute ("id") == id)
            return child->getStringAttribute ("value");
    return {};
}

// The text must be well-formed XML, since the parsed element is dereferenced at once.
void restoreXml (LumaveilProcessor& processor, const juce::String& text)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), block);
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Counts what the processor tells its listeners (the LV2 wrapper is one) about parameter values.
struct ValueRecorder : juce::AudioProcessorListener
{
    // A repeated notification overwrites its entry in values but still adds to calls, so
    // values.size() counts distinct parameters.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values[index] = value; ++calls; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, float> values;
    int calls = 0;
};
} // namespace

TEST (LegalValues, EveryParameterStartsOnItsLegalDefault)
{
    LumaveilProcessor processor;
    for (auto* parameter : processor.getParameters())
    {
        auto& p = ranged (parameter);
        const float raw = plainValue (processor, p.getParameterID().toRawUTF8());
        // getDefaultValue is normalised, so it is converted back before it can be compared with
        // the plain value.
        const float legalDefault = p.convertFrom0to1 (p.getDefaultValue());
        EXPECT_EQ (raw, legalDefault) << p.getParameterID();
        EXPECT_EQ (p.getNormalisableRange().snapToLegalValue (raw), raw) << p.getParameterID();
    }
    EXPECT_EQ (plainValue (processor, "dimension"), 2.0f);

    // Saved as what the user sees, not as the default taken once round the normalised range.
    const auto state = savedXml (processor);
    EXPECT_EQ (savedValue (*state, "dimension"), "2.0");
    EXPECT_EQ (savedValue (*state, "mod_rate"), "1.0");
}

TEST (LegalValues, EveryLegalValueSurvivesTheHostsNormalisedValue)
{
    LumaveilProcessor processor;
    for (auto* parameter : processor.getParameters())
    {
        auto& p = ranged (parameter);
        const auto id = p.getParameterID();
        std::vector<float> changed;
        for (const float value : legalValues (p))
        {
            p.setValueNotifyingHost (p.convertTo0to1 (value));
            if (! juce::exactlyEqual (plainValue (processor, id.toRawUTF8()), value)
                || ! juce::exactlyEqual (p.convertFrom0to1 (p.getValue()), value))
                changed.push_back (value);
        }
        EXPECT_TRUE (changed.empty()) << id << ": " << changed.size() << " legal values move, the first "
                                      << (changed.empty() ? 0.0f : changed.front());
    }
}

TEST (LegalValues, AStateRestoresAndSavesLegalValues)
{
    // As today's defaults were saved before, and a legacy state with a value off the interval.
    for (const char* text : { "<LumaveilParameters paramSchema=\"141\"><PARAM id=\"dimension\" value=\"1.99999988079071\"/>"
                              "<PARAM id=\"mod_rate\" value=\"0.9999999403953552\"/></LumaveilParameters>",
                              "<TessiveParameters><PARAM id=\"distance\" value=\"1.99999988079071\"/>"
                              "<PARAM id=\"mod_rate\" value=\"1.004\"/></TessiveParameters>" })
    {
        LumaveilProcessor processor;
        // The default is already 2, so dimension is moved away first; otherwise the check below
        // would pass even if the restore did nothing.
        setPlainValue (processor, "dimension", 3.0f);
        restoreXml (processor, text);
        // The second state has no dimension entry: its distance value must arrive here, rounded to
        // 2.
        EXPECT_EQ (plainValue (processor, "dimension"), 2.0f) << text;
        EXPECT_EQ (plainValue (processor, "mod_rate"), 1.0f) << text;
        const auto state = savedXml (processor);
        EXPECT_EQ (savedValue (*state, "dimension"), "2.0") << text;
        EXPECT_EQ (savedValue (*state, "mod_rate"), "1.0") << text;
    }

    // A value already at its parameter's current one, off by a rounding error, is saved as the legal one too.
    LumaveilProcessor processor;
    restoreXml (processor, "<LumaveilParameters paramSchema=\"141\"><PARAM id=\"dimension\" value=\"1.99999988079071\"/>"
                           "</LumaveilParameters>");
    EXPECT_EQ (savedValue (*savedXml (processor), "dimension"), "2.0");
}

TEST (Lv2HostValues, AnLv2HostIsToldEveryValueAfterPreparingAndAfterARestore)
{
    // The constructor picks up this type, so it is set just before and put back right after; the
    // second processor below is then not an LV2 one.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    LumaveilProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ValueRecorder recorder;
    processor.addListener (&recorder);

    processor.prepareToPlay (48000.0, 512);
    // Nothing has changed a value yet, so these calls come from preparing alone.
    EXPECT_EQ (recorder.calls, 31);
    EXPECT_EQ (recorder.values[1], processor.getParameters()[1]->getValue()); // dimension at its default

    LumaveilProcessor other;
    setPlainValue (other, "mix", 1.0f);
    juce::MemoryBlock state;
    other.getStateInformation (state);
    // Assigning in place clears the counts but keeps the object's address, so it stays registered.
    recorder = {};
    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (recorder.values.size(), 31u);
    EXPECT_EQ (recorder.values[0], 1.0f);
    // The recorder is declared after the processor and destroyed first, so it must be unregistered
    // before the scope ends.
    processor.removeListener (&recorder);
}

TEST (Lv2HostValues, OtherHostsAreToldOnlyOfChanges)
{
    LumaveilProcessor processor;
    ValueRecorder recorder;
    processor.addListener (&recorder);
    HostDriver host (processor);
    host.initialise (48000.0);
    const auto state = host.saveState();
    // The state is the processor's own and nothing was changed in between, so restoring it brings
    // no new value to report.
    host.restoreState (state.getData(), (int) state.getSize());
    EXPECT_EQ (recorder.calls, 0);
    processor.removeListener (&recorder);
}
