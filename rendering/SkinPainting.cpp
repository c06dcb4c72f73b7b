// The editor's own painting behind its child components: the skin's artwork
// with the version badge and the lit bars, or, when the skin's artwork cannot
// be decoded, the whole interface drawn from primitives.

#include "editor/VeldtoneAudioProcessorEditor.h"

#include "rendering/BarDisplay.h"
#include "rendering/Decoration.h"
#include "rendering/JuceCompat.h"
#include "rendering/Palette.h"

#include <cmath>

namespace
{
const juce::String versionLine = juce::String ("FIELD-RESONANCE INSTRUMENT   v") + VELDTONE_VERSION_STRING;

juce::ColourGradient linear (juce::Colour from, juce::Point<float> p, juce::Colour to, juce::Point<float> q)
{
    return juce::ColourGradient (from, p, to, q, false);
}

/** Whether a picture kept at the window's size can be copied 1:1 onto g: not
    onto a scaled or transformed context (a high-density display, a scaled
    snapshot), which then gets the picture drawn directly. */
bool copiesPixelForPixel (juce::Graphics& g, int width, int height)
{
    auto& context = g.getInternalContext();
    return ! context.isVectorDevice() && context.getPhysicalPixelScaleFactor() == 1.0f && width > 0 && height > 0;
}

/** Draws the artwork stretched to the window. The stretch is made once per
    size, skin and image into cache and copied from there on every repaint;
    the copy is pixel for pixel the high-quality stretch, because the cache is
    drawn the same way onto the same black. */
void drawStretchedArtwork (juce::Graphics& g, const juce::Image& artwork, int width, int height,
                           juce::Image& cache, juce::Image& cacheSource)
{
    const auto stretch = [&] (juce::Graphics& target) {
        target.fillAll (Palette::black);
        target.setOpacity (1.0f);
        target.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        target.drawImage (artwork, juce::Rectangle<float> ((float) width, (float) height), juce::RectanglePlacement::stretchToFit);
    };

    if (! copiesPixelForPixel (g, width, height))
    {
        cache = {};
        cacheSource = {};
        stretch (g);
        return;
    }

    if (! (cacheSource == artwork) || cache.getWidth() != width || cache.getHeight() != height)
    {
        cache = juce::Image (juce::Image::RGB, width, height, false);
        juce::Graphics cacheGraphics (cache);
        stretch (cacheGraphics);
        cacheSource = artwork;
    }

    g.setOpacity (1.0f);
    g.drawImageAt (cache, 0, 0);
}
} // namespace

//==============================================================================
void VeldtoneAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto& background = Skins::isCosmic (skin) ? cosmicBackground : woodenBackground;

    if (background.isValid())
    {
        proceduralBackdrop = {};
        proceduralBackdropLogo = {};
        drawStretchedArtwork (g, background, getWidth(), getHeight(), scaledArtwork, scaledArtworkSource);
        drawVersionBadge (g);
        drawBarHighlights (g);
        return;
    }

    scaledArtwork = {};
    scaledArtworkSource = {};

    const auto drawStillPart = [this] (juce::Graphics& target) {
        drawBackground (target);
        drawHeader (target);
        drawSectionPanel (target, performanceArea, "PERFORMANCE");
        drawSectionPanel (target, toneArea, "TONE & RESONANCE");
        drawSectionPanel (target, ambienceArea, "AMBIENCE & EFFECTS");
        drawMalletEmblem (target);
    };

    if (! copiesPixelForPixel (g, getWidth(), getHeight()))
    {
        proceduralBackdrop = {};
        proceduralBackdropLogo = {};
        drawStillPart (g);
        drawBars (g);
        return;
    }

    // Everything up to the bars depends only on the size, the skin and the
    // logo: it is drawn once into an opaque copy, and the bars, which follow
    // the held notes, are drawn over that copy on every repaint. The picture
    // is the same as drawing it all in order.
    const auto& logo = Skins::isCosmic (skin) ? cosmicLogo : woodenLogo;
    if (proceduralBackdrop.getWidth() != getWidth() || proceduralBackdrop.getHeight() != getHeight()
        || proceduralBackdropSkin != skin || ! (proceduralBackdropLogo == logo))
    {
        proceduralBackdrop = juce::Image (juce::Image::RGB, getWidth(), getHeight(), false);
        juce::Graphics backdrop (proceduralBackdrop);
        drawStillPart (backdrop);
        veldtone::drawBarFrameAndRails (backdrop, barArea, skin, getWidth());
        proceduralBackdropSkin = skin;
        proceduralBackdropLogo = logo;
    }

    g.setOpacity (1.0f);
    g.drawImageAt (proceduralBackdrop, 0, 0);

    drawBarRow (g);
}

//==============================================================================
void VeldtoneAudioProcessorEditor::drawBackground (juce::Graphics& g) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (Skins::isCosmic (skin))
    {
        auto gradient = linear (juce::Colour (0xFF020413u), { 0, 0 }, juce::Colour (0xFF190530u), { w, h });
        gradient.addColour (0.48, juce::Colour (0xFF060F2Fu));
        g.setGradientFill (gradient);
        g.fillAll();

        veldtone::fillGlow (g, { -80.0f, 30.0f, 0.58f * w, 0.42f * h }, Palette::cyan, 0.11f);
        veldtone::fillGlow (g, { 0.55f * w, -70.0f, 0.55f * w, 0.47f * h }, Palette::magenta, 0.13f);
        veldtone::fillGlow (g, { 0.24f * w, 0.55f * h, 0.62f * w, 0.50f * h }, Palette::violet, 0.10f);

        veldtone::drawStarField (g, { 0, 0, w, h }, veldtone::fourCharSeed ("VELD"), juce::jmax (90, getWidth() / 7), 0.78f);
        return;
    }

    g.setGradientFill (linear (juce::Colour (0xFF110A07u), { 0, 0 }, juce::Colour (0xFF4A2614u), { w, h }));
    g.fillAll();

    g.setColour (juce::Colour (0x0E000000u));
    for (int i = 0; i < 18; ++i)
    {
        const auto y = (float) i * h / 17.0f;
        juce::Path grain;
        grain.startNewSubPath (0, y);
        grain.cubicTo (0.28f * w, y + 5.0f * std::sin ((float) i), 0.68f * w, y - 4.0f * std::cos (0.7f * (float) i), w, y + 2.0f);
        g.strokePath (grain, juce::PathStrokeType (1.0f));
    }
}

void VeldtoneAudioProcessorEditor::drawHeader (juce::Graphics& g) const
{
    const auto header = headerArea;
    const auto cosmic = Skins::isCosmic (skin);

    if (cosmic)
    {
        g.setGradientFill (linear (juce::Colour (0xF205081Du), header.getTopLeft(), juce::Colour (0xED190730u), header.getBottomRight()));
        g.fillRoundedRectangle (header, 10.0f);
        g.setColour (juce::Colour (0x61F63DE7u));
        g.drawRoundedRectangle (header.expanded (1.5f), 11.0f, 2.0f);
        g.setColour (juce::Colour (0x9E44E0FFu));
        g.drawRoundedRectangle (header.reduced (0.8f), 10.0f, 1.2f);
        veldtone::drawStarField (g, header.reduced (5.0f), veldtone::fourCharSeed ("HDR1"), 42, 0.82f);
    }
    else
    {
        g.setGradientFill (linear (Palette::walnut.darker (0.2f), header.getTopLeft(), Palette::ebony, header.getBottomRight()));
        g.fillRoundedRectangle (header, 9.0f);
        g.setColour (juce::Colour (0xC7000000u));
        g.drawRoundedRectangle (header.reduced (0.5f), 9.0f, 1.5f);
        g.setColour (juce::Colour (0x7ACDAE70u));
        g.drawRoundedRectangle (header.reduced (3.0f), 7.0f, 1.0f);
    }

    const auto& logo = cosmic ? cosmicLogo : woodenLogo;
    if (logo.isValid())
    {
        // Images are drawn with the current colour's opacity, and the stars
        // above leave a faint one behind: the logo is drawn opaque.
        g.setOpacity (1.0f);
        g.drawImageWithin (logo, juce::roundToInt (logoArea.getX()), juce::roundToInt (logoArea.getY()),
                           juce::roundToInt (logoArea.getWidth()), juce::roundToInt (logoArea.getHeight()),
                           juce::RectanglePlacement::stretchToFit);
    }
    else
    {
        g.setColour (cosmic ? Palette::starlight : Palette::cream);
        g.setFont (veldtone::makeFont (32.0f, juce::Font::bold));
        g.drawText ("VELDTONE", logoArea, juce::Justification::centred, true);
    }

    const auto subtitleX = logoArea.getRight() + 8.0f;
    const auto subtitleWidth = juce::jmax (0.0f, header.getX() + 16.0f + juce::jmax (0.0f, header.getWidth() - 32.0f) - subtitleX);
    g.setFont (veldtone::makeFont (juce::jlimit (9.5f, 12.0f, 0.09f * header.getHeight()), juce::Font::plain));
    g.setColour (cosmic ? juce::Colour (0xC2F0EFFFu) : juce::Colour (0xC2ECDEC3u));
    g.drawText (versionLine, juce::Rectangle<float> (subtitleX, header.getY(), subtitleWidth, header.getHeight()),
                juce::Justification::centredRight, true);
}

void VeldtoneAudioProcessorEditor::drawSectionPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title) const
{
    const auto cosmic = Skins::isCosmic (skin);

    if (cosmic)
    {
        g.setGradientFill (linear (juce::Colour (0xE0170F3Fu), area.getTopLeft(), juce::Colour (0xF007091Fu), area.getBottomRight()));
        g.fillRoundedRectangle (area, 8.0f);
        g.setColour (juce::Colour (0x40F63DE7u));
        g.drawRoundedRectangle (area.expanded (1.2f), 9.0f, 2.2f);
        g.setColour (juce::Colour (0xA844E0FFu));
        g.drawRoundedRectangle (area.reduced (0.6f), 8.0f, 1.0f);
        veldtone::drawStarField (g, area.reduced (6.0f), 313 + (int) (17.0f * area.getX()),
                                 juce::jmax (12, (int) (area.getWidth() / 34.0f)), 0.45f);
    }
    else
    {
        g.setGradientFill (linear (juce::Colour (0xFF3E3022u), area.getTopLeft(), juce::Colour (0xFF1E1914u), area.getBottomRight()));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (juce::Colour (0x70CDAE70u));
        g.drawRoundedRectangle (area.reduced (0.5f), 6.0f, 1.0f);
    }

    const juce::Rectangle<float> titleBox (area.getX() + 10.0f, area.getY(), juce::jmax (0.0f, area.getWidth() - 20.0f),
                                           juce::jmin (area.getHeight(), 27.0f));
    g.setFont (veldtone::makeFont (13.0f, juce::Font::bold));
    g.setColour (cosmic ? Palette::cyan : juce::Colour (0xEDECDEC3u));
    g.drawText (title, titleBox, juce::Justification::centred, true);

    if (titleBox.getWidth() > 0.0f)
    {
        g.setColour (cosmic ? juce::Colour (0x57F63DE7u) : juce::Colour (0x4CCDAE70u));
        g.drawHorizontalLine ((int) titleBox.getBottom(), titleBox.getX(), titleBox.getRight());
    }
}

void VeldtoneAudioProcessorEditor::drawMalletEmblem (juce::Graphics& g) const
{
    const auto m = malletArea;
    const auto cx = m.getCentreX(), cy = m.getCentreY();
    const auto cosmic = Skins::isCosmic (skin);

    juce::Path handle;
    handle.startNewSubPath (cx - 0.23f * m.getWidth(), cy + 0.30f * m.getHeight());
    handle.lineTo (cx + 0.15f * m.getWidth(), cy - 0.21f * m.getHeight());

    const auto hw = (cosmic ? 0.36f : 0.34f) * m.getWidth();
    const auto hh = (cosmic ? 0.25f : 0.24f) * m.getHeight();
    const juce::Rectangle<float> head (cx + 0.18f * m.getWidth() - hw / 2.0f, cy - 1.5f * hh, hw, hh);

    const auto roundStroke = [] (float thickness) {
        return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    };

    if (cosmic)
    {
        g.setColour (juce::Colour (0x3BF63DE7u));
        g.strokePath (handle, roundStroke (12.0f));
        g.setGradientFill (linear (juce::Colour (0xFFFF65BDu), m.getBottomLeft(), Palette::cyan, m.getTopRight()));
        g.strokePath (handle, roundStroke (6.0f));
        g.setColour (juce::Colour (0x2EF63DE7u));
        g.fillEllipse (head.expanded (7.0f));
        g.setGradientFill (linear (juce::Colour (0xFFFF6A4Cu), head.getTopLeft(), Palette::violet, head.getBottomRight()));
        g.fillEllipse (head);
        g.setColour (juce::Colour (0xD944E0FFu));
        g.drawEllipse (head, 1.2f);
        veldtone::drawStarField (g, head.reduced (3.0f), veldtone::fourCharSeed ("MALL"), 8, 0.9f);
        return;
    }

    g.setColour (Palette::amber);
    g.strokePath (handle, roundStroke (7.0f));
    g.setGradientFill (linear (juce::Colour (0xFFE5B576u), head.getTopLeft(), Palette::walnut, head.getBottomRight()));
    g.fillEllipse (head);
    g.setColour (juce::Colour (0xB8000000u));
    g.drawEllipse (head, 1.0f);
}

void VeldtoneAudioProcessorEditor::drawVersionBadge (juce::Graphics& g) const
{
    const auto v = versionArea;
    if (v.getWidth() <= 0.0f || v.getHeight() <= 0.0f)
        return;

    const auto cosmic = Skins::isCosmic (skin);
    const juce::Rectangle<float> plate (v.getX() - 10.0f, v.getY() - 7.0f, v.getWidth() + 20.0f, v.getHeight() + 14.0f);
    const auto corner = cosmic ? 5.0f : 4.0f;

    if (cosmic)
        g.setGradientFill (linear (juce::Colour (0xFF05071Cu), plate.getTopLeft(), juce::Colour (0xFF14072Au), plate.getBottomRight()));
    else
        g.setGradientFill (linear (juce::Colour (0xFF361A0Du), plate.getTopLeft(), juce::Colour (0xFF1D100Au), plate.getBottomRight()));
    g.fillRoundedRectangle (plate, corner);

    g.setColour (cosmic ? juce::Colour (0x47F63DE7u) : juce::Colour (0x4CCDAE70u));
    g.drawRoundedRectangle (plate, corner, 1.0f);

    g.setColour (cosmic ? juce::Colour (0xF0F0EFFFu) : juce::Colour (0xF0ECDEC3u));
    g.setFont (veldtone::makeFont (juce::jlimit (10.0f, 17.0f, 0.34f * v.getHeight()), juce::Font::plain));
    // A loaded tuning names itself in place of the instrument's title.
    const auto tuning = audioProcessor.getTuningDescription();
    g.drawText (tuning.isEmpty() ? versionLine : tuning + "   v" + VELDTONE_VERSION_STRING, v, juce::Justification::centredRight, true);
}
