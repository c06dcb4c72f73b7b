#pragma once

// What the version badge says at a given size: the subtitle and the version
// on one line, in a font that fits the badge's width as well as its height.

#include <juce_graphics/juce_graphics.h>

namespace veldtone
{

struct BadgeText
{
    float fontHeight = 0.0f;
    juce::String subtitle; // the part that gives way when the badge is narrow
    juce::String version;  // "v" and the version number: always shown
    bool wholeLine = true; // subtitle and version fit together at fontHeight

    /** What stands between the subtitle and the version. */
    static constexpr const char* gap = "   ";

    /** The instrument's own subtitle, shown while no tuning names itself. */
    static juce::String defaultSubtitle();

    /** The complete line, subtitle and version with three blanks between. */
    static juce::String line (const juce::String& subtitle = defaultSubtitle());
};

/** The badge's wording for a text box of this size: the font follows the
    box's height (0.34 of it, 10 to 17 px) and shrinks, down to 9 px, until
    the whole line fits the width; if it still does not, the version is drawn
    alone at the right and the subtitle gets what room is left, cut short. */
BadgeText fitBadgeText (float width, float height, const juce::String& subtitle = BadgeText::defaultSubtitle());

/** The width a line of text takes in font, as drawText lays it out. */
float textWidth (const juce::Font& font, const juce::String& text);

} // namespace veldtone
