#include "processor/XmlTextChecks.h"

#include "engine/TextDecoding.h"

#include <cstring>

namespace veldtone
{

namespace
{
/** True when the text after an '&' is "amp;", "quot;", "apos;", "lt;" or
    "gt;" (in any case, as the reader compares them), "#" and 1 to 12 decimal
    digits and ";", or "#x" and 1 to 8 hexadecimal digits and ";", where the
    number is a character: not 0, not a surrogate, not above U+10FFFF (the
    reader would put anything it is given into the text, and what it makes
    of a surrogate or a number beyond is not UTF-8). */
bool startsCompleteReference (const char* p)
{
    for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        if (juce::CharPointer_UTF8 (p).compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), (int) std::strlen (name)) == 0)
            return true;

    if (*p++ != '#')
        return false;

    const bool hex = (*p == 'x' || *p == 'X');
    if (hex)
        ++p;

    int digits = 0;
    juce::int64 value = 0;

    for (;; ++p, ++digits)
    {
        const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p)
                               : ((*p >= '0' && *p <= '9') ? *p - '0' : -1);

        if (digit < 0)
            break;

        value = juce::jmin<juce::int64> (value * (hex ? 16 : 10) + digit, 0x110000);
    }

    const bool isCharacter = value > 0 && value < 0x110000 && ! (value >= 0xd800 && value <= 0xdfff);
    return digits >= 1 && digits <= (hex ? 8 : 12) && *p == ';' && isCharacter;
}
using Text = juce::CharPointer_UTF8;

/** The reader's idea of a character that may appear in a tag or attribute
    name: ASCII letters and digits, '_', '-', ':' and '.', and letters and
    digits above U+009F. */
bool isNameCharacter (juce::juce_wchar c) noexcept
{
    if (c < 0xa0)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';

    return juce::CharacterFunctions::isLetterOrDigit (c);
}

Text endOfName (Text p) noexcept
{
    while (isNameCharacter (*p))
        ++p;

    return p;
}

/** Steps over white space, comments and processing instructions as the
    reader does between tokens; false when the text ends there or in an
    unterminated comment or instruction (p is then left where that starts). */
bool skipSpace (Text& p) noexcept
{
    for (;;)
    {
        p.incrementToEndOfWhitespace();

        if (p.isEmpty())
            return false;

        if (*p != '<')
            return true;

        const auto* close = (p[1] == '!' && p[2] == '-' && p[3] == '-') ? "-->" : (p[1] == '?' ? "?>" : nullptr);

        if (close == nullptr)
            return true;

        const auto start = p + (close[0] == '-' ? 4 : 2);
        const auto offset = start.indexOf (juce::CharPointer_ASCII (close));

        if (offset < 0)
            return false;

        p = start + offset + (int) std::strlen (close);
    }
}

/** Follows the framework reader's way through the text, without recursion,
    counting the levels of elements it would read. True when no element,
    empty or not, lies deeper than maxDepth (the root being level 1). False as well where the reader would report an error
    and carry on reading (it fails such a document in the end, but only
    after descending through the rest of it). Expects text that has passed
    the other checks, so every '&' starts a complete reference. */
bool nestsNoDeeperThan (Text p, int maxDepth) noexcept
{
    if (! skipSpace (p))
        return true;

    // A document type declaration, skipped with its nested brackets.
    if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
    {
        p += 9;

        for (int open = 1; open > 0;)
        {
            const auto c = p.getAndAdvance();

            if (c == 0)
                return true; // the reader rejects it as a whole
            if (c == '<')
                ++open;
            else if (c == '>')
                --open;
        }
    }

    if (! skipSpace (p) || *p != '<')
        return true; // no root element

    int depth = 0;

    // Each turn reads one element's start tag, p at its '<', then the
    // content of the innermost open element up to its next child.
    for (;;)
    {
        if (depth >= maxDepth)
            return false;

        ++p;

        if (endOfName (p) == p)
        {
            (void) skipSpace (p);

            if (endOfName (p) == p)
                return false; // no tag name
        }

        p = endOfName (p);
        bool hasContent = false;

        for (;;)
        {
            if (! skipSpace (p))
                return true; // out of text: the reader goes no deeper

            const auto c = *p;

            if (c == '/' && p[1] == '>')
            {
                p += 2;
                break;
            }

            if (c == '>')
            {
                ++p;
                hasContent = true;
                break;
            }

            if (! isNameCharacter (c))
                return false; // an illegal character in the tag

            p = endOfName (p);
            (void) skipSpace (p);

            if (*p != '=')
                return false; // an attribute without a value

            ++p;
            (void) skipSpace (p);
            const auto quote = *p;

            // Without a quote the reader ends the element right there and
            // goes on with the text that follows as its parent's content.
            if (quote != '"' && quote != '\'')
                break;

            ++p;

            while (*p != quote)
                if (p.getAndAdvance() == 0)
                    return true; // unmatched quotes: the reader stops

            ++p;
        }

        if (hasContent)
            ++depth;
        else if (depth == 0)
            return true; // the root is complete, and nothing after it is read

        // Content of the innermost open element, up to its next child.
        for (;;)
        {
            if (! skipSpace (p))
                return true;

            if (*p == '<')
            {
                if (p[1] == '/')
                {
                    // A closing tag, of whatever name; without a '>' it
                    // closes every open element in turn.
                    if (const auto close = p.indexOf ((juce::juce_wchar) '>'); close >= 0)
                        p += close + 1;

                    if (--depth == 0)
                        return true;

                    continue;
                }

                if (p[1] == '!' && juce::CharacterFunctions::compareUpTo (p + 2, juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    p += 9;
                    const auto close = p.indexOf (juce::CharPointer_ASCII ("]]>"));

                    if (close < 0)
                        return true;

                    p += close + 3;
                    continue;
                }

                break; // a child element
            }

            // Text, up to the next '<' that does not open a comment.
            for (;;)
            {
                const auto c = *p;

                if (c == 0)
                    return true;

                if (c == '<')
                {
                    if (! (p[1] == '!' && p[2] == '-' && p[3] == '-'))
                        break;

                    const auto close = (p + 4).indexOf (juce::CharPointer_ASCII ("-->"));

                    if (close < 0)
                        return true;

                    p += 4 + close + 3;
                    continue;
                }

                ++p;
            }
        }
    }
}
} // namespace

bool isReadableXmlText (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto numBytes = std::strlen (bytes);

    if (! isStrictUtf8 (bytes, numBytes))
        return false;

    // Every '&' must start one of the five predefined entities or a
    // complete character reference, as the framework's writer produces them.
    // Anything else is read as an unknown entity whose name the reader then
    // parses as XML of its own, and a character reference cut off at the end
    // of that name (or of the text) makes it step over the terminating zero.
    for (const auto* p = std::strchr (bytes, '&'); p != nullptr; p = std::strchr (p + 1, '&'))
        if (! startsCompleteReference (p + 1))
            return false;

    // Processing instructions (the declaration among them) may only come
    // before the root element, that is before the first '<' that does not
    // open one of them or a comment.
    const auto* end = bytes + numBytes;

    for (const auto* p = bytes; p < end; ++p)
    {
        if (*p != '<')
            continue;

        if (p + 1 < end && p[1] == '?')
        {
            const auto* close = std::strstr (p + 2, "?>");
            if (close == nullptr)
                break; // unterminated: the reader gives up by itself
            p = close + 1;
            continue;
        }

        if (p + 3 < end && p[1] == '!' && p[2] == '-' && p[3] == '-')
        {
            const auto* close = std::strstr (p + 4, "-->");
            if (close == nullptr)
                break;
            p = close + 2;
            continue;
        }

        // The root element starts here: no processing instruction after it.
        if (std::strstr (p, "<?") != nullptr)
            return false;

        break;
    }

    return nestsNoDeeperThan (Text (bytes), maximumXmlNestingDepth);
}

} // namespace veldtone
