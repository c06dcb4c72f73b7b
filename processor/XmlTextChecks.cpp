#include "processor/XmlTextChecks.h"

#include <cstring>

namespace veldtone
{

namespace
{
/** True when the text after an '&' is "amp;", "quot;", "apos;", "lt;" or
    "gt;" (in any case, as the reader compares them), "#" and 1 to 12 decimal
    digits and ";", or "#x" and 1 to 8 hexadecimal digits and ";". */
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
    while (hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p) >= 0
               : (*p >= '0' && *p <= '9'))
    {
        ++p;
        ++digits;
    }

    return digits >= 1 && digits <= (hex ? 8 : 12) && *p == ';';
}
} // namespace

bool isReadableXmlText (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto numBytes = std::strlen (bytes);

    if (! juce::CharPointer_UTF8::isValidString (bytes, (int) numBytes))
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
                return true; // unterminated: the reader gives up by itself
            p = close + 1;
            continue;
        }

        if (p + 3 < end && p[1] == '!' && p[2] == '-' && p[3] == '-')
        {
            const auto* close = std::strstr (p + 4, "-->");
            if (close == nullptr)
                return true;
            p = close + 2;
            continue;
        }

        // The root element starts here: no processing instruction after it.
        return std::strstr (p, "<?") == nullptr;
    }

    return true;
}

} // namespace veldtone
