#include "ShallowXml.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Text is not an element: the parser reads it without going a level deeper.
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;
    for (const auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = std::max (deepest, depthOf (*child));
    return deepest + 1;
}

juce::String repeated (const char* text, int times) { return juce::String::repeatedString (text, times); }
} // namespace

TEST (ShallowXml, ReadsTheFormsSavedDocumentsTakeAndCountsTheirDepth)
{
    struct Case
    {
        const char* text;
        int depth;
    };
    const Case cases[] = {
        { R"(<LumaveilParameters a="1"><PARAM id="mix" value="0.5"/><PARAM id="x" value="1"></PARAM></LumaveilParameters>)",
          2 },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?pi </a> ?><!-- saved -->\n<r>\n  <a b = 'it&apos;s &amp; "
          "&lt;&#60;&#x3C;'>text &gt; \xc3\xa9 <![CDATA[</a></r>]]><!-- </a> --></a>\n</r>",
          2 },
        { "<a><b><c/></b><d></d></a>", 3 },
        { "<a/>", 1 },
    };
    for (const auto& c : cases)
    {
        const auto expected = juce::parseXML (c.text);
        ASSERT_NE (expected, nullptr) << c.text;
        ASSERT_EQ (depthOf (*expected), c.depth) << c.text;
        EXPECT_TRUE (ShallowXml::isSafeToParse (c.text, c.depth)) << c.text;
        EXPECT_FALSE (ShallowXml::isSafeToParse (c.text, c.depth - 1)) << c.text;

        const auto parsed = ShallowXml::parse (c.text, c.depth);
        ASSERT_NE (parsed, nullptr) << c.text;
        EXPECT_TRUE (parsed->isEquivalentTo (expected.get(), false)) << c.text;
    }
}

// Each document nests deeper than 2 in the framework's own parse, behind something a plain scan for tags would
// misread: markup inside quoted values, comments and character data, an entity the parser reads up to the next
// ';' anywhere, a broken UTF-8 sequence whose first byte makes the parser skip what follows it, and entities
// declared in a document type.
TEST (ShallowXml, RefusesDocumentsThatHideTheirNesting)
{
    const char* cases[] = {
        R"(<r><a v="/>"><a v='/>'><a/></a></a></r>)",
        R"(<r><a v="</a>"><a><a/></a></a></r>)",
        "<r><a><!--></a>--><a><a/></a></a></r>",
        "<r><a><![CDATA[</a>]]><a><a/></a></a></r>",
        "<r><a><?x </a> ?><a><a/></a></a></r>",
        "<r><a>&x </a></a>;<a><a/></a></a></r>",
        "<r><a>&#x</a><a><a/></a></a></r>",
        "<r><a>&#1</a><a><a/></a></a></r>",
        "<r><a>\xc3</a><a><a/></a></a></r>",
        "<r><a>\xe2\x82</a><a><a/></a></a></r>",
        R"(<!DOCTYPE r [<!ENTITY e "<a><a><a/></a></a>">]><r>&e;</r>)",
        R"(<r><a v=1><a><a/></a></a></r>)",
        "<r><a\xc2\xa0v=\"1\"><a><a/></a></a></r>",
        "<r>< a><a><a/></a></a></r>",
    };
    for (const char* text : cases)
        EXPECT_FALSE (ShallowXml::isSafeToParse (text, 2)) << text;

    // Where the parser reads the document at all, it is indeed deeper than the limit.
    for (const char* text : { cases[0], cases[1], cases[2], cases[3], cases[4] })
    {
        if (const auto parsed = juce::parseXML (text))
        {
            EXPECT_GT (depthOf (*parsed), 2) << text;
        }
    }
}

// The framework's parser never returns from this one.
TEST (ShallowXml, RefusesAProcessingInstructionInsideAnElement)
{
    EXPECT_FALSE (ShallowXml::isSafeToParse ("<r><?p?>x</r>", 16));
    EXPECT_TRUE (ShallowXml::isSafeToParse ("<?p?><r>x</r>", 16));
}

TEST (ShallowXml, RefusesDeepNestingWithoutRecursing)
{
    for (int depth : { 17, 50000, 1000000 })
    {
        const auto text = "<r>" + repeated ("<a>", depth) + repeated ("</a>", depth) + "</r>";
        EXPECT_EQ (ShallowXml::parse (text, 16), nullptr) << depth;
        EXPECT_EQ (ShallowXml::parse ("<r>" + repeated ("<a x='1'>", depth), 16), nullptr) << depth;
    }
    EXPECT_NE (ShallowXml::parse ("<r>" + repeated ("<a>", 15) + repeated ("</a>", 15) + "</r>", 16), nullptr);
}

// Random documents built from the pieces that matter to the nesting: whenever the scan accepts one that the
// parser reads, the parser's tree is no deeper than the scan allowed.
TEST (ShallowXml, NeverAcceptsADocumentDeeperThanItsLimit)
{
    const char* pieces[] = {
        "<a>", "<a>", "<a>", "</a>", "</a>", "<a/>", "<a v=\"", "<a v='", "\">", "'>", "\"/>", "/>", ">", "\"", "'",
        " ", "x", "&amp;", "&x", "&#x3c;", ";", "<!--", "-->", "<![CDATA[", "]]>", "<?", "?>", "\xc3", "\xc3\xa9",
        "<", "&",
    };
    std::minstd_rand random (5);
    int accepted = 0;
    for (int trial = 0; trial < 20000; ++trial)
    {
        juce::String text ("<r>");
        for (int n = 1 + (int) (random() % 24); --n >= 0;)
            text << pieces[random() % std::size (pieces)];
        text << repeated ("</a>", 8) << "</r>";

        constexpr int limit = 3;
        if (! ShallowXml::isSafeToParse (text, limit))
            continue;
        if (const auto parsed = juce::parseXML (text))
        {
            ++accepted;
            ASSERT_LE (depthOf (*parsed), limit) << text;
        }
    }
    EXPECT_GT (accepted, 500);
}
