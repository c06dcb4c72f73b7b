#include "rendering/WindowPicture.h"

#include <vector>

namespace veldtone
{
namespace
{
/** Whether a picture kept at the window's size can be copied 1:1 onto g: not
    onto a scaled or transformed context (a high-density display, a scaled
    snapshot), which then gets the picture drawn directly. */
bool copiesPixelForPixel (juce::Graphics& g, int width, int height)
{
    auto& context = g.getInternalContext();
    return ! context.isVectorDevice() && context.getPhysicalPixelScaleFactor() == 1.0f && width > 0 && height > 0;
}
} // namespace

void WindowPicture::paint (juce::Graphics& g, const BarLights& lit)
{
    // A bar painted here in a state the last check did not see must be
    // painted again at the next check, whatever its state is then.
    for (size_t i = 0; i < lit.size(); ++i)
        if (lit[i] != litAtLastCheck[i] && g.clipRegionIntersects (barRepaintArea ((int) i)))
            barPaintedInOtherState[i] = true;

    const SkinPainter painter (shown);

    if (! copiesPixelForPixel (g, shown.layout.width, shown.layout.height))
    {
        // A scaled or transformed context gets everything drawn in order.
        dropKeptPictures();
        painter.drawEverything (g, lit);
        return;
    }

    if (! kept.shows (shown))
        makeStillPictures();

    g.setOpacity (1.0f);
    g.drawImageAt (stillPicture, 0, 0);

    for (int i = 0; i < numBars; ++i)
    {
        if (! lit[(size_t) i])
            continue;

        const auto area = barRepaintArea (i);
        if (g.clipRegionIntersects (area))
            g.drawImageAt (litBarPatch (i, lit), area.getX(), area.getY());
    }
}

juce::Rectangle<int> WindowPicture::barRepaintArea (int index) const
{
    return BarPainter (shown.skin, shown.layout).repaintArea (index);
}

BarLights WindowPicture::barsToRepaint (const BarLights& lit)
{
    BarLights repaint {};

    for (size_t i = 0; i < lit.size(); ++i)
    {
        repaint[i] = lit[i] != litAtLastCheck[i] || barPaintedInOtherState[i];
        litAtLastCheck[i] = lit[i];
        barPaintedInOtherState[i] = false;
    }

    return repaint;
}

namespace
{
/** What the kept pictures of scene are drawn from: the artwork, or in procedural mode the logo. */
const juce::Image& pictureSource (const SkinScene& scene)
{
    return scene.imageMode() ? scene.images.background (scene.skin) : scene.images.logo (scene.skin);
}
} // namespace

WindowPicture::KeptFor WindowPicture::KeptFor::scene (const SkinScene& s)
{
    return { s.layout.width, s.layout.height, s.skin, s.imageMode(), pictureSource (s), s.badgeSubtitle };
}

bool WindowPicture::KeptFor::shows (const SkinScene& s) const
{
    return width == s.layout.width && height == s.layout.height && skin == s.skin && imageMode == s.imageMode()
        && source == pictureSource (s) && badgeSubtitle == s.badgeSubtitle;
}

void WindowPicture::makeStillPictures()
{
    dropKeptPictures();
    const auto key = KeptFor::scene (shown);
    barBackdrop = juce::Image (juce::Image::RGB, key.width, key.height, false);

    if (key.imageMode)
    {
        // The stretched artwork is painted in bands on several threads, the
        // badge, with its text, after it on this one. Over the artwork an
        // unlit bar adds nothing.
        const SkinPainter painter (shown);
        paintInBands (barBackdrop, [&painter] (juce::Graphics& band) { painter.drawArtwork (band); }, &bandThreads);
        juce::Graphics backdrop (barBackdrop);
        painter.drawVersionBadge (backdrop);
        stillPicture = barBackdrop;
    }
    else
    {
        stillPicture = juce::Image (juce::Image::RGB, key.width, key.height, false);
        paintProceduralStillPictures();
    }

    kept = key;
}

void WindowPicture::paintProceduralStillPictures()
{
    const BarLights unlit {};
    const SkinPainter painter (shown);
    const auto bars = painter.bars();

    // The shapes are painted in bands on several threads: in each band the
    // backdrop, then its rows copied to the still picture and the unlit bars
    // painted over them there. The text follows on this thread, where the
    // renderer's glyph cache is safe. That gives the pictures of drawing
    // everything in order when no text lies under anything drawn after it,
    // which this thread works out while the others start painting.
    const BandCanvas backdrop (barBackdrop), still (stillPicture);
    std::vector<SkinPainter::PictureMark> marks;

    forEachBand (
        shown.layout.height,
        [&] (juce::Range<int> rows) {
            backdrop.paint (rows, [&painter] (juce::Graphics& g) {
                painter.drawBackground (g);
                painter.drawBackdropFeatures (g, PaintLayer::shapes);
            });
            still.copy (backdrop, backdrop.band (rows));
            still.paint (rows, [&bars, &unlit] (juce::Graphics& g) { bars.drawBarRow (g, unlit, nullptr, PaintLayer::shapes); });
        },
        [&painter, &marks] { marks = painter.proceduralPictureMarks(); },
        bars.rowRows(), &bandThreads);

    if (! SkinPainter::textCanFollowShapes (marks))
    {
        // Some text lies where something is drawn after it: all of it again
        // in order, here.
        {
            juce::Graphics g (barBackdrop);
            painter.drawBackground (g);
            painter.drawBackdropFeatures (g);
        }
        still.copy (backdrop, barBackdrop.getBounds());
        juce::Graphics g (stillPicture);
        bars.drawBarRow (g, unlit);
        return;
    }

    {
        juce::Graphics g (barBackdrop);
        painter.drawBackdropFeatures (g, PaintLayer::text);
    }

    // Nothing of the bar row reaches the backdrop's text, so the still
    // picture takes it from there as it is.
    for (const auto& mark : marks)
        if (mark.text && ! mark.barRow)
            still.copy (backdrop, mark.reach);

    juce::Graphics g (stillPicture);
    bars.drawBarRow (g, unlit, nullptr, PaintLayer::text);
}

void WindowPicture::dropKeptPictures()
{
    stillPicture = {};
    barBackdrop = {};
    kept = {};
    litBarPatches.clear();
    patchCanvas = {};
}

const juce::Image& WindowPicture::litBarPatch (int index, const BarLights& lit)
{
    const auto area = barRepaintArea (index);

    // The patch depends on the lit state of every bar whose drawing reaches into it.
    int key = index;
    BarLights reaching {};
    for (int j = 0; j < numBars; ++j)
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
    const auto width = shown.layout.width, height = shown.layout.height;
    if (patchCanvas.getWidth() != width || patchCanvas.getHeight() != height)
        patchCanvas = juce::Image (juce::Image::RGB, width, height, false);
    {
        juce::Graphics pg (patchCanvas);
        pg.reduceClipRegion (area.expanded (4));
        pg.drawImageAt (barBackdrop, 0, 0);
        SkinPainter (shown).drawLitBars (pg, lit, &reaching);
    }
    auto patch = patchCanvas.getClippedImage (area).createCopy();

    return litBarPatches.emplace (key, std::move (patch)).first->second;
}

} // namespace veldtone
