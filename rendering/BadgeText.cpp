/*
 * Measures the badge's whole line in ever smaller fonts until it fits the width, and reports the
 * height reached and whether it fitted.
 */
#include "rendering/BadgeText.h"

#include "rendering/JuceCompat.h"

namespace veldtone
{
namespace
{
const char* const subtitleText = "FIELD-RESONANCE INSTRUMENT";
constexpr float smallestFont = 9.0f;
} // namespace

juce::String BadgeText::defaultSubtitle()
{
    return subtitleText;
}

juce::String BadgeText::line (const juce::String& subtitle)
{
    return subtitle + gap + "v" + VELDTONE_VERSION_STRING;
}

float textWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // The line starts at x = 0, so its right edge is its width; true counts blanks too.
    return glyphs.getBoundingBox (0, -1, true).getRight();
}

BadgeText fitBadgeText (float width, float height, const juce::String& subtitle)
{
    BadgeText text;
    text.subtitle = subtitle;
    text.version = juce::String ("v") + VELDTONE_VERSION_STRING;

    const auto line = BadgeText::line (subtitle);
    auto fontHeight = juce::jlimit (10.0f, 17.0f, 0.34f * height);

    // A 40 px box starts at 13.6; jmax turns the last step, 9.1 to 8.85, into exactly 9, which
    // ends the loop.
    while (fontHeight > smallestFont && textWidth (makeFont (fontHeight), line) > width)
        fontHeight = juce::jmax (smallestFont, fontHeight - 0.25f);

    text.fontHeight = fontHeight;
    // Measured again, since the loop also ends at the smallest font with the line still too wide.
    text.wholeLine = textWidth (makeFont (fontHeight), line) <= width;
    return text;
}

} // namespace veldtone
