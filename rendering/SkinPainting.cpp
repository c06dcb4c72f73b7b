/*
 * Paints the window either as stretched artwork with a version badge, or procedurally as
 * background, header, panels, mallet, captions and bar frame; lit bars follow in both modes. All
 * geometry comes from the scene's layout through small helpers that serve drawing and measuring
 * alike. proceduralPictureMarks lists what each procedural part can touch in painting order, and
 * textCanFollowShapes reads that list to tell whether the text may be painted after all the
 * shapes. A change to what is drawn, or to its order, therefore needs the same change in the
 * reaches and marks.
 */
#include "rendering/SkinPainting.h"

#include "rendering/ConfinedClip.h"
#include "rendering/Decoration.h"
#include "rendering/JuceCompat.h"
#include "rendering/Palette.h"
#include "rendering/WoodenLogoBoard.h"

#include <cmath>

namespace
{
// Made once during static initialisation; headerSubtitle uses it for both drawing and measuring.
const juce::String versionLine = veldtone::BadgeText::line();

juce::ColourGradient linear (juce::Colour from, juce::Point<float> p, juce::Colour to, juce::Point<float> q)
{
    return juce::ColourGradient (from, p, to, q, false);
}

juce::Rectangle<float> panelTitleBox (juce::Rectangle<float> panel)
{
    // Ten pixels are kept free on each side and the title takes at most the top 27 rows: a 200 by
    // 100 panel gives a box of 180 by 27. A panel of 20 px or less gives width zero, which is the
    // sign for leaving out the rule.
    return { panel.getX() + 10.0f, panel.getY(), juce::jmax (0.0f, panel.getWidth() - 20.0f), juce::jmin (panel.getHeight(), 27.0f) };
}

/** What a section panel can touch, the rule under its title included: the
    cosmic outer outline is 1.2 px out and 2.2 px thick, its edge antialiased. */
juce::Rectangle<int> panelReach (juce::Rectangle<float> panel)
{
    // Half of the 2.2 px stroke lies outside its path, so the outline ends 1.2 + 1.1 = 2.3 px out,
    // well within these 4 px.
    return panel.expanded (4.0f).getSmallestIntegerContainer();
}

/** What the rule under a panel's title can touch. */
juce::Rectangle<int> panelRuleReach (juce::Rectangle<float> panel)
{
    const auto box = panelTitleBox (panel);
    if (box.getWidth() <= 0.0f)
        return {};
    // The bottom is cut to a whole row just as drawSectionPanel cuts it for the line: a box ending
    // at 77.6 has its rule in row 77. Rounding differently here would measure a row that is not
    // the one drawn.
    return juce::Rectangle<float> (box.getX(), (float) (int) box.getBottom(), box.getWidth(), 1.0f)
        .expanded (1.0f)
        .getSmallestIntegerContainer();
}

} // namespace

//==============================================================================
namespace veldtone
{

void SkinPainter::drawEverything (juce::Graphics& g, const BarLights& lit) const
{
    drawBarBackdrop (g);
    drawLitBars (g, lit);
}

void SkinPainter::drawBarBackdrop (juce::Graphics& g) const
{
    if (scene.imageMode())
    {
        // The badge goes on after the artwork, since its opaque plate has to cover what lies
        // there. Header, panels and captions are not painted in this mode.
        drawArtwork (g);
        drawVersionBadge (g);
        return;
    }

    drawBackground (g);
    drawBackdropFeatures (g);
}

void SkinPainter::drawArtwork (juce::Graphics& g) const
{
    // The picture nearer the size the window has on the device.
    const auto& artwork = scene.images.backgroundFor (
        scene.skin, (float) scene.layout.width * g.getInternalContext().getPhysicalPixelScaleFactor());
    // Black goes down first, so wherever the artwork has transparency the window is still opaque.
    g.fillAll (Palette::black);
    // drawImage takes its opacity from the current fill, so a faint colour left on the context by
    // earlier painting would fade the artwork.
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (artwork, scene.layout.bounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void SkinPainter::drawBackdropFeatures (juce::Graphics& g, PaintLayer layer) const
{
    // Painting a band of the window, a part that cannot reach into it is
    // passed by without building its paths.
    const auto drawsShapesInto = [&g, layer] (juce::Rectangle<int> reach) {
        // The reaches measure shapes only, so PaintLayer::everything skips the clip test: a part's
        // text might show where its shapes do not. For the text layer the answer is false, which
        // is why the parts with text also ask drawsText.
        return drawsShapes (layer) && (layer == PaintLayer::everything || g.clipRegionIntersects (reach));
    };

    if (drawsShapesInto (headerReach()) || drawsText (layer))
        drawHeader (g, layer);

    for (const auto& [area, title] : sectionPanels())
        if (drawsShapesInto (panelReach (area)) || drawsText (layer))
            drawSectionPanel (g, area, title, layer);

    // The mallet has no text, so the text layer passes it by; the captions below have no shapes,
    // so the shapes layer passes them by.
    if (drawsShapesInto (malletReach()))
        drawMalletEmblem (g);

    if (drawsText (layer))
        drawControlCaptions (g);

    // Only the frame and rails belong to the backdrop. The bars come later from drawLitBars, so a
    // change of light can repaint them without this step.
    if (drawsShapesInto (barFrameReach (scene.layout.barArea)))
        bars().drawFrameAndRails (g);
}

std::vector<SkinPainter::PictureMark> SkinPainter::proceduralPictureMarks() const
{
    std::vector<PictureMark> marks;
    // Both lambdas capture this by reference, so setting it to true before the bar loop tags each
    // later mark as part of the bar row.
    auto barRow = false;
    const auto shapes = [&] (juce::Rectangle<int> reach) { marks.push_back ({ reach, false, barRow }); };
    const auto text = [&] (const PlacedText& t) { marks.push_back ({ t.reach().getSmallestIntegerContainer(), true, barRow }); };

    // In the order of drawBackground, drawBackdropFeatures and drawBarRow.
    shapes (scene.layout.bounds());

    shapes (headerReach());
    // With a valid logo the title is an empty PlacedText, whose reach is empty, so this mark can
    // intersect nothing.
    text (headerTitle());
    text (headerSubtitle());

    for (const auto& [area, title] : sectionPanels())
    {
        shapes (panelReach (area));
        text (panelTitle (area, title));
        // The rule has its own mark after the title because it is painted after the title. Were it
        // counted in the panel's mark alone, a rule touching the title's glyphs would go
        // unnoticed.
        shapes (panelRuleReach (area));
    }

    shapes (malletReach());

    for (const auto& caption : controlCaptions())
        text (caption);

    shapes (barFrameReach (scene.layout.barArea));

    barRow = true;
    for (int i = 0; i < numBars; ++i)
    {
        // Each label is followed by the next bar's shapes, so a shadow or glow that reaches a
        // neighbour's label shows up as a conflict.
        shapes (bars().proceduralBarReach (i).getSmallestIntegerContainer());
        text (barLabel (scene.layout.barBounds[(size_t) i], i, scene.skin));
    }

    return marks;
}

bool SkinPainter::textCanFollowShapes (const std::vector<PictureMark>& marks)
{
    // Only shapes later than a text matter. In the order shape A, text T, shape B, moving T to the
    // end leaves it above A as before, but puts it above B, which changes the picture if the two
    // meet. Texts keep their order among themselves, so text against text is not tested.
    for (auto t = marks.begin(); t != marks.end(); ++t)
        if (t->text)
            for (auto later = std::next (t); later != marks.end(); ++later)
                if (! later->text && later->reach.intersects (t->reach))
                    return false;

    return true;
}

juce::Rectangle<int> SkinPainter::headerReach() const
{
    // The cosmic header's outer outline is 1.5 px out and 2 px thick; the
    // logo is drawn at whole pixels.
    auto reach = scene.layout.headerArea.expanded (4.0f).getSmallestIntegerContainer();
    // Tests the single-size logo, as drawHeader does, so the logo's box is counted exactly when a
    // logo is drawn. The box may extend past the header, hence the union.
    if (scene.images.logo (scene.skin).isValid())
        reach = reach.getUnion (logoBox().expanded (1));
    return reach;
}

juce::Rectangle<int> SkinPainter::malletReach() const
{
    // Cosmic: the handle's glow is 12 px thick, the head's glow 7 px out.
    const auto mallet = malletShape();
    // The two ends are opposite corners of a box, in whatever order. The 12 px stroke with its
    // round caps goes 6 px beyond the handle, and the head's glow goes 7 px beyond the head, so 8
    // leaves a pixel for the antialiased edge.
    return juce::Rectangle<float> (mallet.handle.getStart(), mallet.handle.getEnd())
        .getUnion (mallet.head)
        .expanded (8.0f)
        .getSmallestIntegerContainer();
}

//==============================================================================
void SkinPainter::drawLitBars (juce::Graphics& g, const BarLights& lit, const BarLights* only) const
{
    // Without artwork the bars themselves are drawn too; either way a lit
    // bar gets its highlight over it.
    const auto painter = bars();
    if (! scene.imageMode())
        painter.drawBarRow (g, lit, only);

    // A separate pass after the whole row, so no bar is painted over its neighbour's outline.
    painter.drawHighlights (g, lit, only, scene.imageMode());
}

//==============================================================================
void SkinPainter::drawBackground (juce::Graphics& g) const
{
    const auto w = (float) scene.layout.width, h = (float) scene.layout.height;

    if (Skins::isCosmic (scene.skin))
    {
        // Both ends and the middle colour are opaque, so this fill replaces whatever the context
        // held. The translucent glows and stars need it beneath them.
        auto gradient = linear (juce::Colour (0xFF020413u), { 0, 0 }, juce::Colour (0xFF190530u), { w, h });
        gradient.addColour (0.48, juce::Colour (0xFF060F2Fu));
        g.setGradientFill (gradient);
        g.fillAll();

        // The glows are placed partly outside the window so that they fade in from its edges. In a
        // window of 1000 by 500 this one spans -80 to 500 across and 30 to 240 down.
        fillGlow (g, { -80.0f, 30.0f, 0.58f * w, 0.42f * h }, Palette::cyan, 0.11f);
        fillGlow (g, { 0.55f * w, -70.0f, 0.55f * w, 0.47f * h }, Palette::magenta, 0.13f);
        fillGlow (g, { 0.24f * w, 0.55f * h, 0.62f * w, 0.50f * h }, Palette::violet, 0.10f);

        // Whole-number division with a floor: windows up to 636 px wide get 90 stars, one of 1000
        // px gets 142.
        drawStarField (g, { 0, 0, w, h }, fourCharSeed ("VELD"), juce::jmax (90, scene.layout.width / 7), 0.78f);
        return;
    }

    g.setGradientFill (linear (juce::Colour (0xFF110A07u), { 0, 0 }, juce::Colour (0xFF4A2614u), { w, h }));
    g.fillAll();

    g.setColour (juce::Colour (0x0E000000u));
    for (int i = 0; i < 18; ++i)
    {
        // Dividing by 17 puts the first of the 18 lines at the top edge and the last at the
        // bottom: at a height of 340 they start 20 px apart.
        const auto y = (float) i * h / 17.0f;
        juce::Path grain;
        grain.startNewSubPath (0, y);
        // The bends depend on the line's index alone, so neighbouring lines differ but a repaint,
        // or the painting of one band, gives the same grain.
        grain.cubicTo (0.28f * w, y + 5.0f * std::sin ((float) i), 0.68f * w, y - 4.0f * std::cos (0.7f * (float) i), w, y + 2.0f);

        // A line across the window crosses each of its few rows many times:
        // stroked within its own rows, not the window's.
        const ConfinedClip rows (g, grain.getBounds().expanded (2.0f).getSmallestIntegerContainer());
        if (rows.anythingVisible())
            g.strokePath (grain, juce::PathStrokeType (1.0f));
    }
}

void SkinPainter::drawHeader (juce::Graphics& g, PaintLayer layer) const
{
    const auto header = scene.layout.headerArea;
    const auto cosmic = Skins::isCosmic (scene.skin);
    // The single-size logo decides whether there is a logo at all; which size is painted is
    // settled further down from the device scale.
    const auto& logo = scene.images.logo (scene.skin);

    if (drawsShapes (layer))
    {
        const ConfinedClip confined (g, headerReach());

        if (cosmic)
        {
            g.setGradientFill (linear (juce::Colour (0xF205081Du), header.getTopLeft(), juce::Colour (0xED190730u), header.getBottomRight()));
            g.fillRoundedRectangle (header, 10.0f);
            g.setColour (juce::Colour (0x61F63DE7u));
            g.drawRoundedRectangle (header.expanded (1.5f), 11.0f, 2.0f);
            g.setColour (juce::Colour (0x9E44E0FFu));
            g.drawRoundedRectangle (header.reduced (0.8f), 10.0f, 1.2f);
            // A sparkle's arms reach at most 1.6 x 2.0 = 3.2 px from its centre, so a 5 px inset
            // keeps them off the inner outline, whose stroke ends 1.4 px in along the straight
            // sides.
            drawStarField (g, header.reduced (5.0f), fourCharSeed ("HDR1"), 42, 0.82f);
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
            const auto& picture = scene.images.logoFor (
                scene.skin, (float) box.getWidth() * g.getInternalContext().getPhysicalPixelScaleFactor());
            // Keeps the board clip and the opacity to the logo; without the matching restore the
            // rounded clip would stay on for the rest of this block.
            g.saveState();

            // The wooden logo is a board on a dark ground (the JPEG has no
            // transparency): only the board is shown, its corners rounded as
            // drawn. The board's numbers are in the single-size picture's pixels.
            const auto times = picture.getWidth() / woodenLogoBoard::width;
            // The division that gives times drops the remainder, so the width is checked by
            // multiplying back: a picture one and a half boards wide gives 1 but fails here. A
            // picture of another size is drawn whole, without the board clip.
            if (! cosmic && (times == 1 || times == 2) && picture.getWidth() == times * woodenLogoBoard::width
                && picture.getHeight() == times * woodenLogoBoard::height)
            {
                // Scales from the board's single-size pixels to the box, not from the chosen
                // picture, so the clip is the same whichever size is painted. The corner takes the
                // smaller scale, which keeps it circular when the box is stretched unevenly.
                const auto kx = (float) box.getWidth() / (float) woodenLogoBoard::width;
                const auto ky = (float) box.getHeight() / (float) woodenLogoBoard::height;
                const auto inset = woodenLogoBoard::inset;
                juce::Path board;
                board.addRoundedRectangle (box.toFloat().reduced (inset * kx, inset * ky),
                                           woodenLogoBoard::corner * juce::jmin (kx, ky));
                g.reduceClipRegion (board);
            }

            // Images are drawn with the current colour's opacity, and the stars
            // above leave a faint one behind: the logo is drawn opaque.
            g.setOpacity (1.0f);
            g.drawImageWithin (picture, box.getX(), box.getY(), box.getWidth(), box.getHeight(), juce::RectanglePlacement::stretchToFit);
            g.restoreState();
        }
    }

    if (! drawsText (layer))
        return;

    // The same test as in headerTitle, so the lettering appears only in place of a missing logo.
    if (! logo.isValid())
    {
        g.setColour (cosmic ? Palette::starlight : Palette::cream);
        headerTitle().draw (g);
    }

    g.setColour (cosmic ? juce::Colour (0xC2F0EFFFu) : juce::Colour (0xC2ECDEC3u));
    headerSubtitle().draw (g);
}

juce::Rectangle<int> SkinPainter::logoBox() const
{
    // Position and size are rounded separately: x 10.4 with width 100.4 gives 10 to 110.
    // headerReach measures this same box, so it covers the pixels the logo really takes.
    return { juce::roundToInt (scene.layout.logoArea.getX()), juce::roundToInt (scene.layout.logoArea.getY()), juce::roundToInt (scene.layout.logoArea.getWidth()),
             juce::roundToInt (scene.layout.logoArea.getHeight()) };
}

PlacedText SkinPainter::headerTitle() const
{
    if (scene.images.logo (scene.skin).isValid())
        return {};
    return { makeFont (32.0f, juce::Font::bold), "VELDTONE", scene.layout.logoArea, juce::Justification::centred };
}

PlacedText SkinPainter::headerSubtitle() const
{
    const auto header = scene.layout.headerArea;
    const auto subtitleX = scene.layout.logoArea.getRight() + 8.0f;
    // The text ends 16 px inside the header's right edge and starts 8 px after the logo. A header
    // at x 10, 800 wide, with the logo ending at 300, gives 794 - 308 = 486. A logo reaching past
    // that end gives zero, not a negative width.
    const auto subtitleWidth = juce::jmax (0.0f, header.getX() + 16.0f + juce::jmax (0.0f, header.getWidth() - 32.0f) - subtitleX);
    // Nine per cent of the header's height, within limits: 100 px gives 9.5, 120 px gives 10.8,
    // and from about 134 px on it stays at 12.
    return { makeFont (juce::jlimit (9.5f, 12.0f, 0.09f * header.getHeight()), juce::Font::plain), versionLine,
             { subtitleX, header.getY(), subtitleWidth, header.getHeight() }, juce::Justification::centredRight };
}

std::array<std::pair<juce::Rectangle<float>, const char*>, 3> SkinPainter::sectionPanels() const
{
    // Drawing and marks both walk this list, which keeps the panels in the same order in each.
    return { { { scene.layout.performanceArea, "PERFORMANCE" }, { scene.layout.toneArea, "TONE & RESONANCE" }, { scene.layout.ambienceArea, "AMBIENCE & EFFECTS" } } };
}

void SkinPainter::drawSectionPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title,
                                                     PaintLayer layer) const
{
    const auto cosmic = Skins::isCosmic (scene.skin);

    if (drawsShapes (layer))
    {
        const ConfinedClip confined (g, panelReach (area));

        if (cosmic)
        {
            g.setGradientFill (linear (juce::Colour (0xE0170F3Fu), area.getTopLeft(), juce::Colour (0xF007091Fu), area.getBottomRight()));
            g.fillRoundedRectangle (area, 8.0f);
            g.setColour (juce::Colour (0x40F63DE7u));
            g.drawRoundedRectangle (area.expanded (1.2f), 9.0f, 2.2f);
            g.setColour (juce::Colour (0xA844E0FFu));
            g.drawRoundedRectangle (area.reduced (0.6f), 8.0f, 1.0f);
            // The seed comes from the panel's x, so panels side by side get different stars while
            // a panel that stays put keeps its own: x 20 gives 653. Panels narrower than 442 px
            // have 12 stars, one of 680 px has 20.
            drawStarField (g, area.reduced (6.0f), 313 + (int) (17.0f * area.getX()),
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
        // Drawn after the confined block has ended, so the title is not cut to the panel's reach.
        panelTitle (area, title).draw (g);
    }

    const auto titleBox = panelTitleBox (area);
    // The rule is a shape that comes after the text. When the layers are painted apart it goes
    // down before the title instead, which looks the same only if the two do not meet;
    // textCanFollowShapes checks that.
    if (drawsShapes (layer) && titleBox.getWidth() > 0.0f)
    {
        g.setColour (cosmic ? juce::Colour (0x57F63DE7u) : juce::Colour (0x4CCDAE70u));
        g.drawHorizontalLine ((int) titleBox.getBottom(), titleBox.getX(), titleBox.getRight());
    }
}

PlacedText SkinPainter::panelTitle (juce::Rectangle<float> area, const juce::String& title) const
{
    return { makeFont (13.0f, juce::Font::bold), title, panelTitleBox (area), juce::Justification::centred };
}

void SkinPainter::drawMalletEmblem (juce::Graphics& g) const
{
    const auto m = scene.layout.malletArea;
    const auto cosmic = Skins::isCosmic (scene.skin);
    const auto shape = malletShape();
    const auto head = shape.head;
    const ConfinedClip confined (g, malletReach());

    juce::Path handle;
    handle.startNewSubPath (shape.handle.getStart());
    handle.lineTo (shape.handle.getEnd());

    const auto roundStroke = [] (float thickness) {
        return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    };

    if (cosmic)
    {
        // The wide translucent stroke goes first and the opaque 6 px handle covers its middle,
        // leaving a 3 px halo on each side. In the reverse order the halo would tint the handle.
        g.setColour (juce::Colour (0x3BF63DE7u));
        g.strokePath (handle, roundStroke (12.0f));
        g.setGradientFill (linear (juce::Colour (0xFFFF65BDu), m.getBottomLeft(), Palette::cyan, m.getTopRight()));
        g.strokePath (handle, roundStroke (6.0f));
        g.setColour (juce::Colour (0x2EF63DE7u));
        g.fillEllipse (head.expanded (7.0f));
        g.setGradientFill (linear (juce::Colour (0xFFFF6A4Cu), head.getTopLeft(), Palette::violet, head.getBottomRight()));
        // Painted after the handle, so that the head hides the handle's upper end.
        g.fillEllipse (head);
        g.setColour (juce::Colour (0xD944E0FFu));
        g.drawEllipse (head, 1.2f);
        drawStarField (g, head.reduced (3.0f), fourCharSeed ("MALL"), 8, 0.9f);
        return;
    }

    g.setColour (Palette::amber);
    g.strokePath (handle, roundStroke (7.0f));
    g.setGradientFill (linear (juce::Colour (0xFFE5B576u), head.getTopLeft(), Palette::walnut, head.getBottomRight()));
    g.fillEllipse (head);
    g.setColour (juce::Colour (0xB8000000u));
    g.drawEllipse (head, 1.0f);
}

SkinPainter::MalletShape SkinPainter::malletShape() const
{
    const auto m = scene.layout.malletArea;
    const auto cx = m.getCentreX(), cy = m.getCentreY();
    const auto cosmic = Skins::isCosmic (scene.skin);

    const auto hw = (cosmic ? 0.36f : 0.34f) * m.getWidth();
    const auto hh = (cosmic ? 0.25f : 0.24f) * m.getHeight();

    // In a 100 by 100 area at the origin the cosmic handle runs from (27, 80) to (65, 29), and the
    // head covers 50 to 86 across and 12.5 to 37.5 down. The handle thus ends inside the head,
    // close to its centre at (68, 25).
    return { { cx - 0.23f * m.getWidth(), cy + 0.30f * m.getHeight(), cx + 0.15f * m.getWidth(), cy - 0.21f * m.getHeight() },
             { cx + 0.18f * m.getWidth() - hw / 2.0f, cy - 1.5f * hh, hw, hh } };
}

void SkinPainter::drawControlCaptions (juce::Graphics& g) const
{
    g.setColour (Skins::isCosmic (scene.skin) ? Palette::starlight.withAlpha (0.96f) : Palette::cream.withAlpha (0.95f));

    for (const auto& caption : controlCaptions())
        caption.draw (g);
}

std::vector<PlacedText> SkinPainter::controlCaptions() const
{
    // The artwork's captions at the places the layout gives them; their size
    // follows the window as the stretched artwork's would.
    const auto font = makeFont (scene.layout.captionFontHeight, juce::Font::bold);

    // drawControlCaptions and proceduralPictureMarks both build their captions here, so what is
    // measured has the same font and box as what is drawn.
    std::vector<PlacedText> captions;
    captions.reserve (scene.layout.captions.size());
    for (const auto& caption : scene.layout.captions)
        captions.push_back ({ font, caption.text, caption.box, caption.justification });
    return captions;
}

void SkinPainter::drawVersionBadge (juce::Graphics& g) const
{
    const auto v = scene.layout.versionArea;
    // A layout without room for a version gets no badge, and the text fitting below is never asked
    // to fit an empty box.
    if (v.getWidth() <= 0.0f || v.getHeight() <= 0.0f)
        return;

    const auto cosmic = Skins::isCosmic (scene.skin);
    // The plate goes 10 px past the text area at the sides and 7 px above and below: 200 by 20
    // becomes 220 by 34.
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
    const auto text = fitBadgeText (v.getWidth(), v.getHeight(), scene.badgeSubtitle);
    // The same font object draws the text and measures the version below, so the space set aside
    // matches the glyphs.
    const auto font = makeFont (text.fontHeight, juce::Font::plain);
    g.setFont (font);

    if (text.wholeLine)
    {
        // Centred on the plate: the line is as far from its left edge as from its right.
        g.drawText (text.subtitle + BadgeText::gap + text.version, v, juce::Justification::centred, true);
        return;
    }

    // The version is drawn without ellipsis, so it is never shortened.
    g.drawText (text.version, v, juce::Justification::centredRight, false);
    // The three spaces are measured along with the version to leave a gap between the two. If they
    // take 50 px of a 120 px badge, the subtitle is set against the right end of the remaining 70
    // px and shortened with an ellipsis if longer.
    const auto room = v.withTrimmedRight (textWidth (font, "   " + text.version));
    g.drawText (text.subtitle, room, juce::Justification::centredRight, true);
}

} // namespace veldtone
