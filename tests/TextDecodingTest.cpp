// The one way bytes from outside become text: the strict UTF-8 check against
// a decoder written from the definition (every run of up to three bytes,
// and four-byte runs around every boundary), the text it yields, and the
// decoding of files that do not say their encoding.
#include "engine/TextDecoding.h"
#include "support/BrokenUtf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace TextDecodingTest
{
namespace
{

namespace
{
using veldtone::isStrictUtf8;

/** The length of the sequence at p as RFC 3629 defines one: decoded first,
    then refused when the number has a shorter form, is a surrogate or lies
    above U+10FFFF. 0 when there is none. */
size_t referenceLength (const unsigned char* p, size_t available)
{
    const auto lead = p[0];

    if (lead < 0x80)
        return 1;

    size_t length = 0;
    juce::uint32 value = 0, smallest = 0;

    if ((lead & 0xe0) == 0xc0)
        length = 2, value = lead & 0x1fu, smallest = 0x80;
    else if ((lead & 0xf0) == 0xe0)
        length = 3, value = lead & 0x0fu, smallest = 0x800;
    else if ((lead & 0xf8) == 0xf0)
        length = 4, value = lead & 0x07u, smallest = 0x10000;
    else
        return 0;

    if (available < length)
        return 0;

    for (size_t i = 1; i < length; ++i)
    {
        if ((p[i] & 0xc0) != 0x80)
            return 0;

        value = (value << 6) | (p[i] & 0x3fu);
    }

    if (value < smallest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return 0;

    return length;
}

bool referenceIsUtf8 (const unsigned char* p, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const auto n = referenceLength (p + i, size - i);

        if (n == 0)
            return false;

        i += n;
    }

    return true;
}

/** True when every character of the text is a character: 1 to U+10FFFF, no surrogate. */
bool holdsOnlyCharacters (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = (juce::uint32) p.getAndAdvance();

        if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return false;
    }

    return isStrictUtf8 (text.toRawUTF8());
}

juce::String utf32 (std::u32string text)
{
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::juce_wchar*> (text.c_str())));
}
} // namespace

TEST (TextDecoding, EveryRunOfUpToThreeBytesIsJudgedAsTheDefinitionSays)
{
    // Zero ends the text, so runs are made of the bytes 1 to 255.
    unsigned char run[3];
    size_t disagreements = 0;

    for (int a = 1; a < 256; ++a)
    {
        run[0] = (unsigned char) a;
        disagreements += isStrictUtf8 (run, 1) != referenceIsUtf8 (run, 1);

        for (int b = 1; b < 256; ++b)
        {
            run[1] = (unsigned char) b;
            disagreements += isStrictUtf8 (run, 2) != referenceIsUtf8 (run, 2);

            for (int c = 1; c < 256; ++c)
            {
                run[2] = (unsigned char) c;
                disagreements += isStrictUtf8 (run, 3) != referenceIsUtf8 (run, 3);
            }
        }
    }

    EXPECT_EQ (disagreements, 0u);
}

TEST (TextDecoding, FourByteRunsAroundEveryBoundaryAreJudgedAsTheDefinitionSays)
{
    // Every lead and second byte; the last two at the edges of the
    // continuation range and outside it.
    const unsigned char tails[] = { 0x01, 0x41, 0x7f, 0x80, 0x81, 0xbf, 0xc0, 0xff };
    size_t disagreements = 0, accepted = 0;

    for (int a = 0xc0; a < 256; ++a)
        for (int b = 1; b < 256; ++b)
            for (auto c : tails)
                for (auto d : tails)
                {
                    const unsigned char run[] = { (unsigned char) a, (unsigned char) b, c, d };
                    const auto strict = isStrictUtf8 (run, 4);
                    disagreements += strict != referenceIsUtf8 (run, 4);
                    accepted += strict;
                }

    EXPECT_EQ (disagreements, 0u);
    EXPECT_GT (accepted, 0u);

    // The first and last of each length, and the edges around the surrogates.
    for (const auto* edge : { "\x7f", "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80", "\xef\xbf\xbf",
                              "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf" })
        EXPECT_TRUE (isStrictUtf8 (edge)) << juce::String::toHexString (edge, (int) std::strlen (edge));
}

TEST (TextDecoding, EveryBrokenRunIsRefusedAloneAndInsideText)
{
    for (const auto& bad : veldtone::testing::brokenUtf8())
    {
        SCOPED_TRACE (bad.name);
        const auto inside = "P\xc3\xa9log " + bad.bytes + (bad.atEnd ? "" : " x");
        EXPECT_FALSE (isStrictUtf8 (bad.bytes.data(), bad.bytes.size()));
        EXPECT_FALSE (isStrictUtf8 (inside.data(), inside.size()));
        EXPECT_FALSE (veldtone::utf8Text (inside.data(), inside.size()).has_value());

        const auto decoded = veldtone::decodeTextFile (inside.data(), inside.size());
        EXPECT_TRUE (holdsOnlyCharacters (decoded));
        EXPECT_EQ (decoded.length(), (int) inside.size()); // one character per byte
        EXPECT_TRUE (decoded.startsWith (juce::String::fromUTF8 ("P\xc3\x83\xc2\xa9log "))) << decoded;
    }

    const auto found = veldtone::testing::scaleWithOverlongForms();
    EXPECT_FALSE (isStrictUtf8 (found.data(), found.size()));
    const auto decoded = veldtone::decodeTextFile (found.data(), found.size());
    EXPECT_TRUE (holdsOnlyCharacters (decoded));
    EXPECT_EQ (decoded.length(), (int) found.size());
}

TEST (TextDecoding, TextEndsAtItsFirstZeroByte)
{
    const std::string bytes ("P\xc3\xa9log\0\xe0\x91\x9a", 10);
    EXPECT_TRUE (isStrictUtf8 (bytes.data(), bytes.size()));
    ASSERT_TRUE (veldtone::utf8Text (bytes.data(), bytes.size()).has_value());
    EXPECT_EQ (*veldtone::utf8Text (bytes.data(), bytes.size()), juce::String::fromUTF8 ("P\xc3\xa9log"));
    EXPECT_EQ (veldtone::decodeTextFile (bytes.data(), bytes.size()), juce::String::fromUTF8 ("P\xc3\xa9log"));

    // Broken before the zero: the bytes up to it, one character each.
    const std::string broken ("P\xe9log\0\xc3\xa9", 8);
    EXPECT_FALSE (veldtone::utf8Text (broken.data(), broken.size()).has_value());
    EXPECT_EQ (veldtone::decodeTextFile (broken.data(), broken.size()), juce::String::fromUTF8 ("P\xc3\xa9log"));
}

TEST (TextDecoding, FilesAreReadAsUtf16BehindTheirMarkAsUtf8OrAsWindows1252)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::u32string text;
    };

    const Case cases[] = {
        { "UTF-8", "P\xc3\xa9log \xf0\x9f\x8e\xb5", U"P\u00e9log \U0001F3B5" },
        { "UTF-8 behind its mark", "\xef\xbb\xbfP\xc3\xa9log", U"P\u00e9log" },
        { "Windows-1252", "P\xe9log \x80\x85\x9f", U"P\u00e9log \u20ac\u2026\u0178" },
        { "Windows-1252 behind a UTF-8 mark", "\xef\xbb\xbf" "caf\xe9", U"caf\u00e9" },
        { "a byte the code page leaves undefined", "a\x81z", U"a\u0007z" },
        { "UTF-16, little end first", std::string ("\xff\xfeP\0\xe9\0<\xd8\xb5\xdf", 10), U"P\u00e9\U0001F3B5" },
        { "UTF-16, big end first", std::string ("\xfe\xff\0P\0\xe9\xd8<\xdf\xb5", 10), U"P\u00e9\U0001F3B5" },
        { "UTF-16 with a lone high surrogate", std::string ("\xff\xfe<\xd8P\0", 6), U"\uFFFDP" },
        { "UTF-16 with a lone low surrogate", std::string ("\xff\xfeP\0\xb5\xdf", 6), U"P\uFFFD" },
        { "UTF-16 whose pair is cut by the end", std::string ("\xff\xfeP\0<\xd8", 6), U"P\uFFFD" },
        { "UTF-16 with an odd last byte", std::string ("\xff\xfeP\0Q", 5), U"P\uFFFD" },
        { "UTF-16 up to a zero unit", std::string ("\xff\xfeP\0\0\0Q\0", 8), U"P" },
    };

    for (const auto& c : cases)
    {
        const auto decoded = veldtone::decodeTextFile (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (decoded, utf32 (c.text)) << c.what;
        EXPECT_TRUE (holdsOnlyCharacters (decoded)) << c.what;
    }

    EXPECT_EQ (veldtone::decodeTextFile (nullptr, 0), juce::String());
}

TEST (TextDecoding, WhateverTheBytesTheTextHoldsOnlyCharactersAndSurvivesBeingTakenApart)
{
    juce::Random random (3629);

    for (int i = 0; i < 20000; ++i)
    {
        // Mostly bytes above 0x7F, where the forms go wrong; now and then a
        // byte-order mark in front.
        std::string bytes ((size_t) random.nextInt (40) + 1, '\0');
        for (auto& b : bytes)
            b = (char) (random.nextInt (5) == 0 ? random.nextInt ({ 0x20, 0x7f }) : random.nextInt ({ 0x80, 0x100 }));
        if (random.nextInt (8) == 0)
            bytes.insert (0, random.nextBool() ? "\xff\xfe" : "\xef\xbb\xbf");

        const auto text = veldtone::decodeTextFile (bytes.data(), bytes.size());
        ASSERT_TRUE (holdsOnlyCharacters (text)) << juce::String::toHexString (bytes.data(), (int) bytes.size());

        // What overflowed the heap with the framework's reading: copies of a
        // part of the text.
        for (int start = 0; start < text.length(); start += 3)
        {
            ASSERT_EQ (text.substring (0, start) + text.substring (start), text);
            ASSERT_TRUE (holdsOnlyCharacters (text.substring (start).trimStart()));
        }

        if (const auto strict = veldtone::utf8Text (bytes.data(), bytes.size()))
        {
            EXPECT_TRUE (holdsOnlyCharacters (*strict));
        }
    }
}

} // namespace
} // namespace TextDecodingTest
