#include "processor/XmlTextChecks.h"

#include <cstring>

namespace veldtone
{

bool isReadableXmlText (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto numBytes = std::strlen (bytes);

    if (! juce::CharPointer_UTF8::isValidString (bytes, (int) numBytes))
        return false;

    // A hexadecimal character reference cut off by the end of the text
    // ("&#x", "&#x4") makes the reader step over the terminating zero.
    for (const auto* p = std::strstr (bytes, "&#"); p != nullptr; p = std::strstr (p + 2, "&#"))
    {
        if (p[2] != 'x' && p[2] != 'X')
            continue;

        const auto* q = p + 3;
        while (juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *q) >= 0)
            ++q;

        if (*q == 0)
            return false;
    }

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
