#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The framework's XML parser, its element tree and the value tree all recurse once per level of nesting, so a
// document nested some ten thousand levels deep overflows the stack; and a processing instruction followed by text
// inside an element makes the parser loop for ever. These read a document only after a scan without recursion has
// shown that neither can happen.
namespace ShallowXml
{
// True when the framework's parser would read the text to its end, nesting no element deeper than maxDepth (the
// root is at depth 1). The scan follows the parser step by step over the plain form that saved documents take;
// whatever lies outside that form (a document type declaration, which could also expand entities into elements,
// an entity reference that is not complete, a processing instruction inside an element, markup inside a tag, an
// unquoted value, text that is not well-formed UTF-8) gives false rather than a guess.
bool isSafeToParse (const juce::String& text, int maxDepth);

// The framework's parse of the text, or null when it is not XML or is not safe to parse.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int maxDepth);
} // namespace ShallowXml
