#include "rendering/WindowPicture.h"

#include <cmath>
#include <utility>
#include <vector>

namespace veldtone
{
namespace
{
/** The device pixels to a window pixel of g, when pictures kept at that
    scale can be copied onto it (a window's context, on a display of any
    density, or a snapshot at some scale); 0 when they cannot (a vector
    device, or an empty window), and g then gets the picture drawn directly. */
float keptPictureScale (juce::Graphics& g, int width, int height)
{
    auto& context = g.getInternalContext();
    const auto scale = context.getPhysicalPixelScaleFactor();
    return ! context.isVectorDevice() && width > 0 && height > 0 && scale > 0.0f ? scale : 0.0f;
}

/** A picture drawn at scale device pixels to a window pixel, its top left
    at the window's position origin (in device pixels from the window's top
    left): on a context of that scale, copied pixel for pixel. */
void drawKeptPicture (juce::Graphics& g, const juce::Image& picture, juce::Point<int> origin, float scale)
{
    if (scale == 1.0f)
        g.drawImageAt (picture, origin.x, origin.y);
    else
        g.drawImageTransformed (picture, juce::AffineTransform::translation ((float) origin.x, (float) origin.y).scaled (1.0f / scale));
}
} // namespace

juce::Rectangle<int> WindowPicture::toDevice (juce::Rectangle<int> area) const noexcept
{
    return kept.scale == 1.0f ? area : (area.toFloat() * kept.scale).getSmallestIntegerContainer();
}

void WindowPicture::paint (juce::Graphics& g, const BarLights& lit)
{
    // A bar painted here in a state the last check did not see must be
    // painted again at the next check, whatever its state is then.
    for (size_t i = 0; i < lit.size(); ++i)
        if (lit[i] != litAtLastCheck[i] && g.clipRegionIntersects (barRepaintArea ((int) i)))
            barPaintedInOtherState[i] = true;

    const SkinPainter painter (shown);

    const auto scale = keptPictureScale (g, shown.layout.width, shown.layout.height);
    if (scale <= 0.0f)
    {
        // A vector device gets everything drawn in order.
        dropKeptPictures();
        painter.drawEverything (g, lit);
        return;
    }

    if (! kept.shows (shown, scale))
        makeStillPictures (scale);

    g.setOpacity (1.0f);
    drawKeptPicture (g, stillPicture, {}, scale);

    for (int i = 0; i < numBars; ++i)
    {
        if (! lit[(size_t) i])
            continue;

        const auto area = barRepaintArea (i);
        if (g.clipRegionIntersects (area))
            drawKeptPicture (g, litBarPatch (i, lit), toDevice (area).getPosition(), scale);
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
/** What the kept pictures of scene are drawn from at scale device pixels to
    a window pixel: the artwork, or in procedural mode the logo, at the size
    painting it picks. */
const juce::Image& pictureSource (const SkinScene& scene, float scale)
{
    return scene.imageMode() ? scene.images.backgroundFor (scene.skin, (float) scene.layout.width * scale)
                             : scene.images.logoFor (scene.skin, (float) SkinPainter (scene).logoBox().getWidth() * scale);
}
} // namespace

WindowPicture::KeptFor WindowPicture::KeptFor::scene (const SkinScene& s, float scale)
{
    return { s.layout.width, s.layout.height, scale, s.skin, s.imageMode(), pictureSource (s, scale), s.badgeSubtitle };
}

bool WindowPicture::KeptFor::shows (const SkinScene& s, float atScale) const
{
    return width == s.layout.width && height == s.layout.height && scale == atScale && skin == s.skin
        && imageMode == s.imageMode() && source == pictureSource (s, atScale) && badgeSubtitle == s.badgeSubtitle;
}

juce::Rectangle<int> WindowPicture::KeptFor::deviceBounds() const noexcept
{
    return { juce::roundToInt (std::ceil ((float) width * scale)), juce::roundToInt (std::ceil ((float) height * scale)) };
}

namespace
{
/** A context on a picture kept at scale device pixels to a window pixel that draws in window pixels. */
void drawInWindowPixels (juce::Graphics& g, float scale)
{
    if (scale != 1.0f)
        g.addTransform (juce::AffineTransform::scale (scale));
}
} // namespace

namespace
{
/** Makes picture an RGB image of size to be painted all over: the one it
    holds when that has the size and is held nowhere else (painting it over
    costs no fresh memory, which a picture of the window's size takes from the
    system page by page), else a new one; black when clear. */
void readyToPaintOver (juce::Image& picture, juce::Rectangle<int> size, bool clear)
{
    if (picture.isValid() && picture.getBounds() == size && picture.getFormat() == juce::Image::RGB
        && picture.getReferenceCount() == 1)
    {
        if (clear)
            picture.clear (size);
        return;
    }

    picture = juce::Image (juce::Image::RGB, size.getWidth(), size.getHeight(), clear);
}
} // namespace

void WindowPicture::makeStillPictures (float scale)
{
    // The pictures of the last scene, and the patches' canvas, are painted
    // over when their size is still the one needed; in image mode both
    // pictures are one.
    auto oldBackdrop = std::exchange (barBackdrop, {});
    auto oldStill = std::exchange (stillPicture, {});
    if (oldStill == oldBackdrop)
        oldStill = {};
    auto canvas = std::exchange (patchCanvas, {});
    dropKeptPictures();
    patchCanvas = std::move (canvas);

    const auto key = KeptFor::scene (shown, scale);
    const auto device = key.deviceBounds();

    // A picture whose size in device pixels is not whole has a last row and
    // column the window only partly covers: they start black, not undefined.
    const auto clear = device.toFloat() != shown.layout.bounds().toFloat() * scale;
    barBackdrop = std::move (oldBackdrop);
    readyToPaintOver (barBackdrop, device, clear);

    if (key.imageMode)
    {
        // The stretched artwork is painted in bands on several threads, the
        // badge, with its text, after it on this one. Over the artwork an
        // unlit bar adds nothing.
        const SkinPainter painter (shown);
        paintInBands (barBackdrop, [&painter, scale] (juce::Graphics& band) {
            drawInWindowPixels (band, scale);
            painter.drawArtwork (band);
        }, &bandThreads);
        juce::Graphics backdrop (barBackdrop);
        drawInWindowPixels (backdrop, scale);
        painter.drawVersionBadge (backdrop);
        stillPicture = barBackdrop;
        kept = key;
    }
    else
    {
        stillPicture = std::move (oldStill);
        readyToPaintOver (stillPicture, device, clear);
        kept = key;
        paintProceduralStillPictures();
    }
}

void WindowPicture::paintProceduralStillPictures()
{
    const BarLights unlit {};
    const SkinPainter painter (shown);
    const auto bars = painter.bars();
    const auto scale = kept.scale;

    // The shapes are painted in bands on several threads: in each band the
    // backdrop, then its rows copied to the still picture and the unlit bars
    // painted over them there. The text follows on this thread, where the
    // renderer's glyph cache is safe. That gives the pictures of drawing
    // everything in order when no text lies under anything drawn after it,
    // which this thread works out while the others start painting.
    const BandCanvas backdrop (barBackdrop), still (stillPicture);
    std::vector<SkinPainter::PictureMark> marks;

    // Everything is drawn in window pixels onto pictures in device pixels;
    // the marks are taken to the device pixels they can touch.
    const auto rows = bars.rowRows();
    const auto busyRows = toDevice ({ 0, rows.getStart(), 1, rows.getLength() }).getVerticalRange();

    forEachBand (
        backdrop.getHeight(),
        [&] (juce::Range<int> band) {
            backdrop.paint (band, [&painter, scale] (juce::Graphics& g) {
                drawInWindowPixels (g, scale);
                painter.drawBackground (g);
                painter.drawBackdropFeatures (g, PaintLayer::shapes);
            });
            still.copy (backdrop, backdrop.band (band));
            still.paint (band, [&bars, &unlit, scale] (juce::Graphics& g) {
                drawInWindowPixels (g, scale);
                bars.drawBarRow (g, unlit, nullptr, PaintLayer::shapes);
            });
        },
        [this, &painter, &marks] {
            marks = painter.proceduralPictureMarks();
            for (auto& mark : marks)
                mark.reach = toDevice (mark.reach);
        },
        busyRows, &bandThreads);

    if (! SkinPainter::textCanFollowShapes (marks))
    {
        // Some text lies where something is drawn after it: all of it again
        // in order, here.
        {
            juce::Graphics g (barBackdrop);
            drawInWindowPixels (g, scale);
            painter.drawBackground (g);
            painter.drawBackdropFeatures (g);
        }
        still.copy (backdrop, barBackdrop.getBounds());
        juce::Graphics g (stillPicture);
        drawInWindowPixels (g, scale);
        bars.drawBarRow (g, unlit);
        return;
    }

    {
        juce::Graphics g (barBackdrop);
        drawInWindowPixels (g, scale);
        painter.drawBackdropFeatures (g, PaintLayer::text);
    }

    // Nothing of the bar row reaches the backdrop's text, so the still
    // picture takes it from there as it is.
    for (const auto& mark : marks)
        if (mark.text && ! mark.barRow)
            still.copy (backdrop, mark.reach.getIntersection (barBackdrop.getBounds()));

    juce::Graphics g (stillPicture);
    drawInWindowPixels (g, scale);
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
    const auto device = area.getIntersection (shown.layout.bounds()).isEmpty() ? juce::Rectangle<int>() : toDevice (area);
    if (patchCanvas.getBounds() != barBackdrop.getBounds())
        patchCanvas = juce::Image (juce::Image::RGB, barBackdrop.getWidth(), barBackdrop.getHeight(), false);
    {
        juce::Graphics pg (patchCanvas);
        pg.reduceClipRegion (toDevice (area.expanded (4)));
        pg.drawImageAt (barBackdrop, 0, 0);
        drawInWindowPixels (pg, kept.scale);
        SkinPainter (shown).drawLitBars (pg, lit, &reaching);
    }
    auto patch = patchCanvas.getClippedImage (device.getIntersection (patchCanvas.getBounds())).createCopy();

    return litBarPatches.emplace (key, std::move (patch)).first->second;
}

} // namespace veldtone
