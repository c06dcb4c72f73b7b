// The editor's own painting behind its child components: the skin's artwork
// with the version badge and the lit bars, or, when the skin's artwork cannot
// be decoded, the whole interface drawn from primitives.

#include "editor/VeldtoneAudioProcessorEditor.h"

#include "rendering/BadgeText.h"
#include "rendering/BandPainting.h"
#include "rendering/BarDisplay.h"
#include "rendering/Decoration.h"
#include "rendering/JuceCompat.h"
#include "rendering/Palette.h"

#include <cmath>

namespace
{
const juce::String versionLine = veldtone::BadgeText::line();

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

juce::Rectangle<float> panelTitleBox (juce::Rectangle<float> panel)
{
    return { panel.getX() + 10.0f, panel.getY(), juce::jmax (0.0f, panel.getWidth() - 20.0f), juce::jmin (panel.getHeight(), 27.0f) };
}

/** What a section panel can touch, the rule under its title included: the
    cosmic outer outline is 1.2 px out and 2.2 px thick, its edge antialiased. */
juce::Rectangle<int> panelReach (juce::Rectangle<float> panel)
{
    return panel.expanded (4.0f).getSmallestIntegerContainer();
}

/** What the rule under a panel's title can touch. */
juce::Rectangle<int> panelRuleReach (juce::Rectangle<float> panel)
{
    const auto box = panelTitleBox (panel);
    if (box.getWidth() <= 0.0f)
        return {};
    return juce::Rectangle<float> (box.getX(), (float) (int) box.getBottom(), box.getWidth(), 1.0f)
        .expanded (1.0f)
        .getSmallestIntegerContainer();
}

} // namespace

//==============================================================================
void VeldtoneAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto lit = barsLitNow();

    // A bar painted here in a state the last tick did not see must be painted
    // again at the next tick, whatever its state is then.
    for (size_t i = 0; i < lit.size(); ++i)
        if (lit[i] != litAtLastTick[i] && g.clipRegionIntersects (barRepaintArea ((int) i)))
            barPaintedInOtherState[i] = true;

    const auto cosmic = Skins::isCosmic (skin);
    const auto& background = cosmic ? cosmicBackground : woodenBackground;
    const auto imageMode = background.isValid();

    if (! copiesPixelForPixel (g, getWidth(), getHeight()))
    {
        // A scaled or transformed context gets everything drawn in order.
        dropStillPicture();
        drawBarBackdrop (g);
        drawLitBars (g, lit, nullptr);
        return;
    }

    // Everything but the lit bars depends only on the size, the skin and the
    // images: it is drawn once (with the bars unlit) and kept, and a repaint
    // copies it and puts a kept patch over each lit bar. The picture is the
    // same as drawing it all in order.
    const auto& source = imageMode ? background : (cosmic ? cosmicLogo : woodenLogo);
    if (stillPicture.getWidth() != getWidth() || stillPicture.getHeight() != getHeight() || stillPictureSkin != skin
        || stillPictureImageMode != imageMode || ! (stillPictureSource == source) || stillPictureTuning != shownTuning)
    {
        dropStillPicture();
        barBackdrop = juce::Image (juce::Image::RGB, getWidth(), getHeight(), false);

        if (imageMode)
        {
            // The stretched artwork is painted in bands on several threads,
            // the badge, with its text, after it on this one. Over the
            // artwork an unlit bar adds nothing.
            veldtone::paintInBands (
                barBackdrop, [this, &background] (juce::Graphics& band) { drawArtwork (band, background); }, &bandThreads);
            juce::Graphics backdrop (barBackdrop);
            drawVersionBadge (backdrop);
            stillPicture = barBackdrop;
        }
        else
        {
            stillPicture = juce::Image (juce::Image::RGB, getWidth(), getHeight(), false);
            paintProceduralStillPictures();
        }

        stillPictureSkin = skin;
        stillPictureImageMode = imageMode;
        stillPictureSource = source;
        stillPictureTuning = shownTuning;
    }

    g.setOpacity (1.0f);
    g.drawImageAt (stillPicture, 0, 0);

    for (int i = 0; i < veldtone::numBars; ++i)
    {
        if (! lit[(size_t) i])
            continue;

        const auto area = barRepaintArea (i);
        if (g.clipRegionIntersects (area))
            g.drawImageAt (litBarPatch (i, lit), area.getX(), area.getY());
    }
}

juce::String VeldtoneAudioProcessorEditor::badgeSubtitle() const
{
    return shownTuning.isEmpty() ? veldtone::BadgeText::defaultSubtitle() : shownTuning;
}

void VeldtoneAudioProcessorEditor::drawBarBackdrop (juce::Graphics& g) const
{
    const auto& background = Skins::isCosmic (skin) ? cosmicBackground : woodenBackground;

    if (background.isValid())
    {
        drawArtwork (g, background);
        drawVersionBadge (g);
        return;
    }

    drawBackground (g);
    drawBackdropFeatures (g);
}

void VeldtoneAudioProcessorEditor::drawArtwork (juce::Graphics& g, const juce::Image& artwork) const
{
    g.fillAll (Palette::black);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (artwork, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void VeldtoneAudioProcessorEditor::drawBackdropFeatures (juce::Graphics& g, Layer layer) const
{
    // Painting a band of the window, a part that cannot reach into it is
    // passed by without building its paths.
    const auto drawsShapesInto = [&g, layer] (juce::Rectangle<int> reach) {
        return drawsShapes (layer) && (layer == Layer::everything || g.clipRegionIntersects (reach));
    };

    if (drawsShapesInto (headerReach()) || drawsText (layer))
        drawHeader (g, layer);

    for (const auto& [area, title] : sectionPanels())
        if (drawsShapesInto (panelReach (area)) || drawsText (layer))
            drawSectionPanel (g, area, title, layer);

    if (drawsShapesInto (malletReach()))
        drawMalletEmblem (g);

    if (drawsText (layer))
        drawControlCaptions (g);

    if (drawsShapesInto (veldtone::barFrameReach (barArea)))
        veldtone::drawBarFrameAndRails (g, barArea, skin, getWidth());
}

void VeldtoneAudioProcessorEditor::paintProceduralStillPictures()
{
    const std::array<bool, veldtone::numBars> unlit {};

    // The shapes are painted in bands on several threads: in each band the
    // backdrop, then its rows copied to the still picture and the unlit bars
    // painted over them there. The text follows on this thread, where the
    // renderer's glyph cache is safe. That gives the pictures of drawing
    // everything in order when no text lies under anything drawn after it,
    // which this thread works out while the others start painting.
    const veldtone::BandCanvas backdrop (barBackdrop), still (stillPicture);
    std::vector<PictureMark> marks;

    veldtone::forEachBand (
        getHeight(),
        [&] (juce::Range<int> rows) {
            backdrop.paint (rows, [this] (juce::Graphics& g) {
                drawBackground (g);
                drawBackdropFeatures (g, Layer::shapes);
            });
            still.copy (backdrop, backdrop.band (rows));
            still.paint (rows, [this, &unlit] (juce::Graphics& g) { drawBarRow (g, unlit, nullptr, Layer::shapes); });
        },
        [this, &marks] { marks = proceduralPictureMarks(); },
        barRowRows(), &bandThreads);

    if (! textCanFollowShapes (marks))
    {
        // Some text lies where something is drawn after it: all of it again
        // in order, here.
        {
            juce::Graphics g (barBackdrop);
            drawBackground (g);
            drawBackdropFeatures (g);
        }
        still.copy (backdrop, barBackdrop.getBounds());
        juce::Graphics g (stillPicture);
        drawBarRow (g, unlit);
        return;
    }

    {
        juce::Graphics g (barBackdrop);
        drawBackdropFeatures (g, Layer::text);
    }

    // Nothing of the bar row reaches the backdrop's text, so the still
    // picture takes it from there as it is.
    for (const auto& mark : marks)
        if (mark.text && ! mark.barRow)
            still.copy (backdrop, mark.reach);

    juce::Graphics g (stillPicture);
    drawBarRow (g, unlit, nullptr, Layer::text);
}

juce::Range<int> VeldtoneAudioProcessorEditor::barRowRows() const
{
    auto reach = veldtone::barFrameReach (barArea);
    for (int i = 0; i < veldtone::numBars; ++i)
        reach = reach.getUnion (proceduralBarReach (i).getSmallestIntegerContainer());
    return reach.getVerticalRange();
}

std::vector<VeldtoneAudioProcessorEditor::PictureMark> VeldtoneAudioProcessorEditor::proceduralPictureMarks() const
{
    std::vector<PictureMark> marks;
    auto barRow = false;
    const auto shapes = [&] (juce::Rectangle<int> reach) { marks.push_back ({ reach, false, barRow }); };
    const auto text = [&] (const veldtone::PlacedText& t) { marks.push_back ({ t.reach().getSmallestIntegerContainer(), true, barRow }); };

    // In the order of drawBackground, drawBackdropFeatures and drawBarRow.
    shapes (getLocalBounds());

    shapes (headerReach());
    text (headerTitle());
    text (headerSubtitle());

    for (const auto& [area, title] : sectionPanels())
    {
        shapes (panelReach (area));
        text (panelTitle (area, title));
        shapes (panelRuleReach (area));
    }

    shapes (malletReach());

    for (const auto& caption : controlCaptions())
        text (caption);

    shapes (veldtone::barFrameReach (barArea));

    barRow = true;
    for (int i = 0; i < veldtone::numBars; ++i)
    {
        shapes (proceduralBarReach (i).getSmallestIntegerContainer());
        text (veldtone::barLabel (barBounds[(size_t) i], i, skin));
    }

    return marks;
}

bool VeldtoneAudioProcessorEditor::textCanFollowShapes (const std::vector<PictureMark>& marks)
{
    for (auto t = marks.begin(); t != marks.end(); ++t)
        if (t->text)
            for (auto later = std::next (t); later != marks.end(); ++later)
                if (! later->text && later->reach.intersects (t->reach))
                    return false;

    return true;
}

juce::Rectangle<int> VeldtoneAudioProcessorEditor::headerReach() const
{
    // The cosmic header's outer outline is 1.5 px out and 2 px thick; the
    // logo is drawn at whole pixels.
    auto reach = headerArea.expanded (4.0f).getSmallestIntegerContainer();
    if ((Skins::isCosmic (skin) ? cosmicLogo : woodenLogo).isValid())
        reach = reach.getUnion (logoBox().expanded (1));
    return reach;
}

juce::Rectangle<int> VeldtoneAudioProcessorEditor::malletReach() const
{
    // Cosmic: the handle's glow is 12 px thick, the head's glow 7 px out.
    const auto mallet = malletShape();
    return juce::Rectangle<float> (mallet.handle.getStart(), mallet.handle.getEnd())
        .getUnion (mallet.head)
        .expanded (8.0f)
        .getSmallestIntegerContainer();
}

//==============================================================================
void VeldtoneAudioProcessorEditor::drawLitBars (juce::Graphics& g, const std::array<bool, veldtone::numBars>& lit,
                                                const std::array<bool, veldtone::numBars>* only) const
{
    const auto& background = Skins::isCosmic (skin) ? cosmicBackground : woodenBackground;

    // Without artwork the bars themselves are drawn too; either way a lit
    // bar gets its highlight over it.
    if (! background.isValid())
        drawBarRow (g, lit, only);

    drawBarHighlights (g, lit, only);
}

void VeldtoneAudioProcessorEditor::dropStillPicture()
{
    stillPicture = {};
    barBackdrop = {};
    stillPictureSource = {};
    stillPictureSkin = -1;
    litBarPatches.clear();
    patchCanvas = {};
}

const juce::Image& VeldtoneAudioProcessorEditor::litBarPatch (int index, const std::array<bool, veldtone::numBars>& lit)
{
    const auto area = barRepaintArea (index);

    // The patch depends on the lit state of every bar whose drawing reaches into it.
    int key = index;
    std::array<bool, veldtone::numBars> reaching {};
    for (int j = 0; j < veldtone::numBars; ++j)
    {
        reaching[(size_t) j] = barRepaintArea (j).intersects (area);
        key = key * 2 + (reaching[(size_t) j] && lit[(size_t) j] ? 1 : 0);
    }

    if (const auto found = litBarPatches.find (key); found != litBarPatches.end())
        return found->second;

    // A few patches per bar are all that playing needs; a long session of
    // chords must not pile them up.
    if (litBarPatches.size() >= 64)
        litBarPatches.clear();

    // Drawn where it stands in the window and then cut out: drawn through a
    // shifted origin, gradients and text could land a shade apart from the
    // full paint's. The drawing is clipped a few pixels wider than the patch,
    // because antialiased edges that cross the clip's edge come out a shade
    // different right on it.
    if (patchCanvas.getWidth() != getWidth() || patchCanvas.getHeight() != getHeight())
        patchCanvas = juce::Image (juce::Image::RGB, getWidth(), getHeight(), false);
    {
        juce::Graphics pg (patchCanvas);
        pg.reduceClipRegion (area.expanded (4));
        pg.drawImageAt (barBackdrop, 0, 0);
        drawLitBars (pg, lit, &reaching);
    }
    auto patch = patchCanvas.getClippedImage (area).createCopy();

    return litBarPatches.emplace (key, std::move (patch)).first->second;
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

void VeldtoneAudioProcessorEditor::drawHeader (juce::Graphics& g, Layer layer) const
{
    const auto header = headerArea;
    const auto cosmic = Skins::isCosmic (skin);
    const auto& logo = cosmic ? cosmicLogo : woodenLogo;

    if (drawsShapes (layer))
    {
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

        if (logo.isValid())
        {
            const auto box = logoBox();
            g.saveState();

            // The wooden logo is a board on a dark ground (the JPEG has no
            // transparency): only the board is shown, its corners rounded as drawn.
            if (! cosmic && logo.getWidth() == veldtone::design::woodenLogoWidth
                && logo.getHeight() == veldtone::design::woodenLogoHeight)
            {
                const auto kx = (float) box.getWidth() / (float) logo.getWidth();
                const auto ky = (float) box.getHeight() / (float) logo.getHeight();
                const auto inset = veldtone::design::woodenLogoBoardInset;
                juce::Path board;
                board.addRoundedRectangle (box.toFloat().reduced (inset * kx, inset * ky),
                                           veldtone::design::woodenLogoBoardCorner * juce::jmin (kx, ky));
                g.reduceClipRegion (board);
            }

            // Images are drawn with the current colour's opacity, and the stars
            // above leave a faint one behind: the logo is drawn opaque.
            g.setOpacity (1.0f);
            g.drawImageWithin (logo, box.getX(), box.getY(), box.getWidth(), box.getHeight(), juce::RectanglePlacement::stretchToFit);
            g.restoreState();
        }
    }

    if (! drawsText (layer))
        return;

    if (! logo.isValid())
    {
        g.setColour (cosmic ? Palette::starlight : Palette::cream);
        headerTitle().draw (g);
    }

    g.setColour (cosmic ? juce::Colour (0xC2F0EFFFu) : juce::Colour (0xC2ECDEC3u));
    headerSubtitle().draw (g);
}

juce::Rectangle<int> VeldtoneAudioProcessorEditor::logoBox() const
{
    return { juce::roundToInt (logoArea.getX()), juce::roundToInt (logoArea.getY()), juce::roundToInt (logoArea.getWidth()),
             juce::roundToInt (logoArea.getHeight()) };
}

veldtone::PlacedText VeldtoneAudioProcessorEditor::headerTitle() const
{
    if ((Skins::isCosmic (skin) ? cosmicLogo : woodenLogo).isValid())
        return {};
    return { veldtone::makeFont (32.0f, juce::Font::bold), "VELDTONE", logoArea, juce::Justification::centred };
}

veldtone::PlacedText VeldtoneAudioProcessorEditor::headerSubtitle() const
{
    const auto header = headerArea;
    const auto subtitleX = logoArea.getRight() + 8.0f;
    const auto subtitleWidth = juce::jmax (0.0f, header.getX() + 16.0f + juce::jmax (0.0f, header.getWidth() - 32.0f) - subtitleX);
    return { veldtone::makeFont (juce::jlimit (9.5f, 12.0f, 0.09f * header.getHeight()), juce::Font::plain), versionLine,
             { subtitleX, header.getY(), subtitleWidth, header.getHeight() }, juce::Justification::centredRight };
}

std::array<std::pair<juce::Rectangle<float>, const char*>, 3> VeldtoneAudioProcessorEditor::sectionPanels() const
{
    return { { { performanceArea, "PERFORMANCE" }, { toneArea, "TONE & RESONANCE" }, { ambienceArea, "AMBIENCE & EFFECTS" } } };
}

void VeldtoneAudioProcessorEditor::drawSectionPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title,
                                                     Layer layer) const
{
    const auto cosmic = Skins::isCosmic (skin);

    if (drawsShapes (layer))
    {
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
    }

    if (drawsText (layer))
    {
        g.setColour (cosmic ? Palette::cyan : juce::Colour (0xEDECDEC3u));
        panelTitle (area, title).draw (g);
    }

    const auto titleBox = panelTitleBox (area);
    if (drawsShapes (layer) && titleBox.getWidth() > 0.0f)
    {
        g.setColour (cosmic ? juce::Colour (0x57F63DE7u) : juce::Colour (0x4CCDAE70u));
        g.drawHorizontalLine ((int) titleBox.getBottom(), titleBox.getX(), titleBox.getRight());
    }
}

veldtone::PlacedText VeldtoneAudioProcessorEditor::panelTitle (juce::Rectangle<float> area, const juce::String& title) const
{
    return { veldtone::makeFont (13.0f, juce::Font::bold), title, panelTitleBox (area), juce::Justification::centred };
}

void VeldtoneAudioProcessorEditor::drawMalletEmblem (juce::Graphics& g) const
{
    const auto m = malletArea;
    const auto cosmic = Skins::isCosmic (skin);
    const auto shape = malletShape();
    const auto head = shape.head;

    juce::Path handle;
    handle.startNewSubPath (shape.handle.getStart());
    handle.lineTo (shape.handle.getEnd());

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

VeldtoneAudioProcessorEditor::MalletShape VeldtoneAudioProcessorEditor::malletShape() const
{
    const auto m = malletArea;
    const auto cx = m.getCentreX(), cy = m.getCentreY();
    const auto cosmic = Skins::isCosmic (skin);

    const auto hw = (cosmic ? 0.36f : 0.34f) * m.getWidth();
    const auto hh = (cosmic ? 0.25f : 0.24f) * m.getHeight();

    return { { cx - 0.23f * m.getWidth(), cy + 0.30f * m.getHeight(), cx + 0.15f * m.getWidth(), cy - 0.21f * m.getHeight() },
             { cx + 0.18f * m.getWidth() - hw / 2.0f, cy - 1.5f * hh, hw, hh } };
}

void VeldtoneAudioProcessorEditor::drawControlCaptions (juce::Graphics& g) const
{
    g.setColour (Skins::isCosmic (skin) ? Palette::starlight.withAlpha (0.96f) : Palette::cream.withAlpha (0.95f));

    for (const auto& caption : controlCaptions())
        caption.draw (g);
}

std::vector<veldtone::PlacedText> VeldtoneAudioProcessorEditor::controlCaptions() const
{
    // The artwork's captions, from the same table, at the same places; their
    // size follows the window as the stretched artwork's would.
    const auto& canvas = veldtone::design::canvasFor (skin);
    const auto sx = (float) getWidth() / (float) canvas.width;
    const auto sy = (float) getHeight() / (float) canvas.height;
    const auto font = veldtone::makeFont (juce::jlimit (9.0f, 13.0f, 13.0f * juce::jmin (sx, sy)), juce::Font::bold);

    std::vector<veldtone::PlacedText> captions;
    for (const auto& caption : veldtone::design::captionsFor (skin))
    {
        const auto& r = caption.box;
        const juce::Rectangle<float> box ((float) r.x * sx, (float) r.y * sy, (float) r.w * sx, (float) r.h * sy);
        const auto justification = caption.alignment == veldtone::design::CaptionAlignment::left    ? juce::Justification::centredLeft
                                 : caption.alignment == veldtone::design::CaptionAlignment::right   ? juce::Justification::centredRight
                                                                                                     : juce::Justification::centred;
        captions.push_back ({ font, caption.text, box, justification });
    }
    return captions;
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

    // The font fits the badge's width too; when even the smallest is too
    // wide, the subtitle gives way and the version stays whole. A loaded
    // tuning names itself in place of the instrument's subtitle.
    const auto text = veldtone::fitBadgeText (v.getWidth(), v.getHeight(), badgeSubtitle());
    const auto font = veldtone::makeFont (text.fontHeight, juce::Font::plain);
    g.setFont (font);

    if (text.wholeLine)
    {
        g.drawText (text.subtitle + veldtone::BadgeText::gap + text.version, v, juce::Justification::centredRight, true);
        return;
    }

    g.drawText (text.version, v, juce::Justification::centredRight, false);
    const auto room = v.withTrimmedRight (veldtone::textWidth (font, "   " + text.version));
    g.drawText (text.subtitle, room, juce::Justification::centredRight, true);
}
