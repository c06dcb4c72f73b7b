#pragma once

// Lets the painting tests and benchmarks reach the editor's images and
// rectangles, and paint the editor on its own (without its children) into an
// image of its size.

#include "editor/VeldtoneAudioProcessorEditor.h"

#include "HeadlessDisplay.h"

struct VeldtonePaintingTestAccess
{
    using Editor = VeldtoneAudioProcessorEditor;

    static juce::Image& cosmicBackground (Editor& e) { return e.picture.scene().images.cosmicBackground; }
    static juce::Image& woodenBackground (Editor& e) { return e.picture.scene().images.woodenBackground; }
    static juce::Image& cosmicLogo (Editor& e)       { return e.picture.scene().images.cosmicLogo; }
    static juce::Image& woodenLogo (Editor& e)       { return e.picture.scene().images.woodenLogo; }

    static Skin skin (const Editor& e) { return e.skin; }
    static juce::Rectangle<float> logoArea (const Editor& e)    { return e.layout().logoArea; }
    static juce::Rectangle<float> versionArea (const Editor& e) { return e.layout().versionArea; }
    static juce::Rectangle<float> barBounds (const Editor& e, int i) { return e.layout().barBounds[(size_t) i]; }

    static void drawCrystalBar (const Editor&, juce::Graphics& g, juce::Rectangle<float> r, int i, bool lit) { veldtone::BarPainter::drawCrystalBar (g, r, i, lit); }
    static void drawWoodBar (const Editor&, juce::Graphics& g, juce::Rectangle<float> r, int i, bool lit)    { veldtone::BarPainter::drawWoodBar (g, r, i, lit); }

    /** The procedural picture drawn straight through, in its order, with nothing kept between paints. */
    static juce::Image paintProceduralInOrder (const Editor& e)
    {
        const auto& scene = e.picture.scene();
        const veldtone::SkinPainter painter (scene);
        juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        juce::Graphics g (image);
        painter.drawBackground (g);
        painter.drawHeader (g);
        painter.drawSectionPanel (g, scene.layout.performanceArea, "PERFORMANCE");
        painter.drawSectionPanel (g, scene.layout.toneArea, "TONE & RESONANCE");
        painter.drawSectionPanel (g, scene.layout.ambienceArea, "AMBIENCE & EFFECTS");
        painter.drawMalletEmblem (g);
        painter.drawControlCaptions (g);
        painter.bars().drawBars (g, e.barsLitNow());
        return image;
    }

    /** Lets observer see every area the editor asks to have repainted. */
    static void observeRepaints (Editor& e, std::function<void (juce::Rectangle<int>)> observer)
    {
        e.repaintObserver = std::move (observer);
    }

    /** One of the editor's polls (about every 33 ms on screen). */
    static void tick (Editor& e) { e.poll(); }

    /** Either mode's picture drawn straight through, in its order, with
        nothing kept between paints: the backdrop, then the lit bars. */
    static juce::Image paintInOrder (const Editor& e)
    {
        juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        juce::Graphics g (image);
        veldtone::SkinPainter (e.picture.scene()).drawEverything (g, e.barsLitNow());
        return image;
    }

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
