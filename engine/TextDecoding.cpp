#include "engine/TextDecoding.h"

#include <cstring>
#include <vector>

namespace veldtone
{
namespace
{
using Byte = unsigned char;

/** The length of the text: up to the first zero byte, at most numBytes. */
size_t textLength (const Byte* bytes, size_t numBytes) noexcept
{
    const auto* zero = static_cast<const Byte*> (std::memchr (bytes, 0, numBytes));
    return zero != nullptr ? (size_t) (zero - bytes) : numBytes;
}

bool isContinuation (Byte b) noexcept { return (b & 0xc0) == 0x80; }

/** The length of the well-formed sequence at p (RFC 3629, section 4), or 0
    when there is none before end. */
size_t sequenceLength (const Byte* p, const Byte* end) noexcept
{
    const auto lead = *p;

    if (lead < 0x80)
        return 1;

    // The second byte's range depends on the lead: narrower for E0 and F0
    // (which would otherwise start overlong forms), ED (surrogates) and F4
    // (above U+10FFFF).
    size_t length = 0;
    Byte low = 0x80, high = 0xbf;

    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    else
        return 0; // a continuation byte, 0xC0, 0xC1 or 0xF5 to 0xFF

    if (lead == 0xe0)
        low = 0xa0;
    else if (lead == 0xed)
        high = 0x9f;
    else if (lead == 0xf0)
        low = 0x90;
    else if (lead == 0xf4)
        high = 0x8f;

    if ((size_t) (end - p) < length || p[1] < low || p[1] > high)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if (! isContinuation (p[i]))
            return 0;

    return length;
}

bool isStrictUtf8Text (const Byte* p, size_t length) noexcept
{
    const auto* end = p + length;

    while (p < end)
    {
        const auto n = sequenceLength (p, end);

        if (n == 0)
            return false;

        p += n;
    }

    return true;
}

juce::String fromCodePoints (std::vector<juce::juce_wchar>& codePoints)
{
    codePoints.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (codePoints.data()));
}

juce::String fromWindows1252 (const Byte* bytes, size_t length)
{
    std::vector<juce::juce_wchar> codePoints;
    codePoints.reserve (length + 1);

    for (size_t i = 0; i < length; ++i)
        codePoints.push_back (juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage (bytes[i]));

    return fromCodePoints (codePoints);
}

/** UTF-16 after its byte-order mark, to its first zero unit. */
juce::String fromUtf16 (const Byte* bytes, size_t numBytes, bool bigEndian)
{
    constexpr juce::juce_wchar replacement = 0xfffd;
    const auto unitAt = [bytes, bigEndian] (size_t i) -> juce::juce_wchar
    {
        const auto first = (juce::juce_wchar) bytes[2 * i], second = (juce::juce_wchar) bytes[2 * i + 1];
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };

    const auto numUnits = numBytes / 2;
    std::vector<juce::juce_wchar> codePoints;
    codePoints.reserve (numUnits + 2);

    for (size_t i = 0; i < numUnits; ++i)
    {
        const auto unit = unitAt (i);

        if (unit == 0)
            return fromCodePoints (codePoints);

        if (unit < 0xd800 || unit > 0xdfff)
        {
            codePoints.push_back (unit);
        }
        else if (unit <= 0xdbff && i + 1 < numUnits && unitAt (i + 1) >= 0xdc00 && unitAt (i + 1) <= 0xdfff)
        {
            codePoints.push_back (0x10000 + ((unit - 0xd800) << 10) + (unitAt (i + 1) - 0xdc00));
            ++i;
        }
        else
        {
            codePoints.push_back (replacement); // half of a pair
        }
    }

    if (numBytes % 2 != 0)
        codePoints.push_back (replacement); // a unit cut short

    return fromCodePoints (codePoints);
}
} // namespace

bool isStrictUtf8 (const void* bytes, size_t numBytes) noexcept
{
    if (bytes == nullptr)
        return numBytes == 0;

    const auto* p = static_cast<const Byte*> (bytes);
    return isStrictUtf8Text (p, textLength (p, numBytes));
}

bool isStrictUtf8 (const char* text) noexcept
{
    return text == nullptr || isStrictUtf8Text (reinterpret_cast<const Byte*> (text), std::strlen (text));
}

std::optional<juce::String> utf8Text (const void* bytes, size_t numBytes)
{
    if (bytes == nullptr || numBytes == 0)
        return juce::String();

    const auto* p = static_cast<const char*> (bytes);
    const auto length = textLength (reinterpret_cast<const Byte*> (p), numBytes);

    if (! isStrictUtf8Text (reinterpret_cast<const Byte*> (p), length))
        return std::nullopt;

    // Both ends the same type: the bytes are copied as they are.
    return juce::String (juce::CharPointer_UTF8 (p), juce::CharPointer_UTF8 (p + length));
}

juce::String decodeTextFile (const void* bytes, size_t numBytes)
{
    if (bytes == nullptr || numBytes == 0)
        return {};

    const auto* p = static_cast<const Byte*> (bytes);

    if (numBytes >= 2 && ((p[0] == 0xfe && p[1] == 0xff) || (p[0] == 0xff && p[1] == 0xfe)))
        return fromUtf16 (p + 2, numBytes - 2, p[0] == 0xfe);

    if (numBytes >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
    {
        p += 3;
        numBytes -= 3;
    }

    if (auto text = utf8Text (p, numBytes))
        return *text;

    return fromWindows1252 (p, textLength (p, numBytes));
}

} // namespace veldtone
