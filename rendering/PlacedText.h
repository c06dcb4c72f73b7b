#pragma once

// A line of text with everything that decides where its glyphs land, so that
// the same placement can be drawn and asked where it draws.

#include "rendering/JuceCompat.h"

#include <juce_graphics/juce_graphics.h>

namespace veldtone
{

struct PlacedText
{
    juce::Font font = makeFont (12.0f); // made through makeFont, as every font here is
    juce::String text;
    juce::Rectangle<float> box;
    juce::Justification justification = juce::Justification::centred;

    /** Sets the font and draws the text in its box, with ellipsis allowed
        (in the current colour). */
    void draw (juce::Graphics& g) const;

    /** Every pixel that draw can touch: the glyphs as drawText lays them out,
        their advance boxes and outlines both, with a margin for the whole-pixel
        snapping of glyph positions and the antialiased edges. Empty when
        nothing is drawn. */
    juce::Rectangle<float> reach() const;
};

} // namespace veldtone
