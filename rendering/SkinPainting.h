#pragma once

// The painting behind the editor's controls: the skin's artwork with the
// version badge, or, when the skin's artwork cannot be decoded, the whole
// interface drawn from primitives. Over either come the bars (BarDisplay.h).

#include "rendering/BadgeText.h"
#include "rendering/BarDisplay.h"
#include "rendering/PaintLayer.h"
#include "rendering/PlacedText.h"
#include "rendering/Skin.h"
#include "rendering/SkinImages.h"
#include "rendering/WindowLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <utility>
#include <vector>

namespace veldtone
{

/** Everything the picture behind the controls is made from: the skin, the
    window's layout, the skins' images and the badge's subtitle (the loaded
    tuning's description, or the instrument's own). */
struct SkinScene
{
    Skin skin = Skins::cosmic;
    WindowLayout layout;
    SkinImages images;
    juce::String badgeSubtitle = BadgeText::defaultSubtitle();

    /** Image mode (the skin's artwork fills the window) when the current
        skin's background is valid, else procedural mode. */
    bool imageMode() const noexcept { return images.background (skin).isValid(); }
};

/** Draws a scene, in parts or whole. Keeps nothing between calls and never
    changes the scene; every scatter is seeded, so the same scene always gives
    the same picture. */
class SkinPainter
{
public:
    explicit SkinPainter (const SkinScene& sceneToPaint) noexcept : scene (sceneToPaint) {}

    /** The whole picture in order: what lies under the bars, then the lit bars. */
    void drawEverything (juce::Graphics&, const BarLights& lit) const;

    /** Everything under the lit bars: the stretched artwork with the badge,
        or the procedural picture up to the bars' frame and rails. */
    void drawBarBackdrop (juce::Graphics&) const;

    /** Over the backdrop: the highlights of the lit bars over the artwork, or
        the procedural bars, lit as lit says; with only, just the bars it marks. */
    void drawLitBars (juce::Graphics&, const BarLights& lit, const BarLights* only = nullptr) const;

    BarPainter bars() const noexcept { return { scene.skin, scene.layout }; }

    //==============================================================================
    // Image mode

    /** The current skin's artwork stretched to the window over black. */
    void drawArtwork (juce::Graphics&) const;
    void drawVersionBadge (juce::Graphics&) const;

    //==============================================================================
    // Procedural mode, part by part in drawing order

    void drawBackground (juce::Graphics&) const;
    void drawHeader (juce::Graphics&, PaintLayer = PaintLayer::everything) const;
    void drawSectionPanel (juce::Graphics&, juce::Rectangle<float> area, const juce::String& title,
                           PaintLayer = PaintLayer::everything) const;
    void drawMalletEmblem (juce::Graphics&) const;
    void drawControlCaptions (juce::Graphics&) const; // the captions the artwork would show

    /** Over the background: header, panels, emblem, captions and the bar row's frame. */
    void drawBackdropFeatures (juce::Graphics&, PaintLayer = PaintLayer::everything) const;

    /** The three section panels in drawing order, with their titles. */
    std::array<std::pair<juce::Rectangle<float>, const char*>, 3> sectionPanels() const;

    //==============================================================================
    // Where the procedural picture's parts draw

    juce::Rectangle<int> logoBox() const; // logoArea in whole pixels
    PlacedText headerTitle() const;       // no text while the logo is shown
    PlacedText headerSubtitle() const;
    PlacedText panelTitle (juce::Rectangle<float> area, const juce::String& title) const;
    std::vector<PlacedText> controlCaptions() const;

    /** The mallet emblem's handle, from one end to the other, and its head. */
    struct MalletShape
    {
        juce::Line<float> handle;
        juce::Rectangle<float> head;
    };
    MalletShape malletShape() const;

    /** What the header's plate, outlines, stars and logo can touch, and the mallet emblem. */
    juce::Rectangle<int> headerReach() const;
    juce::Rectangle<int> malletReach() const;

    /** Where the parts of the procedural picture draw, bars unlit, in the
        order they are drawn: each part's fills, strokes and images, or its
        text, and whether it belongs to the bar row or to the backdrop under it. */
    struct PictureMark
    {
        juce::Rectangle<int> reach;
        bool text = false;
        bool barRow = false;
    };
    std::vector<PictureMark> proceduralPictureMarks() const;

    /** Whether the procedural picture comes out the same with all its text
        drawn after all its shapes: no text reaches anything that is filled,
        stroked or drawn after it. */
    static bool textCanFollowShapes (const std::vector<PictureMark>& marks);

private:
    const SkinScene& scene;
};

} // namespace veldtone
