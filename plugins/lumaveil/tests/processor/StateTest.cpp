/*
 * Checks how the processor writes its state to a binary block and reads it back: the saved layout,
 * the round trip, migration of older states, refusal of bad data and the engine reset that goes
 * with a restore. Restore tests typically wrap XML text in the framework's binary form, hand it to
 * an instance that makeDirty has moved off its defaults, and compare parameters through plainValue
 * or allValues and the plain fields through allFields. RingingProcessor supplies a sounding tail,
 * whose level shows whether the engine was reset.
 */
#include "HostDriver.h"
#include "LumaveilProcessor.h"
#include "ParameterAccess.h"
#include "PluginState.h"
#include "RingingProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

namespace
{
// The text must be well formed: parseXML returns null for text it cannot read, and the result is
// dereferenced at once. Malformed or very deep text goes through wrapText instead.
juce::MemoryBlock wrap (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
    return block;
}

// The framework's wrapper around text that is not parsed here: the marker, the length and the text.
juce::MemoryBlock wrapText (const juce::String& text)
{
    const auto bytes = (juce::uint32) text.getNumBytesAsUTF8();
    // The length leaves out the terminator, which the append below includes. A two-character ASCII
    // text gives 8 header bytes, a length of 2 and 11 bytes in all.
    const juce::uint32 header[] = { 0x21324356, bytes };
    juce::MemoryBlock block (header, sizeof (header));
    block.append (text.toRawUTF8(), bytes + 1);
    return block;
}

// A state that is well-formed but far deeper than any state: the framework's parser would overflow the stack.
juce::String deeplyNested (int depth)
{
    // The root is a level too, so depth 3 nests four elements. The mix entry stands ahead of the
    // nesting, so a restore that applied the part read so far would show as 0.9.
    return "<LumaveilParameters paramSchema=\"141\"><PARAM id=\"mix\" value=\"0.9\"/>"
           + juce::String::repeatedString ("<MidiMappings>", depth) + juce::String::repeatedString ("</MidiMappings>", depth)
           + "</LumaveilParameters>";
}

std::unique_ptr<juce::XmlElement> unwrap (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

void restore (LumaveilProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Away from every value a restore could add or default to, so a parameter the state leaves alone is visible.
struct Setting
{
    const char* id;
    float value;
};

// Plain values in each parameter's own range, not normalised. For example mix is 0.5 here but
// defaults to 0.164, and char_pos is 1 here but is filled in as 2.
constexpr Setting dirtyValues[] = {
    { "mix", 0.5f },     { "dimension", 3.0f },  { "expanse", 12.0f },     { "hiss", 0.25f },     { "saturation", 0.4f },
    { "derez", 0.6f },   { "char_order", 3.0f }, { "shimmer_path", 1.0f }, { "char_pos", 1.0f },  { "somnar", 0.9f },
    { "drive", 0.7f },   { "hpf_freq", 200.0f },
};

void makeDirty (LumaveilProcessor& processor)
{
    for (const auto& setting : dirtyValues)
        setPlainValue (processor, setting.id, setting.value);
    // False on purpose: a state without this attribute restores it as true, so true would hide a
    // restore that did nothing.
    processor.hissEnabled = false;
    processor.presetIndex = 7;
    processor.autoGainEnabled = true;
    processor.ascendDescendLinked = true;
    processor.editorWidth = 812;
    processor.editorHeight = 401;
    processor.advancedOpen = true;
}

// getValue is normalised to 0..1 and the order is the processor's own, so two instances can be
// compared element by element.
std::vector<float> allValues (LumaveilProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Booleans become 0 or 1 so that one comparison covers all the fields. A new field has to be added
// here and in makeDirty, or the round trip will not notice that it is lost.
std::vector<int> allFields (const LumaveilProcessor& processor)
{
    return { processor.hissEnabled.load(),  processor.presetIndex.load(),         processor.autoGainEnabled.load(),
             processor.ascendDescendLinked.load(), processor.editorWidth.load(), processor.editorHeight.load(),
             processor.advancedOpen.load() };
}

} // namespace

TEST (PluginState, SaveWritesTheEightRootAttributesInOrderAndOneParamPerParameter)
{
    LumaveilProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto xml = unwrap (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "LumaveilParameters");

    const char* names[] = { "hissEnabled", "presetIndex", "autoGainEnabled", "ascendDescendLinked",
                            "editorWidth", "editorHeight", "advancedOpen", "paramSchema" };
    // Stops the test on a wrong count, because the loop below reads eight attributes by index.
    ASSERT_EQ (xml->getNumAttributes(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), names[i]);
        // A fresh instance saves hissEnabled as 0, although a state that lacks the attribute
        // restores it as true.
        EXPECT_EQ (xml->getAttributeValue (i), i == 7 ? "141" : "0") << names[i];
    }

    juce::StringArray ids;
    for (const auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_TRUE (child->hasAttribute ("value")) << child->getStringAttribute ("id");
        ids.add (child->getStringAttribute ("id"));
    }
    // The membership check below would let a duplicated or extra entry through; the count catches
    // it. Adding a parameter means changing this number.
    EXPECT_EQ (ids.size(), 31);
    for (auto* parameter : processor.getParameters())
        EXPECT_TRUE (ids.contains (dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID()));
}

TEST (PluginState, SaveRestoreSaveIsIdenticalAndRestoresEveryValueAndField)
{
    LumaveilProcessor original;
    makeDirty (original);
    juce::MemoryBlock first;
    original.getStateInformation (first);

    // Starts at its defaults while the original is dirty, so a skipped value shows up. The
    // comparison is exact, so the saved text must carry enough digits to give back the same
    // floats.
    LumaveilProcessor restored;
    restore (restored, first);
    EXPECT_EQ (allValues (restored), allValues (original));
    EXPECT_EQ (allFields (restored), allFields (original));

    juce::MemoryBlock second;
    restored.getStateInformation (second);
    // Compares raw bytes, so the order of attributes and children and the way numbers are written
    // must be stable too.
    EXPECT_EQ (second, first);
}

TEST (PluginState, RestoreResetsTheEngine)
{
    RingingProcessor rig (makeDirty);
    juce::MemoryBlock state;
    // The state comes from the same instance, so the later drop in the tail is due to the engine
    // reset and not to different settings.
    rig.processor.getStateInformation (state);

    rig.excite();
    // Without a tail to begin with, silence after the restore would prove nothing.
    ASSERT_GT (rig.tailLevel(), 1e-3f);
    restore (rig.processor, state);
    EXPECT_LT (rig.tailLevel(), 1e-6f);
}

// Each old state is restored into an instance whose values differ from anything the state could give.
TEST (PluginState, MigratesOlderSchemasAndLegacyIds)
{
    struct Case
    {
        const char* name;
        // Finite is judged as a float: 1e300 fits a double but not a float, so dimension falls
        // back to its default of 2.
        const char* xml;
        // Lists just the parameters a case is about. If two old ids lead to the same new one the
        // later entry wins, so 0.2 followed by 0.6 gives somnar 0.6. Below schema 141 an absent
        // hiss becomes 1, but a hiss entry without a value takes its default of 0.
        std::vector<Setting> expected;
    };

    // Below schema 141, hiss and saturation go from v to (v + 1) / 2, except that 0 becomes 1: -1
    // gives 0, 0.5 gives 0.75, 1 stays 1. This makes hiss 0 the probe for how the schema text was
    // read. It stays 0 if the number is 141 or more, as with " 141abc", and becomes 1 if it is
    // lower, as with "v141", which reads as 0.
    const Case cases[] = {
        { "legacy root and ids, schema 0",
          R"(<TessiveParameters><PARAM id="tessive" value="0.4"/><PARAM id="immersion" value="0.3"/>
             <PARAM id="distance" value="1.5"/><PARAM id="glow" value="0.1"/><PARAM id="hiss" value="0"/>
             <PARAM id="saturation" value="1"/></TessiveParameters>)",
          { { "somnar", 0.4f }, { "mix", 0.3f }, { "dimension", 1.5f }, { "drive", 0.1f }, { "hiss", 1.0f },
            { "saturation", 1.0f }, { "shimmer_path", 0.0f }, { "char_pos", 2.0f }, { "derez", 0.0f },
            { "char_order", 0.0f } } },
        { "the other two legacy somnar ids",
          R"(<LumaveilParameters><PARAM id="tessive_mod" value="0.2"/><PARAM id="nuvelle_mod" value="0.6"/>
             </LumaveilParameters>)",
          { { "somnar", 0.6f } } },
        { "bipolar hiss and saturation below schema 141",
          R"(<LumaveilParameters paramSchema="140"><PARAM id="hiss" value="-1"/><PARAM id="saturation" value="0.5"/>
             </LumaveilParameters>)",
          { { "hiss", 0.0f }, { "saturation", 0.75f } } },
        { "saturation 0 means full",
          R"(<LumaveilParameters><PARAM id="hiss" value="0.5"/><PARAM id="saturation" value="0"/></LumaveilParameters>)",
          { { "hiss", 0.75f }, { "saturation", 1.0f } } },
        { "old state without hiss gets it on, other missing parameters take their defaults",
          R"(<LumaveilParameters paramSchema="12"/>)", { { "hiss", 1.0f }, { "mix", 0.164f }, { "expanse", 3.99f } } },
        { "schema 141 keeps hiss and saturation",
          R"(<LumaveilParameters paramSchema="141"><PARAM id="hiss" value="0"/><PARAM id="saturation" value="0"/>
             </LumaveilParameters>)",
          { { "hiss", 0.0f }, { "saturation", 0.0f } } },
        { "a later schema is not migrated",
          R"(<LumaveilParameters paramSchema="200"><PARAM id="hiss" value="0"/></LumaveilParameters>)",
          { { "hiss", 0.0f } } },
        { "schema read as atoi: digits then letters",
          R"(<LumaveilParameters paramSchema=" 141abc"><PARAM id="hiss" value="0"/></LumaveilParameters>)",
          { { "hiss", 0.0f } } },
        { "schema read as atoi: empty text is 0",
          R"(<LumaveilParameters paramSchema=""><PARAM id="hiss" value="0"/></LumaveilParameters>)",
          { { "hiss", 1.0f } } },
        { "schema read as atoi: no digits is 0",
          R"(<LumaveilParameters paramSchema="v141"><PARAM id="hiss" value="0"/></LumaveilParameters>)",
          { { "hiss", 1.0f } } },
        { "a schema-141 state lacking the later parameters gets them",
          R"(<LumaveilParameters paramSchema="141"><PARAM id="hiss" value="0.3"/></LumaveilParameters>)",
          { { "hiss", 0.3f }, { "shimmer_path", 0.0f }, { "char_pos", 2.0f }, { "derez", 0.0f },
            { "char_order", 0.0f } } },
        { "a complete current state applies unchanged",
          R"(<LumaveilParameters paramSchema="141"><PARAM id="shimmer_path" value="1"/>
             <PARAM id="char_pos" value="1"/><PARAM id="derez" value="0.25"/><PARAM id="char_order" value="5"/>
             </LumaveilParameters>)",
          { { "shimmer_path", 1.0f }, { "char_pos", 1.0f }, { "derez", 0.25f }, { "char_order", 5.0f } } },
        { "a renamed child is not value-migrated",
          R"(<LumaveilParameters><PARAM id="immersion" value="0"/></LumaveilParameters>)", { { "mix", 0.0f } } },
        { "a hiss without a value takes its default",
          R"(<LumaveilParameters><PARAM id="hiss"/></LumaveilParameters>)", { { "hiss", 0.0f } } },
        { "values that are not finite numbers restore as defaults",
          R"(<LumaveilParameters paramSchema="141"><PARAM id="mix" value="nan"/><PARAM id="expanse" value="inf"/>
             <PARAM id="hpf_freq" value="-inf"/><PARAM id="dimension" value="1e300"/>
             <PARAM id="hiss" value="NaN"/></LumaveilParameters>)",
          { { "mix", 0.164f }, { "expanse", 3.99f }, { "hpf_freq", 80.0f }, { "dimension", 2.0f },
            { "hiss", 0.0f } } },
        { "a migrated value that is not finite restores as the default",
          R"(<LumaveilParameters><PARAM id="saturation" value="nan"/></LumaveilParameters>)",
          { { "saturation", 1.0f } } },
    };

    for (const auto& c : cases)
    {
        // A new instance for each case, so no value carries over from the case before.
        LumaveilProcessor processor;
        makeDirty (processor);
        restore (processor, wrap (c.xml));
        for (const auto& e : c.expected)
            EXPECT_NEAR (plainValue (processor, e.id), e.value, 1e-6f) << c.name << ": " << e.id;
    }
}

// Numbers are read from leading digits: "12x" gives 12 and " 800px" gives 800, while "yes" gives 0
// and so false. presetIndex is kept up to 22; 23, -1 and a number too large for an int become 0.
// editorWidth has no such lower limit and keeps -5.
TEST (PluginState, RestoresTheSevenFieldsFromTheRootAttributes)
{
    struct Case
    {
        const char* attributes;
        // Absent means true, but present without digits, as in "on", means false. A non-zero
        // number such as 7 means true.
        bool hissEnabled;
        int presetIndex;
        int editorWidth;
        bool advancedOpen;
    };
    const Case cases[] = {
        { "", true, 0, 0, false },
        { R"(hissEnabled="0" presetIndex="22" editorWidth="1300" advancedOpen="1")", false, 22, 1300, true },
        { R"(hissEnabled="7" presetIndex="12x" editorWidth=" 800px" advancedOpen="yes")", true, 12, 800, false },
        { R"(hissEnabled="on" presetIndex="23")", false, 0, 0, false },
        { R"(presetIndex="-1" editorWidth="-5")", true, 0, -5, false },
        { R"(presetIndex="99999999999999999999")", true, 0, 0, false },
    };

    for (const auto& c : cases)
    {
        LumaveilProcessor processor;
        makeDirty (processor);
        restore (processor, wrap (juce::String ("<LumaveilParameters ") + c.attributes + "/>"));
        EXPECT_EQ (processor.hissEnabled.load(), c.hissEnabled) << c.attributes;
        EXPECT_EQ (processor.presetIndex.load(), c.presetIndex) << c.attributes;
        EXPECT_EQ (processor.editorWidth.load(), c.editorWidth) << c.attributes;
        EXPECT_EQ (processor.advancedOpen.load(), c.advancedOpen) << c.attributes;
        // No case names autoGainEnabled or editorHeight, so both must have dropped their dirty
        // values of true and 401.
        EXPECT_FALSE (processor.autoGainEnabled.load()) << c.attributes;
        EXPECT_EQ (processor.editorHeight.load(), 0) << c.attributes;
    }
}

// Every parameter entry is saved with a value, even after a state whose entries had none.
TEST (PluginState, EntriesWithoutAValueAreSavedWithTheirDefault)
{
    LumaveilProcessor processor;
    restore (processor, wrap (R"(<LumaveilParameters paramSchema="141"><PARAM id="hiss"/><PARAM id="mix"/>
                                   <PARAM id="derez"/><PARAM id="unknown"/></LumaveilParameters>)"));
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto xml = unwrap (block);
    ASSERT_NE (xml, nullptr);
    for (const auto* child : xml->getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");
        // An id that matches no parameter has no default to take, so its entry may be saved
        // without a value.
        if (id != "unknown")
        {
            EXPECT_TRUE (child->hasAttribute ("value")) << id;
        }
    }
    EXPECT_FLOAT_EQ (plainValue (processor, "mix"), 0.164f);
}

TEST (PluginState, DropsMidiMappingsAndDirectMidiButKeepsUnknownAttributes)
{
    LumaveilProcessor processor;
    // MidiMappings appears with content, empty and inside another element, so the removal must
    // take more than the first match and reach below the root's own children.
    restore (processor, wrap (R"(<LumaveilParameters custom="kept" directMidi="1" paramSchema="141">
                                   <MidiMappings><Map cc="1"/></MidiMappings><PARAM id="mix" value="0.2"/>
                                   <MidiMappings/><Extra><MidiMappings/></Extra></LumaveilParameters>)"));
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto xml = unwrap (block);

    EXPECT_EQ (xml->getAttributeName (0), "custom");
    EXPECT_EQ (xml->getStringAttribute ("custom"), "kept");
    EXPECT_FALSE (xml->hasAttribute ("directMidi"));
    // The eight saved attributes plus custom; the paramSchema already in the input must not be
    // doubled.
    EXPECT_EQ (xml->getNumAttributes(), 9);
    EXPECT_EQ (xml->getChildByName ("MidiMappings"), nullptr);
    ASSERT_NE (xml->getChildByName ("Extra"), nullptr);
    // getChildByName looks at direct children only, so the nested element is checked through the
    // child count of Extra.
    EXPECT_EQ (xml->getChildByName ("Extra")->getNumChildElements(), 0);
    EXPECT_FLOAT_EQ (plainValue (processor, "mix"), 0.2f);
}

// Unusable data leaves every parameter, every field and the engine's audio state as they were.
TEST (PluginState, UnusableDataChangesNothing)
{
    // The header declares a text of length 0, yet one stray byte follows it.
    juce::MemoryBlock emptyText;
    {
        const juce::uint32 header[] = { 0x21324356, 0 };
        emptyText.append (header, sizeof (header));
        emptyText.append ("x", 1);
    }
    juce::MemoryBlock notXml;
    {
        // The length of 12 matches the text exactly, so the text itself is the only ground for
        // refusal.
        const juce::uint32 header[] = { 0x21324356, 12 };
        notXml.append (header, sizeof (header));
        notXml.append ("hello world!", 12);
    }
    // In order: no data, a marker promising one byte that is not there, XML without the wrapper,
    // the two blocks above, a foreign root, nesting that is too deep, and a root holding a
    // processing instruction and loose text. The explicit size of 8 is needed because those bytes
    // contain zeros, where a string would end.
    const juce::MemoryBlock cases[] = {
        {},
        juce::MemoryBlock ("\x56\x43\x32\x21\x01\x00\x00\x00", 8),
        juce::MemoryBlock ("<LumaveilParameters/>", 21),
        emptyText,
        notXml,
        wrap ("<OtherPluginState><PARAM id=\"mix\" value=\"0.9\"/></OtherPluginState>"),
        wrapText (deeplyNested (50000)),
        wrapText ("<LumaveilParameters><PARAM id=\"mix\" value=\"0.9\"/><?p?>x</LumaveilParameters>"),
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        RingingProcessor rig (makeDirty);
        const auto values = allValues (rig.processor);
        const auto fields = allFields (rig.processor);
        // The tail must be sounding before the restore, since its survival is what shows that the
        // engine was left alone.
        rig.excite();
        restore (rig.processor, cases[i]);
        EXPECT_EQ (allValues (rig.processor), values) << "case " << i;
        EXPECT_EQ (allFields (rig.processor), fields) << "case " << i;
        EXPECT_GT (rig.tailLevel(), 1e-3f) << "case " << i << ": the engine was reset";
    }
    LumaveilProcessor processor;
    // The size must not lead to a read through the null pointer. There is nothing to compare;
    // returning is the test.
    processor.setStateInformation (nullptr, 100);
}

// Random bytes, every truncation of a real state, nesting deep enough to overflow the parser's stack and random
// corruptions of a real state: never a crash, and whatever is restored stays finite and within the parameters'
// ranges.
TEST (PluginState, SurvivesRandomAndTruncatedBlobs)
{
    LumaveilProcessor source;
    // The source is dirty and the instance under test is at its defaults, so a cut state that was
    // partly applied would be visible.
    makeDirty (source);
    juce::MemoryBlock valid;
    source.getStateInformation (valid);

    LumaveilProcessor processor;
    HostDriver host (processor);
    host.initialise (44100.0);
    std::minstd_rand random (11);
    // NaN fails both comparisons, so the range check covers values that are not finite as well. A
    // failed ASSERT leaves only the lambda, not the test.
    const auto check = [&] (const juce::MemoryBlock& blob)
    {
        restore (processor, blob);
        for (auto* parameter : processor.getParameters())
        {
            const float value = parameter->getValue();
            ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << parameter->getName (64);
        }
    };

    // Every cut that loses part of the text leaves the fresh instance exactly as it is.
    const auto defaults = allValues (processor);
    const auto fields = allFields (processor);
    // The block's last byte is the text's terminator. The longest cut has size - 2 bytes, so it
    // loses the final character too.
    for (size_t length = 0; length + 1 < valid.getSize(); ++length)
    {
        check (juce::MemoryBlock (valid.getData(), length));
        ASSERT_EQ (allValues (processor), defaults) << "cut at " << length;
        ASSERT_EQ (allFields (processor), fields) << "cut at " << length;
    }

    // Nesting as deep as a state may be is read; deeper, as text or wrapped, is refused before it is parsed.
    EXPECT_NE (PluginState::parse (deeplyNested (PluginState::maxNestingDepth - 1)), nullptr);
    // The root takes one level, so maxNestingDepth mappings are one too many, while one fewer, as
    // above, just fits.
    for (int depth : { PluginState::maxNestingDepth, 50000, 1000000 })
    {
        EXPECT_EQ (PluginState::parse (deeplyNested (depth)), nullptr) << depth;
        check (wrapText (deeplyNested (depth)));
        ASSERT_EQ (allValues (processor), defaults) << depth;
    }

    // These blobs may be applied, so settings build up from trial to trial and only their range
    // can be checked.
    for (int trial = 0; trial < 300; ++trial)
    {
        juce::MemoryBlock blob (valid);
        // Makes one to eight passes: a remainder of 0 sets flips to 1, which gives one pass at 0
        // and stops at -1. The bytes hit can be in the header or the text.
        for (int flips = 1 + (int) (random() % 8); --flips >= 0;)
            blob[(size_t) (random() % blob.getSize())] = (char) random();
        check (blob);

        // Random text behind a valid wrapper header, so the parser sees it.
        juce::MemoryBlock noise ((size_t) (8 + random() % 512));
        for (size_t i = 8; i < noise.getSize(); ++i)
            noise[i] = (char) random();
        // Fills the first 8 bytes, which the loop skipped. The length is the block size less 8, so
        // a 20-byte block declares 12.
        const juce::uint32 header[] = { 0x21324356, (juce::uint32) noise.getSize() - 8 };
        noise.copyFrom (header, 0, sizeof (header));
        check (noise);
        check (juce::MemoryBlock (noise.begin() + 8, noise.getSize() - 8));
    }

    // Whatever settings the trials left behind, the engine must still turn silence into finite
    // samples.
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    host.process (block);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (ch, i)));
}

// The host's audio thread holds the callback lock around each block; a restore on another thread replaces the
// parameters at once but resets the engine only once the block has ended.
TEST (PluginState, RestoreWaitsForARunningBlockBeforeResettingTheEngine)
{
    RingingProcessor rig (makeDirty);
    setPlainValue (rig.processor, "dimension", 1.0f);
    juce::MemoryBlock state;
    rig.processor.getStateInformation (state);
    // The saved state holds 1 and the live value is now 4, so the loop below can see the moment
    // the parameters are replaced.
    setPlainValue (rig.processor, "dimension", 4.0f);
    rig.excite();

    std::atomic<bool> restored { false };
    // Declared outside the locked scope so that the join comes after the lock is released. Joining
    // while holding it would wait forever for a restore that is itself waiting for the lock.
    std::thread restorer;
    {
        // The framework's lock can be taken again by the thread that owns it, so a restore on this
        // thread would not wait. That is why a second thread is needed.
        const juce::ScopedLock blockRunning (rig.processor.getCallbackLock());
        restorer = std::thread ([&]
                                {
                                    restore (rig.processor, state);
                                    restored = true;
                                });
        // Ends only if the restore writes the parameters before it takes the callback lock;
        // otherwise both threads would wait on each other.
        while (std::abs (plainValue (rig.processor, "dimension") - 1.0f) > 1e-4f)
            std::this_thread::yield();
        // Gives a restore that does not wait the time to finish and set the flag; checking at once
        // could pass merely by being early.
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        EXPECT_FALSE (restored.load());
    }
    restorer.join();
    EXPECT_TRUE (restored.load());
    EXPECT_LT (rig.tailLevel(), 1e-6f);
}
