#pragma once

// The row of thirteen bars: drawn whole (frame, rails, crystal or wooden
// bars) when the skin has no artwork, and as outlines over the artwork's bars
// for the bars that are lit.

#include "engine/Bars.h"
#include "rendering/PaintLayer.h"
#include "rendering/PlacedText.h"
#include "rendering/Skin.h"
#include "rendering/WindowLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace veldtone
{

/** Which bars are lit, in barNotes order. */
using BarLights = std::array<bool, numBars>;

/** The frame around the bar row and its two rails, in the style of skin;
    windowWidth sets how many stars the cosmic frame carries. */
void drawBarFrameAndRails (juce::Graphics& g, juce::Rectangle<float> barArea, Skin skin, int windowWidth);

/** What drawBarFrameAndRails can touch. */
juce::Rectangle<int> barFrameReach (juce::Rectangle<float> barArea);

/** How high the label at the foot of a bar of skin is. */
float barLabelHeight (juce::Rectangle<float> bar, Skin skin);

/** The note name at the foot of bar index, as a bar of skin shows it. */
PlacedText barLabel (juce::Rectangle<float> bar, int index, Skin skin);

/** The ebony plate under a procedural wooden bar's label. */
juce::Rectangle<float> woodBarLabelPlate (juce::Rectangle<float> bar);

/** Draws the bar row of one skin in one window layout. Keeps nothing between
    calls: every bar is drawn from its rectangle, index and lit state. */
class BarPainter
{
public:
    BarPainter (Skin skinToPaint, const WindowLayout& layoutToPaint) noexcept : skin (skinToPaint), layout (layoutToPaint) {}

    /** Procedural mode: frame, rails, the thirteen bars and the lit bars' highlights. */
    void drawBars (juce::Graphics&, const BarLights& lit) const;

    void drawFrameAndRails (juce::Graphics&) const;

    /** The thirteen bars alone, without frame and rails, lit as lit says;
        with only, just the bars it marks, in bar order. */
    void drawBarRow (juce::Graphics&, const BarLights& lit, const BarLights* only = nullptr,
                     PaintLayer = PaintLayer::everything) const;

    /** The outlines over the lit bars; with only, just over the bars it marks.
        Over the artwork, or else over the procedural bars: a wooden bar's
        light keeps off the plate its label stands on, which lies where the
        artwork prints it or where drawWoodBar draws it. */
    void drawHighlights (juce::Graphics&, const BarLights& lit, const BarLights* only = nullptr, bool overArtwork = true) const;

    /** One bar of the cosmic skin, and one of the wooden skin. */
    static void drawCrystalBar (juce::Graphics&, juce::Rectangle<float> bounds, int index, bool lit,
                                PaintLayer = PaintLayer::everything);
    static void drawWoodBar (juce::Graphics&, juce::Rectangle<float> bounds, int index, bool lit,
                             PaintLayer = PaintLayer::everything);

    /** What procedural bar index can touch when drawn, lit or not: its
        rectangle with its shadow and glow rings. */
    juce::Rectangle<float> proceduralBarReach (int index) const;

    /** What bar index can touch when drawn, lit or not, in either mode: its
        rectangle with the outline, glow and shadow margins, in whole pixels
        of the window. */
    juce::Rectangle<int> repaintArea (int index) const;

    /** The rows the procedural bar row and its frame cover: the costliest to paint. */
    juce::Range<int> rowRows() const;

private:
    Skin skin;
    const WindowLayout& layout;
};

} // namespace veldtone
