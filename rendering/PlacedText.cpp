#include "rendering/PlacedText.h"

namespace veldtone
{

void PlacedText::draw (juce::Graphics& g) const
{
    g.setFont (font);
    g.drawText (text, box, justification, true);
}

juce::Rectangle<float> PlacedText::reach() const
{
    if (text.isEmpty())
        return {};

    // The arrangement drawText makes for a box, with ellipsis.
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, box.getWidth(), true);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification);

    if (glyphs.getNumGlyphs() == 0)
        return {};

    juce::Path outlines;
    glyphs.createPath (outlines);
    const auto drawn = glyphs.getBoundingBox (0, -1, true).getUnion (outlines.getBounds());

    // A glyph is put down at a whole pixel across and rounded to one down, so
    // it can land up to half a pixel off its laid-out place; its edge pixels
    // are antialiased.
    constexpr float margin = 3.0f;
    return drawn.expanded (margin);
}

} // namespace veldtone
