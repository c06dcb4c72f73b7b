#pragma once

// What the painting tests and benchmarks use of an editor: its picture's
// images and layout, and the editor painted on its own (without its
// children) into an image of its size; and the pictures the painting must
// equal, drawn straight through from the same scene.

#include "EditorTestAccess.h"

#include "HeadlessDisplay.h"

namespace veldtone::testing
{

struct PaintingProbe : EditorProbe
{
    static SkinImages& images (Editor& e) { return picture (e).scene().images; }
    static juce::Image& cosmicBackground (Editor& e) { return images (e).cosmicBackground; }
    static juce::Image& woodenBackground (Editor& e) { return images (e).woodenBackground; }
    static juce::Image& cosmicLogo (Editor& e)       { return images (e).cosmicLogo; }
    static juce::Image& woodenLogo (Editor& e)       { return images (e).woodenLogo; }

    /** The procedural picture drawn straight through, part by part in its
        order, with nothing kept between paints. */
    static juce::Image paintProceduralInOrder (const Editor& e)
    {
        const auto& scene = picture (e).scene();
        const SkinPainter painter (scene);
        juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        juce::Graphics g (image);
        painter.drawBackground (g);
        painter.drawHeader (g);
        painter.drawSectionPanel (g, scene.layout.performanceArea, "PERFORMANCE");
        painter.drawSectionPanel (g, scene.layout.toneArea, "TONE & RESONANCE");
        painter.drawSectionPanel (g, scene.layout.ambienceArea, "AMBIENCE & EFFECTS");
        painter.drawMalletEmblem (g);
        painter.drawControlCaptions (g);
        painter.bars().drawBars (g, barRow (e).litNow());
        return image;
    }

    /** Either mode's picture drawn straight through, in its order, with
        nothing kept between paints: the backdrop, then the lit bars; at scale
        device pixels to a window pixel, as a window on such a display paints. */
    static juce::Image paintInOrder (const Editor& e, float scale = 1.0f)
    {
        juce::Image image (juce::Image::ARGB, deviceSize (e.getWidth(), scale), deviceSize (e.getHeight(), scale), true);
        juce::Graphics g (image);
        if (scale != 1.0f)
            g.addTransform (juce::AffineTransform::scale (scale));
        SkinPainter (picture (e).scene()).drawEverything (g, barRow (e).litNow());
        return image;
    }

    /** A window's width or height in device pixels at scale, rounded up. */
    static int deviceSize (int windowPixels, float scale) { return juce::roundToInt (std::ceil ((float) windowPixels * scale)); }

    /** The editor's own paint call (children excluded) into g. */
    static void paint (Editor& e, juce::Graphics& g) { e.paint (g); }

    /** The editor's own paint into a fresh image of its size. */
    static juce::Image paintToImage (Editor& e)
    {
        juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        juce::Graphics g (image);
        e.paint (g);
        return image;
    }

    /** The current skin's background stretched to the window as the plain,
        uncached high-quality stretch over black. */
    static juce::Image plainStretch (const juce::Image& artwork, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (artwork, juce::Rectangle<float> ((float) width, (float) height), juce::RectanglePlacement::stretchToFit);
        return image;
    }
};

} // namespace veldtone::testing
