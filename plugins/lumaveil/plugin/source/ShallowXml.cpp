#include "ShallowXml.h"

#include <cstring>

namespace ShallowXml
{
namespace
{
// The ASCII part of the parser's identifier characters; a name with any other character is refused.
bool isNameChar (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == ':' || c == '.';
}

bool isHexDigit (char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isDigit (char c) { return c >= '0' && c <= '9'; }

// A subset of what the parser skips as white space, so where the scan skips, the parser does too.
bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Every multi-byte sequence complete, its continuation bytes marked as such: the parser steps over a character by
// its first byte alone, so a broken sequence would make it skip the markup behind it.
bool isWellFormedUtf8 (const char* p)
{
    for (; *p != 0; ++p)
    {
        const auto lead = (unsigned char) *p;
        if (lead < 0x80)
            continue;
        const int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc2 ? 1 : 0;
        if (extra == 0 || lead > 0xf4)
            return false;
        for (int i = 0; i < extra; ++i)
            if (((unsigned char) *++p & 0xc0) != 0x80)
                return false;
    }
    return true;
}

bool startsWith (const char* p, const char* prefix) { return std::strncmp (p, prefix, std::strlen (prefix)) == 0; }

// Past the next occurrence of the terminator, or null when there is none (where the parser runs out of input).
const char* skipPast (const char* p, const char* terminator)
{
    const char* found = std::strstr (p, terminator);
    return found == nullptr ? nullptr : found + std::strlen (terminator);
}

// Moves p past a complete entity reference at p ('&' name ';', '&#' up to 12 digits ';' or '&#x' up to 8 hex digits
// ';'), exactly as far as the parser reads it; false for anything else, which the parser reads in ways that can
// swallow markup (up to the next ';' anywhere, or one character past a bad digit).
bool skipEntity (const char*& p)
{
    const char* q = p + 1;
    int digits = 0;
    if (*q == '#' && (q[1] == 'x' || q[1] == 'X'))
    {
        for (q += 2; isHexDigit (*q); ++q)
            ++digits;
        if (digits > 8)
            return false;
    }
    else if (*q == '#')
    {
        for (++q; isDigit (*q); ++q)
            ++digits;
        if (digits > 12)
            return false;
    }
    else
    {
        for (; isNameChar (*q); ++q)
            ++digits;
    }
    if (digits == 0 || *q != ';')
        return false;
    p = q + 1;
    return true;
}

enum class Scan
{
    fits,
    tooDeep,
    unreadable
};

// Attributes and the end of a start tag whose name has been read: p ends after the tag, and opens tells whether the
// element has content (">") rather than being empty ("/>"). The parser stops at the end of the text, and so does
// the scan: what it has read so far fits.
Scan scanTagRest (const char*& p, bool& opens, bool& endOfText)
{
    for (;;)
    {
        while (isSpace (*p))
            ++p;
        if (p[0] == '/' && p[1] == '>')
        {
            p += 2;
            opens = false;
            return Scan::fits;
        }
        if (*p == '>')
        {
            ++p;
            opens = true;
            return Scan::fits;
        }
        if (! isNameChar (*p))
            return Scan::unreadable;
        while (isNameChar (*p))
            ++p;
        while (isSpace (*p))
            ++p;
        if (*p++ != '=')
            return Scan::unreadable;
        while (isSpace (*p))
            ++p;
        const char quote = *p++;
        if (quote != '"' && quote != '\'')
            return Scan::unreadable;
        while (*p != quote)
        {
            if (*p == 0)
            {
                endOfText = true;
                return Scan::fits;
            }
            if (*p != '&')
                ++p;
            else if (! skipEntity (p))
                return Scan::unreadable;
        }
        ++p;
    }
}

Scan scan (const char* p, int maxDepth)
{
    int depth = 0;
    for (;;)
    {
        if (*p == 0)
            return Scan::fits;
        if (*p == '&')
        {
            if (! skipEntity (p))
                return Scan::unreadable;
            continue;
        }
        if (*p != '<')
        {
            ++p;
            continue;
        }

        // Inside an element, a processing instruction followed by text sends the parser round in an endless loop:
        // it skips the instruction, finds text, steps back to read it and meets the instruction again.
        if (p[1] == '?' && depth > 0)
            return Scan::unreadable;

        // Comments, processing instructions and character data, searched for their ends from where the parser does.
        if (startsWith (p, "<!--") || startsWith (p, "<?") || startsWith (p, "<![CDATA["))
        {
            p = p[1] == '?' ? skipPast (p + 2, "?>") : p[2] == '-' ? skipPast (p + 4, "-->") : skipPast (p + 9, "]]>");
            if (p == nullptr)
                return Scan::fits;
            continue;
        }
        if (p[1] == '!')
            return Scan::unreadable;

        // A closing tag closes the innermost element whatever its name; the root's ends the document.
        if (p[1] == '/')
        {
            p = std::strchr (p, '>');
            if (p == nullptr || --depth <= 0)
                return Scan::fits;
            ++p;
            continue;
        }

        ++p;
        if (! isNameChar (*p))
            return Scan::unreadable;
        if (depth + 1 > maxDepth)
            return Scan::tooDeep;
        while (isNameChar (*p))
            ++p;

        bool opens = false, endOfText = false;
        if (const auto result = scanTagRest (p, opens, endOfText); result != Scan::fits || endOfText)
            return result;
        if (opens)
            ++depth;
        else if (depth == 0)
            return Scan::fits;
    }
}
} // namespace

bool isSafeToParse (const juce::String& text, int maxDepth)
{
    const char* raw = text.toRawUTF8();
    return isWellFormedUtf8 (raw) && scan (raw, maxDepth) == Scan::fits;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int maxDepth)
{
    return isSafeToParse (text, maxDepth) ? juce::parseXML (text) : nullptr;
}
} // namespace ShallowXml
