#include "rendering/BarDisplay.h"

#include "rendering/ConfinedClip.h"
#include "rendering/CrystalColours.h"
#include "rendering/Decoration.h"
#include "rendering/JuceCompat.h"
#include "rendering/Palette.h"

#include <cmath>

namespace
{
/** Where the wooden artwork prints bar's label plate, in window pixels: 5
    design pixels in from the bar's sides, from 29 to 3 above its bottom (the
    artwork's design canvas is 1619 x 971). */
juce::Rectangle<float> artworkLabelPlate (juce::Rectangle<float> bar, const veldtone::WindowLayout& layout)
{
    const auto sx = (float) layout.width / 1619.0f, sy = (float) layout.height / 971.0f;
    return { bar.getX() + 5.0f * sx, bar.getBottom() - 29.0f * sy, juce::jmax (0.0f, bar.getWidth() - 10.0f * sx), 26.0f * sy };
}

juce::ColourGradient linear (juce::Colour from, juce::Point<float> p, juce::Colour to, juce::Point<float> q)
{
    return juce::ColourGradient (from, p, to, q, false);
}

/** The colour that outlines lit bar i over the cosmic artwork: of cyan,
    magenta and a pale gold, the one furthest from the bar's own colour, so the
    outline never melts into the bar (cyan on a cyan bar, orange on a red one). */
juce::Colour highlightAccent (int index)
{
    const auto bar = veldtone::brightCrystalColours[(size_t) juce::jlimit (0, veldtone::numBars - 1, index)];
    const auto distance = [bar] (juce::Colour c) {
        const auto dr = (float) c.getRed() - (float) bar.getRed();
        const auto dg = (float) c.getGreen() - (float) bar.getGreen();
        const auto db = (float) c.getBlue() - (float) bar.getBlue();
        return dr * dr + dg * dg + db * db;
    };

    auto best = Palette::cyan;
    for (const auto candidate : { Palette::magenta, juce::Colour (0xFFFFD36Bu) })
        if (distance (candidate) > distance (best))
            best = candidate;
    return best;
}
} // namespace

//==============================================================================
void veldtone::drawBarFrameAndRails (juce::Graphics& g, juce::Rectangle<float> barArea, Skin skin, int windowWidth)
{
    const auto a = barArea;
    const auto cosmic = Skins::isCosmic (skin);
    const veldtone::ConfinedClip confined (g, barFrameReach (barArea));

    if (cosmic)
    {
        g.setGradientFill (linear (juce::Colour (0xFF0C092Au).withAlpha (0.96f), a.getTopLeft(),
                                   juce::Colour (0xFF04081Bu).withAlpha (0.98f), a.getBottomRight()));
        g.fillRoundedRectangle (a, 12.0f);
        g.setColour (Palette::magenta.withAlpha (0.28f));
        g.drawRoundedRectangle (a.expanded (1.5f), 13.0f, 2.5f);
        g.setColour (Palette::cyan.withAlpha (0.72f));
        g.drawRoundedRectangle (a.reduced (0.8f), 12.0f, 1.2f);
        veldtone::drawStarField (g, a.reduced (8.0f), veldtone::fourCharSeed ("KEYS"), juce::jmax (36, windowWidth / 18), 0.52f);
    }
    else
    {
        g.setGradientFill (linear (Palette::walnut.darker (0.55f), a.getTopLeft(), Palette::ebony.darker (0.65f), a.getBottomRight()));
        g.fillRoundedRectangle (a, 9.0f);
        g.setColour (Palette::black.withAlpha (0.86f));
        g.drawRoundedRectangle (a.reduced (0.5f), 9.0f, 1.5f);
        g.setColour (Palette::brass.withAlpha (0.22f));
        g.drawRoundedRectangle (a.reduced (4.0f), 7.0f, 1.0f);
    }

    const auto y1 = a.getY() + 0.31f * a.getHeight();
    const auto y2 = a.getY() + 0.70f * a.getHeight();
    const auto x1 = a.getX() + 20.0f;
    const auto x2 = a.getRight() - 20.0f;

    if (cosmic)
    {
        g.setColour (Palette::black.withAlpha (0.72f));
        g.drawLine (x1, y1, x2, y1, 5.0f);
        g.drawLine (x1, y2, x2, y2, 5.0f);
        g.setGradientFill (linear (Palette::magenta, { x1, y1 }, Palette::cyan, { x2, y1 }));
        g.drawLine (x1, y1, x2, y1, 1.5f);
        g.drawLine (x1, y2, x2, y2, 1.5f);
    }
    else
    {
        g.setColour (juce::Colour (0xFF2B0808u));
        g.drawLine (x1, y1, x2, y1, 4.0f);
        g.drawLine (x1, y2, x2, y2, 4.0f);
        g.setColour (juce::Colour (0xFF891F15u).withAlpha (0.88f));
        g.drawLine (x1, y1 - 1.0f, x2, y1 - 1.0f, 1.2f);
        g.drawLine (x1, y2 - 1.0f, x2, y2 - 1.0f, 1.2f);
    }
}

juce::Rectangle<int> veldtone::barFrameReach (juce::Rectangle<float> barArea)
{
    // The outer outline is 1.5 px out and 2.5 px thick, its edge antialiased;
    // the rails and the stars lie inside.
    return barArea.expanded (4.0f).getSmallestIntegerContainer();
}

float veldtone::barLabelHeight (juce::Rectangle<float> bar, Skin skin)
{
    return juce::jmin (bar.getHeight(), Skins::isCosmic (skin) ? 32.0f : 31.0f);
}

veldtone::PlacedText veldtone::barLabel (juce::Rectangle<float> bar, int index, Skin skin)
{
    const auto labelHeight = barLabelHeight (bar, skin);
    return { makeFont (juce::jlimit (11.0f, 18.0f, 0.24f * bar.getWidth()), juce::Font::bold),
             barNoteNames[(size_t) juce::jlimit (0, numBars - 1, index)],
             { bar.getX(), bar.getBottom() - labelHeight, bar.getWidth(), labelHeight },
             juce::Justification::centred };
}

juce::Rectangle<float> veldtone::woodBarLabelPlate (juce::Rectangle<float> bar)
{
    const auto labelHeight = barLabelHeight (bar, Skins::wooden);
    return { bar.getX() + 5.0f, bar.getBottom() - labelHeight + 2.0f, juce::jmax (0.0f, bar.getWidth() - 10.0f),
             juce::jmax (0.0f, labelHeight - 5.0f) };
}

//==============================================================================
void veldtone::BarPainter::drawBars (juce::Graphics& g, const BarLights& lit) const
{
    drawFrameAndRails (g);
    drawBarRow (g, lit);
    drawHighlights (g, lit, nullptr, false);
}

void veldtone::BarPainter::drawFrameAndRails (juce::Graphics& g) const
{
    drawBarFrameAndRails (g, layout.barArea, skin, layout.width);
}

void veldtone::BarPainter::drawBarRow (juce::Graphics& g, const BarLights& lit, const BarLights* only, PaintLayer layer) const
{
    const auto cosmic = Skins::isCosmic (skin);
    for (int i = 0; i < veldtone::numBars; ++i)
    {
        if (only != nullptr && ! (*only)[(size_t) i])
            continue;

        // Painting a band of the window, a bar that cannot reach into it is
        // passed by without building its paths.
        const auto reach = proceduralBarReach (i).getSmallestIntegerContainer();
        if (layer == PaintLayer::shapes && ! g.clipRegionIntersects (reach))
            continue;

        // A bar draws its label last, over its shapes: the shapes are drawn
        // first, within the bar's own reach, then the label.
        const auto draw = cosmic ? drawCrystalBar : drawWoodBar;
        if (drawsShapes (layer))
        {
            const ConfinedClip confined (g, reach);
            if (confined.anythingVisible())
                draw (g, layout.barBounds[(size_t) i], i, lit[(size_t) i], PaintLayer::shapes);
        }

        if (drawsText (layer))
            draw (g, layout.barBounds[(size_t) i], i, lit[(size_t) i], PaintLayer::text);
    }
}

juce::Rectangle<float> veldtone::BarPainter::proceduralBarReach (int index) const
{
    // The crystal bar's widest glow ring is 5.2 px out and 1.8 px thick, its
    // shadow 3 px right and 5 px down; the wooden bar's outline lies on its
    // edge. A pixel more for the antialiased edges.
    return layout.barBounds[(size_t) index].expanded (8.0f);
}

void veldtone::BarPainter::drawCrystalBar (juce::Graphics& g, juce::Rectangle<float> bounds, int index, bool lit,
                                           PaintLayer layer)
{
    const auto i = juce::jlimit (0, veldtone::numBars - 1, index);
    const auto r = bounds;
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

    const auto drawLabel = [&] {
        g.setColour (Palette::starlight);
        veldtone::barLabel (r, i, Skins::cosmic).draw (g);
    };

    if (! veldtone::drawsShapes (layer))
    {
        drawLabel();
        return;
    }

    auto c1 = veldtone::brightCrystalColours[(size_t) i];
    auto c2 = veldtone::deepCrystalColours[(size_t) i];
    if (lit)
    {
        c1 = c1.brighter (0.35f);
        c2 = c2.brighter (0.28f);
    }
    const auto edge = c1.interpolatedWith (Palette::cyan, 0.38f);
    const auto inner = r.reduced (4.0f);
    const auto labelHeight = veldtone::barLabelHeight (r, Skins::cosmic);

    g.setColour (juce::Colour (0xB8000000u));
    g.fillRoundedRectangle ({ x + 3.0f, y + 5.0f, w, h }, 6.0f);

    g.setColour (edge.withAlpha (lit ? 0.075f : 0.04f));
    for (int n = 4; n >= 1; --n)
        g.drawRoundedRectangle (r.expanded (1.3f * (float) n), (float) n + 6.0f, 1.8f);

    auto body = linear (c1, r.getTopLeft(), c2, r.getBottomRight());
    body.addColour (0.48, c1.interpolatedWith (c2, 0.58f));
    g.setGradientFill (body);
    g.fillRoundedRectangle (r, 6.0f);

    // Three nebula streaks, the same on every paint. They are wider than the
    // bar and stay inside its inner box, so a lit bar never lights its neighbours.
    g.saveState();
    juce::Path innerBox;
    innerBox.addRectangle (inner);
    g.reduceClipRegion (innerBox);
    juce::Random random ((juce::int64) (veldtone::fourCharSeed ("COSM") + 7919 * i));
    for (int k = 0; k < 3; ++k)
    {
        const auto bx = inner.getX() + inner.getWidth() * random.nextFloat();
        const auto by = inner.getY() + inner.getHeight() * random.nextFloat();
        const auto bw = inner.getWidth() * (0.75f + 0.85f * random.nextFloat());
        const auto bh = inner.getHeight() * (0.18f + 0.22f * random.nextFloat());
        const auto base = ((k + i) % 3 == 0) ? juce::Colour (0xFFFF7E36u) : (k % 2 == 0 ? Palette::cyan : Palette::magenta);

        g.setGradientFill (juce::ColourGradient (base.withAlpha (lit ? 0.32f : 0.21f), { bx, by },
                                                 juce::Colour (0x00000000u), { bx + bw / 2.0f, by }, true));
        g.fillEllipse (bx - bw / 2.0f, by - bh / 2.0f, bw, bh);
    }
    g.restoreState();

    veldtone::drawStarField (g, inner, veldtone::fourCharSeed ("STAR") + 3571 * i, juce::jmax (12, (int) (h / 18.0f)), lit ? 1.0f : 0.83f);

    g.setGradientFill (linear (juce::Colour (0x2EFFFFFFu), { x, y }, juce::Colour (0x00FFFFFFu), { x, y + 0.38f * h }));
    g.fillRoundedRectangle (r.reduced (2.2f), 5.0f);

    g.setColour (Palette::starlight.withAlpha (lit ? 0.96f : 0.66f));
    g.drawRoundedRectangle (r.reduced (1.0f), 6.0f, lit ? 2.2f : 1.2f);

    g.setColour (edge.withAlpha ((juce::uint8) 0xEB));
    g.drawRoundedRectangle (r.reduced (2.5f), 5.0f, lit ? 2.0f : 1.0f);

    g.setColour (juce::Colour (0x7A000000u));
    g.fillRoundedRectangle ({ x + 4.0f, y + h - labelHeight + 3.0f, juce::jmax (0.0f, w - 8.0f), juce::jmax (0.0f, labelHeight - 6.0f) }, 4.0f);

    if (veldtone::drawsText (layer))
        drawLabel();
}

void veldtone::BarPainter::drawWoodBar (juce::Graphics& g, juce::Rectangle<float> bounds, int index, bool lit,
                                        PaintLayer layer)
{
    const auto i = juce::jlimit (0, veldtone::numBars - 1, index);
    const auto r = bounds;
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const auto cy = y + h / 2.0f;

    const auto drawLabel = [&] {
        g.setColour (Palette::cream);
        veldtone::barLabel (r, i, Skins::wooden).draw (g);
    };

    if (! veldtone::drawsShapes (layer))
    {
        drawLabel();
        return;
    }

    g.setColour (Palette::black.withAlpha (0.68f));
    g.fillRoundedRectangle ({ x + 3.0f, y + 5.0f, w, h }, 4.0f);

    if (lit)
        g.setGradientFill (linear (juce::Colour (0xFFFFD88Bu), r.getTopLeft(), juce::Colour (0xFFBE5D23u), r.getBottomRight()));
    else
        g.setGradientFill (linear (Palette::amber.brighter (0.24f), r.getTopLeft(), Palette::walnut.brighter (0.14f), r.getBottomRight()));
    g.fillRoundedRectangle (r, 4.0f);

    g.setColour (Palette::black.withAlpha (0.5f));
    g.drawRoundedRectangle (r, 4.0f, lit ? 2.0f : 1.1f);

    // Grain: a fixed function of bar and line, no random numbers.
    g.setColour (Palette::black.withAlpha (0.075f));
    for (int j = 0; j < 5; ++j)
    {
        const auto gx = x + w * (float) (j + 1) / 6.0f + 2.1f * std::sin ((float) (7 * i + 5 * j));
        juce::Path grain;
        grain.startNewSubPath (gx, y + 7.0f);
        grain.cubicTo (gx - 3.0f, cy - 15.0f, gx + 3.0f, cy + 15.0f, gx - 1.0f, y + h - 7.0f);
        g.strokePath (grain, juce::PathStrokeType (0.8f));
    }

    // The note's name stands on an ebony plate with a brass rim, as on the artwork.
    const auto plate = veldtone::woodBarLabelPlate (r);
    g.setColour (juce::Colour (0xFF2A140Au));
    g.fillRoundedRectangle (plate, 3.0f);
    g.setColour (juce::Colour (0x80CDAE70u));
    g.drawRoundedRectangle (plate.expanded (0.5f), 3.5f, 1.0f);

    if (veldtone::drawsText (layer))
        drawLabel();
}

namespace
{
// How far a bar's drawing reaches past its rectangle: the widest glow ring of
// a lit bar over the artwork ends 10 px out; the procedural bars' glow rings
// and shadows stay within 7 px. Two more pixels for the antialiased edges.
constexpr float barReach = 12.0f;
} // namespace

void veldtone::BarPainter::drawHighlights (juce::Graphics& g, const BarLights& lit, const BarLights* only, bool overArtwork) const
{
    const auto cosmic = Skins::isCosmic (skin);

    for (int i = 0; i < veldtone::numBars; ++i)
    {
        if (! lit[(size_t) i] || (only != nullptr && ! (*only)[(size_t) i]))
            continue;

        const auto r = layout.barBounds[(size_t) i];
        const ConfinedClip confined (g, r.expanded (barReach).getSmallestIntegerContainer());

        if (cosmic)
        {
            const auto accent = highlightAccent (i);

            for (int n = 5; n >= 1; --n)
            {
                g.setColour (accent.withAlpha ((float) (6 - n) * 0.045f));
                g.drawRoundedRectangle (r.expanded (1.8f * (float) n), (float) n + 10.0f, 2.0f);
            }

            g.setColour (juce::Colour (0x38FFFFFFu));
            g.fillRoundedRectangle (r.reduced (2.0f), 8.0f);
            g.setColour (juce::Colour (0xEBFFFFFFu));
            g.drawRoundedRectangle (r.reduced (1.0f), 8.0f, 2.1f);
            g.setColour (accent.withAlpha ((juce::uint8) 0xF2));
            g.drawRoundedRectangle (r.reduced (3.2f), 6.0f, 2.0f);
        }
        else
        {
            // A warm glow around the bar and a light over it: the lit bar
            // stands out from the row at any size.
            g.setColour (juce::Colour (0x24FFC060u));
            g.drawRoundedRectangle (r.expanded (4.0f), 8.0f, 2.0f);
            g.setColour (juce::Colour (0x48FFC060u));
            g.drawRoundedRectangle (r.expanded (2.2f), 6.0f, 2.0f);
            // The light stops at the top of the ebony plate the artwork
            // prints the note's name on, and the bright outline passes
            // round the plate, so that the name keeps its contrast while lit.
            const auto plate = overArtwork ? artworkLabelPlate (r, layout) : woodBarLabelPlate (r);
            g.setColour (juce::Colour (0x5AFFD380u));
            g.fillRoundedRectangle (r.reduced (1.5f).withBottom (plate.getY()), 4.0f);
            g.saveState();
            g.excludeClipRegion (plate.getSmallestIntegerContainer());
            g.setColour (juce::Colour (0xF2FFE7B0u));
            g.drawRoundedRectangle (r.reduced (1.3f), 4.0f, 2.6f);
            g.restoreState();
            g.setColour (juce::Colour (0x807E3610u));
            g.drawRoundedRectangle (r.expanded (0.6f), 5.0f, 1.0f);
        }
    }
}

juce::Rectangle<int> veldtone::BarPainter::repaintArea (int index) const
{
    return layout.barBounds[(size_t) index].expanded (barReach).getSmallestIntegerContainer().getIntersection (layout.bounds());
}

juce::Range<int> veldtone::BarPainter::rowRows() const
{
    auto reach = barFrameReach (layout.barArea);
    for (int i = 0; i < numBars; ++i)
        reach = reach.getUnion (proceduralBarReach (i).getSmallestIntegerContainer());
    return reach.getVerticalRange();
}
