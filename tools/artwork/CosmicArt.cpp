// The cosmic skin: a deep-space nebula with glass panels, glowing crystal bars
// and a luminous title.

#include "tools/artwork/ArtKit.h"
#include "tools/artwork/Artwork.h"

#include "editor/DesignCanvas.h"
#include "engine/Bars.h"
#include "rendering/CrystalColours.h"
#include "rendering/Palette.h"

#include <cmath>

namespace artwork
{
namespace
{
using veldtone::design::Canvas;

// Paints the cosmic skin into a Picture: drawCosmicBackground builds the full editor background,
// drawCosmicLogo the title alone, and both take the title from paintCosmicTitle. The helpers work
// in design coordinates and paint straight over what is already there, so the order of calls is
// the stacking order: nebula, stars, plates, then what lies on them. A typical helper lays down
// shadows and glows first, then a body shaded pixel by pixel, then opens a Graphics for edges and
// highlights. Noise and stars come from fixed seeds, and changing a seed or the order of random
// draws changes the picture.
constexpr float pi = juce::MathConstants<float>::pi;

//==============================================================================
void paintNebula (Picture& img)
{
    // The design size, not the pixel size. Positions and lobe radii below are fractions of it,
    // while the loops run over the real pixels, so a 2x picture shows the same nebula with more
    // detail.
    const auto W = (float) img.width, H = (float) img.height;

    const auto deep0 = toRgb (juce::Colour (0xFF020413u));
    const auto deep1 = toRgb (juce::Colour (0xFF060F2Fu));
    const auto deep2 = toRgb (juce::Colour (0xFF190530u));
    const auto cyan = toRgb (Palette::cyan);
    const auto magenta = toRgb (Palette::magenta);
    const auto violet = toRgb (Palette::violet);
    const auto ember = toRgb (juce::Colour (0xFFFF7E36u));
    const auto starlight = toRgb (Palette::starlight);

    // An elliptical Gaussian spot: 1 at its centre, about 0.37 one radius away and about 0.02 at
    // two radii. It has no hard edge, so lobes overlap without a visible seam.
    const auto lobe = [&] (float x, float y, float cx, float cy, float rx, float ry) {
        const auto dx = (x - cx) / rx, dy = (y - cy) / ry;
        return std::exp (-(dx * dx + dy * dy));
    };

    // Opened for writing only, so the old pixels are not to be relied on and the loops must set
    // each one. The cast to PixelARGB below needs a picture created in ARGB format.
    const juce::Image::BitmapData pixels (img.pixels, juce::Image::BitmapData::writeOnly);

    const auto width = img.pixels.getWidth(), height = img.pixels.getHeight();

    for (int y = 0; y < height; ++y)
    {
        auto* line = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

        for (int x = 0; x < width; ++x)
        {
            // The noise, lobes and vignette are all evaluated at the design position of the
            // pixel's centre. Using x and y directly would change the pattern with the scale.
            const auto at = img.toDesign (x, y);
            const auto fx = at.x, fy = at.y;
            // Projects the point onto the diagonal from the top left to the bottom right corner: 0
            // at (0, 0), 0.5 in the middle and 1 at (W, H).
            const auto t = (fx * W + fy * H) / (W * W + H * H);
            // Two gradient pieces that meet at deep1 when t is 0.48. For example t = 0.24 gives an
            // even mix of deep0 and deep1, and t = 0.74 an even mix of deep1 and deep2.
            auto colour = t < 0.48f ? mix (deep0, deep1, t / 0.48f) : mix (deep1, deep2, (t - 0.48f) / 0.52f);

            // Both axes are divided by the height, so the noise keeps its proportions on a wide
            // picture. Dividing x by W instead would stretch the clouds sideways.
            const auto px = fx / H, py = fy / H;
            // qx and qy are themselves noise and shift the places where the later noise is
            // sampled, which bends plain blobs into swirls. The offset and the second seed keep
            // the two shifts from being equal, which would push every point along one diagonal.
            const auto qx = fbm (px * 1.7f, py * 1.7f, 4, 11);
            const auto qy = fbm (px * 1.7f + 5.2f, py * 1.7f + 1.3f, 4, 12);
            const auto n = fbm (px * 2.4f + 1.6f * qx, py * 2.4f + 1.6f * qy, 6, 13);
            const auto cloud = smoothstep (-0.25f, 0.75f, n);
            // The fifth power keeps just the crests of the ridges: 0.9 becomes about 0.59, but 0.5
            // falls to about 0.03.
            const auto wisps = std::pow (ridged (px * 3.1f + qx, py * 3.1f + qy, 5, 14), 5.0f);
            const auto dust = smoothstep (0.05f, 0.55f, fbm (px * 4.3f + 2.0f * qy, py * 4.3f + 2.0f * qx, 5, 15));

            // Where each colour gathers, as fractions of the picture: cyan at the left with a
            // weaker patch at the bottom, magenta at the upper right, violet at the lower middle
            // and a small ember spot near the top edge.
            const auto cyanLobe = lobe (fx, fy, 0.13f * W, 0.32f * H, 0.42f * W, 0.42f * H)
                                  + 0.6f * lobe (fx, fy, 0.36f * W, 0.92f * H, 0.25f * W, 0.25f * H);
            const auto magentaLobe = lobe (fx, fy, 0.86f * W, 0.12f * H, 0.36f * W, 0.42f * H)
                                     + 0.5f * lobe (fx, fy, 0.98f * W, 0.75f * H, 0.2f * W, 0.3f * H);
            const auto violetLobe = lobe (fx, fy, 0.55f * W, 0.78f * H, 0.42f * W, 0.35f * H);
            const auto emberLobe = lobe (fx, fy, 0.62f * W, 0.05f * H, 0.14f * W, 0.14f * H);
            // Lobes overlap and their sum can pass 1. The cap keeps the dust factor below from
            // darkening by more than half; ember is left out, so it brings neither wisps nor dust
            // with it.
            const auto allLobes = juce::jmin (1.0f, cyanLobe + magentaLobe + violetLobe);

            // Coloured light is added to the base gradient, scaled by both cloud and lobe, so a
            // region far from the lobes stays close to the dark base even where the noise is high.
            colour = colour + cyan * (0.30f * cloud * cyanLobe) + magenta * (0.34f * cloud * magentaLobe)
                     + violet * (0.30f * cloud * violetLobe) + ember * (0.16f * cloud * emberLobe);
            colour = colour + mix (starlight, mix (cyan, magenta, juce::jlimit (0.0f, 1.0f, fx / W)), 0.55f)
                                  * (0.20f * wisps * allLobes);
            // Dust multiplies rather than subtracts and comes after the light has been added, so
            // it dims clouds and wisps together. At full strength it leaves half the brightness.
            colour = colour * (1.0f - 0.5f * dust * cloud * allLobes);

            // A vignette measured from the centre as a fraction of each side. The middle of an
            // edge keeps 1 - 0.55 * 0.25, about 0.86 of its light, and a corner 1 - 0.55 * 0.5,
            // about 0.73.
            const auto vx = fx / W - 0.5f, vy = fy / H - 0.5f;
            colour = colour * (1.0f - 0.55f * (vx * vx + vy * vy));

            line[x] = toColour (colour).getPixelARGB();
        }
    }
}

// Takes exactly one number from rng, whichever colour comes out, so a changed threshold recolours
// stars without moving the ones after them. The shares are 62 percent starlight, 18 percent
// cyan-tinted, 12 percent magenta-tinted and 8 percent warm.
juce::Colour starColour (Rng& rng)
{
    const auto pick = rng.uniform();
    if (pick < 0.62f) return Palette::starlight;
    if (pick < 0.80f) return Palette::starlight.interpolatedWith (Palette::cyan, 0.55f);
    if (pick < 0.92f) return Palette::starlight.interpolatedWith (Palette::magenta, 0.45f);
    return Palette::starlight.interpolatedWith (juce::Colour (0xFFFFC58Au), 0.6f);
}

// Draws a fading disc, two crossed spikes and a white core. It expects g to take design
// coordinates already and leaves its own fill set on g, so a caller must choose a colour again
// before drawing on.
void paintSparkle (juce::Graphics& g, juce::Point<float> c, float radius, juce::Colour colour)
{
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.55f), c, colour.withAlpha (0.0f), c.translated (radius, 0), true));
    g.fillEllipse (juce::Rectangle<float> (2 * radius, 2 * radius).withCentre (c));

    // A line that is clear at both ends and brightest in the middle. The gradient has to run
    // between the same two points as the line, or the peak would move away from the centre.
    const auto spike = [&] (juce::Point<float> a, juce::Point<float> b) {
        juce::ColourGradient fade (colour.withAlpha (0.0f), a, colour.withAlpha (0.0f), b, false);
        fade.addColour (0.5, colour.withAlpha (0.9f));
        g.setGradientFill (fade);
        g.drawLine ({ a, b }, 1.1f);
    };
    // The spikes reach 2.6 radii from the centre, well beyond the disc. A sparkle of radius 4 is
    // therefore about 21 design pixels across, which matters when placing one near an edge.
    spike (c.translated (-2.6f * radius, 0), c.translated (2.6f * radius, 0));
    spike (c.translated (0, -2.6f * radius), c.translated (0, 2.6f * radius));

    g.setColour (juce::Colours::white);
    g.fillEllipse (juce::Rectangle<float> (2.2f, 2.2f).withCentre (c));
}

// Scatters stars whose centres lie in area; nothing is clipped, so halos and spikes may reach past
// it. Both loops share one generator: each faint star takes five numbers and each bright one four,
// so adding a faint star moves all the bright ones.
void paintStars (Picture& img, juce::Rectangle<float> area, std::uint64_t seed, int faint, int bright)
{
    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    Rng rng (seed);

    for (int s = 0; s < faint; ++s)
    {
        const auto x = area.getX() + area.getWidth() * rng.uniform();
        const auto y = area.getY() + area.getHeight() * rng.uniform();
        // Cubing the random number favours small stars. Sizes run from 0.35 to 1.45, and an
        // average draw of 0.5 gives only about 0.49.
        const auto size = 0.35f + 1.1f * std::pow (rng.uniform(), 3.0f);
        const auto alpha = 0.18f + 0.75f * rng.uniform();
        const auto colour = starColour (rng);

        // Only the larger stars get a halo. The size passes 1 when the draw is above about 0.84,
        // so this is roughly one star in six.
        if (size > 1.0f)
        {
            g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.22f * alpha), { x, y }, colour.withAlpha (0.0f), { x + 4 * size, y }, true));
            g.fillEllipse (x - 4 * size, y - 4 * size, 8 * size, 8 * size);
        }

        g.setColour (colour.withAlpha (alpha));
        g.fillEllipse (x - size / 2, y - size / 2, size, size);
    }

    for (int s = 0; s < bright; ++s)
    {
        const auto x = area.getX() + area.getWidth() * rng.uniform();
        const auto y = area.getY() + area.getHeight() * rng.uniform();
        // Drawn in sequence: the order in which a call's arguments are worked
        // out is the compiler's choice, and the two would take the numbers in
        // turns that differ between compilers.
        const auto colour = starColour (rng);
        const auto reach = rng.range (3.0f, 7.0f);
        paintSparkle (g, { x, y }, reach, colour);
    }
}

//==============================================================================
/** A dark glass plate with a soft shadow, a magenta halo and a cyan edge. */
void paintGlassPlate (Picture& img, juce::Rectangle<float> r, float corner, int seed, float haloAlpha)
{
    // The shadow and the halo go down first so that the plate covers their inner parts. The plate
    // itself has an alpha of 0.74, so the sky and some of that light still show through it.
    const auto shape = roundedRect (r, corner);
    softShadow (img, shape, juce::Colours::black.withAlpha (0.7f), 22.0f, { 0.0f, 9.0f });
    outlineGlow (img, shape, 3.0f, Palette::magenta.withAlpha (haloAlpha), 16.0f);

    const auto indigo = toRgb (Palette::indigo), midnight = toRgb (Palette::midnight), violet = toRgb (Palette::violet);
    // The shader captures by value and works on u and v, which run from 0 to 1 across the plate.
    // The body goes from indigo at the top left to midnight at the bottom right, and the violet
    // haze fades to nothing at the bottom edge. The clamp covers edge pixels whose centres lie
    // just outside r.
    shadeShape (img, shape, [=] (float x, float y) {
        const auto u = (x - r.getX()) / r.getWidth(), v = (y - r.getY()) / r.getHeight();
        const auto haze = 0.5f + 0.5f * fbm (x / 180.0f, y / 180.0f, 4, seed);
        auto c = mix (indigo, midnight, juce::jlimit (0.0f, 1.0f, 0.5f * (u + v)));
        c = c + violet * (0.07f * haze * (1.0f - v));
        return toColour (c, 0.74f);
    });

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    // A white sheen that has faded out 42 percent of the way down. It is inset by 1.5 with a
    // slightly smaller corner so that it stays clear of the edge lines.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.075f), r.getTopLeft(),
                                             juce::Colours::white.withAlpha (0.0f), { r.getX(), r.getY() + 0.42f * r.getHeight() }, false));
    g.fillRoundedRectangle (r.reduced (1.5f), corner - 1.0f);

    g.setColour (Palette::magenta.withAlpha (0.28f));
    // A stroke lies half on each side of its path. This one covers 0.2 to 2.2 outside the plate,
    // while the cyan edge below, inset by 0.6 and 1.2 thick, covers 0 to 1.2 inside, so the two
    // lines do not overlap.
    g.drawRoundedRectangle (r.expanded (1.2f), corner + 1.0f, 2.0f);

    juce::ColourGradient edge (Palette::cyan.withAlpha (0.85f), r.getTopLeft(), Palette::violet.withAlpha (0.75f), r.getBottomRight(), false);
    edge.addColour (0.5, Palette::cyan.withAlpha (0.45f));
    g.setGradientFill (edge);
    g.drawRoundedRectangle (r.reduced (0.6f), corner, 1.2f);

    // Bright corner accents where the edge light gathers.
    g.setColour (Palette::cyan.withAlpha (0.9f));
    // Accents are a quarter of the plate's width but no longer than 40: a plate 100 wide gets 25,
    // one of 160 or more gets 40. They start after the corner radius, where the edge is straight.
    const auto accent = juce::jmin (40.0f, 0.25f * r.getWidth());
    g.drawLine (r.getX() + corner, r.getY() + 0.6f, r.getX() + corner + accent, r.getY() + 0.6f, 1.6f);
    g.drawLine (r.getRight() - corner - accent, r.getBottom() - 0.6f, r.getRight() - corner, r.getBottom() - 0.6f, 1.6f);
}

// Fills text over its own glow. The gradient spans the bounds of the path rather than the layout
// box, so the letters use the full range from top to bottom colour whatever their height. The path
// must already be in design coordinates.
void paintGlowText (Picture& img, const juce::Path& text, juce::Colour glow, juce::Colour top, juce::Colour bottom, float glowRadius)
{
    softGlow (img, text, glow, glowRadius);
    const auto b = text.getBounds();
    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setGradientFill (juce::ColourGradient (top, b.getTopLeft(), bottom, b.getBottomLeft(), false));
    g.fillPath (text);
}

void paintCaption (Picture& img, const juce::String& text, juce::Rectangle<float> box, juce::Justification just,
                   float height = 13.0f, float kerning = 0.16f)
{
    const auto path = textPath (text, height, true, box, just, kerning);
    paintGlowText (img, path, Palette::cyan.withAlpha (0.35f), Palette::starlight.withAlpha (0.96f),
                   Palette::starlight.interpolatedWith (Palette::cyan, 0.35f).withAlpha (0.9f), 5.0f);
}

// Paints a glass plate with a title strip at its top. Controls drawn inside the panel must come
// after this call, since the plate would cover them.
void paintPanel (Picture& img, juce::Rectangle<float> p, const juce::String& title, int seed)
{
    paintGlassPlate (img, p, 8.0f, seed, 0.45f);

    // The strip is 27 high, or the whole panel if that is lower, and inset by 10 at each side. The
    // text is set one pixel lower than the strip, while the rule keeps to the strip's own bottom
    // edge.
    const juce::Rectangle<float> titleBox (p.getX() + 10, p.getY(), p.getWidth() - 20, juce::jmin (p.getHeight(), 27.0f));
    const auto path = textPath (title, 14.0f, true, titleBox.translated (0, 1), juce::Justification::centred, 0.2f);
    paintGlowText (img, path, Palette::cyan.withAlpha (0.6f), Palette::cyan.brighter (0.3f), Palette::cyan, 6.0f);

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    // Dropping the fraction puts the one-pixel rule on a whole design pixel, so it fills one row
    // at 1x and two at 2x instead of blurring over its neighbours.
    const auto ruleY = (float) (int) titleBox.getBottom();
    juce::ColourGradient rule (Palette::magenta.withAlpha (0.0f), { titleBox.getX(), ruleY },
                               Palette::cyan.withAlpha (0.0f), { titleBox.getRight(), ruleY }, false);
    rule.addColour (0.3, Palette::magenta.withAlpha (0.55f));
    rule.addColour (0.7, Palette::cyan.withAlpha (0.55f));
    g.setGradientFill (rule);
    g.fillRect (titleBox.getX(), ruleY, titleBox.getWidth(), 1.0f);

    // Little diamonds flanking the title.
    const auto textBounds = path.getBounds();
    // Placed from the real extent of the letters, so a longer title pushes the diamonds outwards.
    // With a half width of 4 they leave a gap of 10 on each side.
    for (const auto x : { textBounds.getX() - 14.0f, textBounds.getRight() + 14.0f })
    {
        juce::Path diamond;
        const auto cy = textBounds.getCentreY();
        diamond.addQuadrilateral (x, cy - 4, x + 4, cy, x, cy + 4, x - 4, cy);
        g.setColour (Palette::magenta.withAlpha (0.85f));
        g.fillPath (diamond);
    }
}


/** A small ringed planet floating in the header's left wing. */
void paintPlanet (Picture& img, juce::Point<float> centre, float radius)
{
    // A negative angle turns anticlockwise on screen, so the right end of the ring rises by about
    // 16 degrees. The outline is rotated before it is stroked, which keeps the stroke 3 wide all
    // round.
    const auto tilt = juce::AffineTransform::rotation (-0.28f, centre.x, centre.y);
    juce::Path ring;
    ring.addEllipse (juce::Rectangle<float> (radius * 4.4f, radius * 0.9f).withCentre (centre));
    ring.applyTransform (tilt);
    juce::Path ringStroke;
    juce::PathStrokeType (3.0f).createStrokedPath (ringStroke, ring);

    juce::Path sphere;
    sphere.addEllipse (juce::Rectangle<float> (2 * radius, 2 * radius).withCentre (centre));
    softGlow (img, sphere, Palette::cyan.withAlpha (0.6f), 26.0f);

    // The back half of the ring first, then the planet, then the front half.
    {
        juce::Graphics g (img.pixels);
        img.useDesignCoordinates (g);
        g.saveState();
        // The clip is in design coordinates because of the transform set just above. Both halves
        // are cut at the same whole-pixel height through the centre, so they meet with neither a
        // gap nor a doubled strip. The sphere, painted in between, is opaque and hides the part of
        // the back half behind it.
        g.reduceClipRegion (juce::Rectangle<int> (0, 0, img.width, (int) centre.y));
        g.setGradientFill (juce::ColourGradient (Palette::magenta.withAlpha (0.8f), centre.translated (-2 * radius, 0),
                                                 Palette::cyan.withAlpha (0.8f), centre.translated (2 * radius, 0), false));
        g.fillPath (ringStroke);
        g.restoreState();
    }

    const auto deep = toRgb (juce::Colour (0xFF1B0F4Au)), cyan = toRgb (Palette::cyan), violet = toRgb (Palette::violet);
    shadeShape (img, sphere, [=] (float x, float y) {
        const auto dx = (x - centre.x) / radius, dy = (y - centre.y) / radius;
        // Light falls from the upper left. The centre gets 0.55, the point at dx = -0.6, dy =
        // -0.45 passes 1 and is capped, and the opposite point falls just below 0 and shows the
        // pure deep colour.
        const auto lit = juce::jlimit (0.0f, 1.0f, 0.55f - 0.6f * dx - 0.45f * dy);
        // The noise changes five times as fast down the planet as across it, which draws it out
        // into bands, and the small dx term slants them. Sampling relative to the centre and
        // radius lets the bands move and grow with the planet.
        const auto bands = 0.5f + 0.5f * fbm (dx * 1.2f, dy * 6.0f + 0.8f * dx, 4, 606);
        auto c = mix (violet, cyan, bands);
        c = mix (deep, c, lit);
        return toColour (c);
    });

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.saveState();
    g.reduceClipRegion (juce::Rectangle<int> (0, (int) centre.y, img.width, img.height));
    g.setGradientFill (juce::ColourGradient (Palette::magenta, centre.translated (-2 * radius, 0), Palette::cyan, centre.translated (2 * radius, 0), false));
    g.fillPath (ringStroke);
    g.restoreState();
}

//==============================================================================
void paintKnobWell (Picture& img, juce::Rectangle<float> knob)
{
    // Only the centre of the knob's rectangle is used. The well is 128 across whatever the knob's
    // size, and the gradient radius of 64 and the stop radius of 68 below depend on that number.
    const auto c = knob.getCentre();
    const auto well = juce::Rectangle<float> (128.0f, 128.0f).withCentre (c);

    juce::Path socket;
    socket.addEllipse (well);
    outlineGlow (img, socket, 2.0f, Palette::violet.withAlpha (0.45f), 8.0f);

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.75f), c, juce::Colour (0xFF05071Cu).withAlpha (0.35f),
                                             c.translated (64.0f, 0), true));
    g.fillEllipse (well);

    g.setColour (Palette::cyan.withAlpha (0.22f));
    g.drawEllipse (well.reduced (0.5f), 1.0f);

    // End stops of the knob's travel.
    for (const auto angle : { 1.25f * pi, 2.75f * pi })
    {
        // Angles run clockwise from twelve o'clock, with y pointing down. 1.25 pi lands at the
        // lower left and 2.75 pi, one turn past 0.75 pi, at the lower right, each about 48 across
        // and down from the centre, 4 outside the rim. The travel between them is 270 degrees.
        const auto p = c + juce::Point<float> (std::sin (angle), -std::cos (angle)) * 68.0f;
        g.setColour (Palette::magenta.withAlpha (0.9f));
        g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (p));
    }
}

// Paints a dark recess that extends grow beyond r on every side, so a 100 by 20 box with grow 3
// becomes 106 by 26. The corner radius belongs to the enlarged shape. The nearly opaque fill
// covers the inner half of the glow and leaves a halo outside.
void paintSlot (Picture& img, juce::Rectangle<float> r, float grow, float corner)
{
    const auto outer = r.expanded (grow);
    outlineGlow (img, roundedRect (outer, corner), 1.5f, Palette::cyan.withAlpha (0.35f), 6.0f);
    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (juce::Colour (0xFF04051Au).withAlpha (0.92f));
    g.fillRoundedRectangle (outer, corner);
    g.setColour (Palette::violet.withAlpha (0.55f));
    g.drawRoundedRectangle (outer.reduced (0.5f), corner, 1.0f);
}

void paintSliderLane (Picture& img, juce::Rectangle<float> r)
{
    // The lane is 34 high around the slider's centre line, whatever the slider's own height, and 2
    // wider at each end. Its shade fades in over the first and last 8 percent, about 16 pixels on
    // a slider 200 wide.
    const auto lane = juce::Rectangle<float> (r.getX() - 2, r.getCentreY() - 17, r.getWidth() + 4, 34);
    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    juce::ColourGradient shade (juce::Colours::black.withAlpha (0.0f), lane.getTopLeft(), juce::Colours::black.withAlpha (0.0f), lane.getTopRight(), false);
    shade.addColour (0.08, juce::Colours::black.withAlpha (0.34f));
    shade.addColour (0.92, juce::Colours::black.withAlpha (0.34f));
    g.setGradientFill (shade);
    g.fillRoundedRectangle (lane, 8.0f);
}

//==============================================================================
void paintMallet (Picture& img, juce::Rectangle<float> m)
{
    // Positions and head size are fractions of m, but the handle's thickness of 7 is fixed. The
    // handle's upper end falls inside the head's ellipse for any m, so the head, painted later,
    // hides the joint. Moving either one needs that checked again.
    const auto cx = m.getCentreX(), cy = m.getCentreY();
    const juce::Point<float> handleStart (cx - 0.23f * m.getWidth(), cy + 0.30f * m.getHeight());
    const juce::Point<float> handleEnd (cx + 0.15f * m.getWidth(), cy - 0.21f * m.getHeight());
    const auto hw = 0.36f * m.getWidth(), hh = 0.25f * m.getHeight();
    const juce::Rectangle<float> head (cx + 0.18f * m.getWidth() - hw / 2, cy - 1.5f * hh, hw, hh);

    juce::Path handle;
    handle.startNewSubPath (handleStart);
    handle.lineTo (handleEnd);
    juce::Path handleShape;
    juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (handleShape, handle);

    juce::Path headShape;
    headShape.addEllipse (head);

    // The shadows and glows of both parts are finished before either part is filled. If the head's
    // shadow came after the handle's fill, it would darken the handle.
    softShadow (img, handleShape, juce::Colours::black.withAlpha (0.8f), 8.0f, { 3.0f, 5.0f });
    softShadow (img, headShape, juce::Colours::black.withAlpha (0.8f), 10.0f, { 3.0f, 6.0f });
    softGlow (img, handleShape, Palette::magenta.withAlpha (0.55f), 10.0f);
    softGlow (img, headShape, Palette::magenta.withAlpha (0.75f), 18.0f);

    {
        juce::Graphics g (img.pixels);
        img.useDesignCoordinates (g);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFF65BDu), { m.getX(), m.getBottom() }, Palette::cyan, { m.getRight(), m.getY() }, false));
        g.fillPath (handleShape);
        g.setColour (juce::Colours::white.withAlpha (0.45f));
        g.drawLine ({ handleStart.translated (-1.2f, -1.0f), handleEnd.translated (-1.2f, -1.0f) }, 1.2f);
        g.setColour (Palette::starlight);
        g.fillEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (handleStart));
    }

    const auto warm = toRgb (juce::Colour (0xFFFF6A4Cu)), violet = toRgb (Palette::violet), pink = toRgb (juce::Colour (0xFFFFB0E0u));
    shadeShape (img, headShape, [=] (float x, float y) {
        const auto u = (x - head.getX()) / head.getWidth(), v = (y - head.getY()) / head.getHeight();
        auto c = mix (warm, violet, juce::jlimit (0.0f, 1.0f, 0.55f * u + 0.6f * v));
        // A highlight up and left of the middle: full at its centre and down to about 0.37 a third
        // of the head's size away. It mixes in at most 65 percent pink, so the body colour still
        // shows through.
        const auto dx = u - 0.34f, dy = v - 0.28f;
        const auto light = std::exp (-(dx * dx + dy * dy) * 9.0f);
        c = mix (c, pink, 0.65f * light);
        const auto swirl = 0.5f + 0.5f * fbm (x / 9.0f, y / 9.0f, 3, 71);
        c = c * (0.85f + 0.25f * swirl);
        // Remaps the head's box to -1..1, so the sum of squares is 0 at the centre and 1 on the
        // rim of the ellipse. Brightness drops to 65 percent at the rim, which makes the flat
        // shape look round.
        const auto ex = 2.0f * u - 1.0f, ey = 2.0f * v - 1.0f;
        c = c * (1.0f - 0.35f * juce::jlimit (0.0f, 1.0f, ex * ex + ey * ey));
        return toColour (c);
    });

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (Palette::cyan.withAlpha (0.85f));
    g.drawEllipse (head, 1.2f);
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.fillEllipse (juce::Rectangle<float> (5.0f, 7.0f).withCentre ({ head.getX() + 0.32f * hw, head.getY() + 0.24f * hh }));
    paintSparkle (g, { head.getRight() - 3, head.getY() + 4 }, 4.0f, Palette::cyan);
}

//==============================================================================
void paintBarFrame (Picture& img, juce::Rectangle<float> a)
{
    // Lays the bed for the bars: shadow and halo, an almost opaque body, stars, then the border.
    // The rails and bars must be painted after it.
    const auto shape = roundedRect (a, 12.0f);
    softShadow (img, shape, juce::Colours::black.withAlpha (0.75f), 26.0f, { 0.0f, 10.0f });
    outlineGlow (img, shape, 3.0f, Palette::magenta.withAlpha (0.5f), 18.0f);

    const auto top = toRgb (juce::Colour (0xFF0C092Au)), bottom = toRgb (juce::Colour (0xFF04081Bu));
    const auto cyan = toRgb (Palette::cyan), magenta = toRgb (Palette::magenta);
    shadeShape (img, shape, [=] (float x, float y) {
        const auto u = (x - a.getX()) / a.getWidth(), v = (y - a.getY()) / a.getHeight();
        auto c = mix (top, bottom, juce::jlimit (0.0f, 1.0f, 0.5f * (u + v)));
        const auto haze = smoothstep (0.0f, 0.8f, fbm (x / 260.0f, y / 260.0f, 5, 91));
        c = c + mix (magenta, cyan, u) * (0.16f * haze);
        return toColour (c, 0.95f);
    });

    // The stars follow the body, which at an alpha of 0.95 would nearly hide them. The inset of 10
    // keeps their centres away from the border.
    paintStars (img, a.reduced (10), 0x4B455953, 260, 6);

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (Palette::magenta.withAlpha (0.28f));
    g.drawRoundedRectangle (a.expanded (1.5f), 13.0f, 2.5f);
    juce::ColourGradient edge (Palette::cyan.withAlpha (0.85f), a.getTopLeft(), Palette::violet.withAlpha (0.8f), a.getBottomRight(), false);
    g.setGradientFill (edge);
    g.drawRoundedRectangle (a.reduced (0.8f), 12.0f, 1.2f);
}

void paintRails (Picture& img, juce::Rectangle<float> a)
{
    // The rail heights as fractions of the frame: with a top of 400 and a height of 300 they are
    // 493 and 610. paintCrystalBar uses the same 0.31 and 0.70 for its studs, so both places must
    // change together.
    const auto y1 = a.getY() + 0.31f * a.getHeight(), y2 = a.getY() + 0.70f * a.getHeight();
    const auto x1 = a.getX() + 20, x2 = a.getRight() - 20;

    for (const auto y : { y1, y2 })
    {
        juce::Path rail;
        rail.addRoundedRectangle (x1, y - 3.5f, x2 - x1, 7.0f, 3.5f);
        softShadow (img, rail, juce::Colours::black.withAlpha (0.9f), 8.0f, { 0, 4 });
        softGlow (img, rail, Palette::violet.withAlpha (0.6f), 10.0f);

        juce::Graphics g (img.pixels);
        img.useDesignCoordinates (g);
        // The gradient runs across the 7-pixel thickness of the rail, with its lightest stop 35
        // percent down, so the flat strip looks like a tube lit from above.
        juce::ColourGradient tube (juce::Colour (0xFF2A1247u), { x1, y - 3.5f }, juce::Colour (0xFF0A0A24u), { x1, y + 3.5f }, false);
        tube.addColour (0.35, juce::Colour (0xFF5A3C9Au));
        g.setGradientFill (tube);
        g.fillPath (rail);
        g.setGradientFill (juce::ColourGradient (Palette::magenta, { x1, y }, Palette::cyan, { x2, y }, false));
        g.drawLine (x1 + 3, y - 1.0f, x2 - 3, y - 1.0f, 1.5f);
    }
}

// Paints one bar with its studs and note label. The index i picks the colours and the name and
// varies the seeds, so it must be a valid index into those tables. The frame serves only to find
// the rail heights.
void paintCrystalBar (Picture& img, juce::Rectangle<float> r, int i, juce::Rectangle<float> frame)
{
    const auto bright = veldtone::brightCrystalColours[(size_t) i];
    const auto deep = veldtone::deepCrystalColours[(size_t) i];
    const auto edge = bright.interpolatedWith (Palette::cyan, 0.38f);
    const auto shape = roundedRect (r, 6.0f);

    softShadow (img, shape, juce::Colours::black.withAlpha (0.85f), 12.0f, { 4.0f, 8.0f });
    outlineGlow (img, shape, 2.0f, edge.withAlpha (0.55f), 12.0f);

    const auto c1 = toRgb (bright), c2 = toRgb (deep), mid = toRgb (bright.interpolatedWith (deep, 0.58f));
    const auto cyan = toRgb (Palette::cyan), magenta = toRgb (Palette::magenta), ember = toRgb (juce::Colour (0xFFFF7E36u));
    const auto white = toRgb (Palette::starlight);
    // Multiples of three are tested first, so bar 6 is ember although it is even. From bar 0 the
    // tints run ember, magenta, cyan, ember, cyan, magenta and then repeat.
    const auto streakTint = (i % 3 == 0) ? ember : (i % 2 == 0 ? cyan : magenta);

    shadeShape (img, shape, [=] (float x, float y) {
        const auto u = (x - r.getX()) / r.getWidth(), v = (y - r.getY()) / r.getHeight();
        // Diagonal body gradient through the blended middle stop.
        const auto dx = r.getWidth(), dy = r.getHeight();
        // The position along the bar's diagonal, from 0 at the top left to 1 at the bottom right.
        // On a tall bar it follows the height: at 60 by 300 the top right corner is still only
        // about 0.04.
        const auto t = juce::jlimit (0.0f, 1.0f, ((x - r.getX()) * dx + (y - r.getY()) * dy) / (dx * dx + dy * dy));
        auto c = t < 0.48f ? mix (c1, mid, t / 0.48f) : mix (mid, c2, (t - 0.48f) / 0.52f);

        // Inner nebula: swirls of light suspended in the crystal.
        const auto px = x / 38.0f, py = y / 38.0f;
        // Each layer has its own block of seeds, offset by the bar's index, so no two bars share a
        // pattern; the blocks stay apart for up to 100 bars. The smaller factors on py draw the
        // swirls out along the bar.
        const auto warp = fbm (px * 0.8f, py * 0.8f, 3, 200 + i);
        const auto n = smoothstep (-0.1f, 0.8f, fbm (px + 1.5f * warp, py * 0.6f + warp, 5, 300 + i));
        c = c + streakTint * (0.32f * n) + white * (0.18f * std::pow (ridged (px * 1.3f, py * 0.7f + warp, 4, 400 + i), 6.0f));

        // Facets: two slanted planes catching the light.
        const auto facet = (u * 0.9f + v * 0.25f);
        // A hard-edged bright band. At the top it covers u from about 0.36 to 0.49 and at the
        // bottom from about 0.08 to 0.21, so it leans to the left on its way down. The darker
        // plane to the right has an upright edge at 0.72.
        if (facet > 0.32f && facet < 0.44f)
            c = c * 1.18f;
        if (u > 0.72f)
            c = c * 0.82f;

        // Rounded, cylindrical shading across the bar.
        const auto across = 2.0f * u - 1.0f;
        // The middle of the bar is lifted to 1.05 and the long edges drop to 0.73. The next line
        // takes away up to 18 percent more towards the bottom.
        c = c * (1.05f - 0.32f * across * across);
        c = c * (1.0f - 0.18f * v);
        return toColour (c);
    });

    // Stars inside the crystal.
    paintStars (img, r.reduced (6.0f, 8.0f).withTrimmedBottom (32.0f), (std::uint64_t) (0x53544152 + 3571 * i), 22, 1);

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    // These highlights come after the stars, so the gloss lies over them as it would on a polished
    // surface. The sheen is gone 38 percent of the way down.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.32f), r.getTopLeft(),
                                             juce::Colours::white.withAlpha (0.0f), { r.getX(), r.getY() + 0.38f * r.getHeight() }, false));
    g.fillRoundedRectangle (r.reduced (2.2f), 5.0f);

    // A thin specular streak down the left face.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.55f), { r.getX(), r.getY() },
                                             juce::Colours::white.withAlpha (0.0f), { r.getX(), r.getBottom() - 40 }, false));
    g.fillRoundedRectangle (r.getX() + 0.14f * r.getWidth(), r.getY() + 8, 3.0f, r.getHeight() - 60, 1.5f);

    g.setColour (Palette::starlight.withAlpha (0.7f));
    g.drawRoundedRectangle (r.reduced (1.0f), 6.0f, 1.3f);
    g.setColour (edge.withAlpha (0.92f));
    g.drawRoundedRectangle (r.reduced (2.5f), 5.0f, 1.0f);

    // The bar rests on the rails at its two nodes.
    for (const auto ry : { frame.getY() + 0.31f * frame.getHeight(), frame.getY() + 0.70f * frame.getHeight() })
    {
        // Centred on the rail's height and drawn over the bar, so it looks like a pin going
        // through to the rail beneath.
        const auto stud = juce::Rectangle<float> (9.0f, 9.0f).withCentre ({ r.getCentreX(), ry });
        g.setGradientFill (juce::ColourGradient (juce::Colours::white, stud.getTopLeft(), Palette::violet.darker (0.6f), stud.getBottomRight(), false));
        g.fillEllipse (stud);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.drawEllipse (stud, 0.8f);
    }

    // The label takes the lowest 32 pixels, or the whole bar if it is shorter. On a full strip the
    // plate is 26 high, with 3 free above and below; the lower limits of 0 keep a very small bar
    // from giving a negative size.
    const auto lh = juce::jmin (r.getHeight(), 32.0f);
    const juce::Rectangle<float> plate (r.getX() + 4, r.getBottom() - lh + 3, juce::jmax (0.0f, r.getWidth() - 8), juce::jmax (0.0f, lh - 6));
    g.setColour (juce::Colour (0xFF05041Au).withAlpha (0.62f));
    g.fillRoundedRectangle (plate, 4.0f);
    g.setColour (edge.withAlpha (0.5f));
    g.drawRoundedRectangle (plate.reduced (0.5f), 4.0f, 1.0f);

    const auto label = textPath (veldtone::barNoteNames[(size_t) i], 19.0f, true, { r.getX(), r.getBottom() - lh, r.getWidth(), lh },
                                 juce::Justification::centred, 0.06f);
    // The name is filled twice: first in the edge colour one pixel lower, then in starlight on
    // top, which leaves a thin coloured rim beneath the letters.
    g.setColour (edge.withAlpha (0.6f));
    g.fillPath (label, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (Palette::starlight);
    g.fillPath (label);
}

//==============================================================================
/** The title and its ornaments, drawn in logo coordinates (logoWidth x logoHeight)
    and stretched into box, as the editor stretches the logo image. */
void paintCosmicTitle (Picture& img, juce::Rectangle<float> box)
{
    // Width and height are scaled separately, so a box with other proportions than the logo
    // stretches the title. Shapes are built in logo coordinates and then transformed; those passed
    // on to the picture must have gone through toBox first.
    const auto toBox = juce::AffineTransform::scale (box.getWidth() / (float) logoWidth, box.getHeight() / (float) logoHeight)
                           .translated (box.getX(), box.getY());
    // One factor for glow radii and outline widths, taken from the height alone. A box 170 high
    // gives 0.5. The constants added to the radii below keep a glow visible on a very small title.
    const auto scale = box.getHeight() / (float) logoHeight;

    // An orbit ring around the title, behind the letters.
    juce::Path ring;
    ring.addEllipse (110, 86, 1180, 170);
    juce::Path ringStroke;
    // Stroked before the transform, so the line's thickness shrinks with the title instead of
    // staying at 6.
    juce::PathStrokeType (6.0f).createStrokedPath (ringStroke, ring);
    ringStroke.applyTransform (toBox);
    softGlow (img, ringStroke, Palette::violet.withAlpha (0.8f), 18.0f * scale + 2.0f);
    {
        juce::Graphics g (img.pixels);
        img.useDesignCoordinates (g);
        juce::ColourGradient orbit (Palette::cyan.withAlpha (0.9f), box.getTopLeft(), Palette::magenta.withAlpha (0.9f), box.getTopRight(), false);
        orbit.addColour (0.5, Palette::violet.withAlpha (0.4f));
        g.setGradientFill (orbit);
        g.fillPath (ringStroke);
    }

    auto title = textPath ("VELDTONE", 176.0f, true, { 0, 40, (float) logoWidth, 240 }, juce::Justification::centred, 0.14f);
    title.applyTransform (toBox);
    // The wide magenta glow goes first and the tighter cyan one over it, so the light turns from
    // cyan near the letters to magenta further out. At a scale of 0.5 the radii are 19 and 7.
    softGlow (img, title, Palette::magenta.withAlpha (0.95f), 34.0f * scale + 2.0f);
    softGlow (img, title, Palette::cyan.withAlpha (0.75f), 12.0f * scale + 1.0f);

    const auto b = title.getBounds();
    const auto starlight = toRgb (Palette::starlight), cyan = toRgb (Palette::cyan), violet = toRgb (Palette::violet), magenta = toRgb (Palette::magenta);
    shadeShape (img, title, [=] (float x, float y) {
        const auto v = (y - b.getY()) / b.getHeight(), u = (x - b.getX()) / b.getWidth();
        // Starlight at the top of the letters becomes cyan at half height. The lower half moves to
        // a colour that itself runs from violet at the left to magenta at the right, so the title
        // varies in both directions.
        auto c = v < 0.5f ? mix (starlight, cyan, v / 0.5f) : mix (cyan, mix (violet, magenta, u), (v - 0.5f) / 0.5f);
        // The size of the noise follows the title's scale, which keeps the shimmer alike in a
        // small and a large title. The added 1 also keeps the divisor away from zero.
        const auto shimmer = 0.5f + 0.5f * fbm (x / (30.0f * scale + 1.0f), y / (30.0f * scale + 1.0f), 3, 501);
        c = c * (0.88f + 0.2f * shimmer);
        // A bright line across all the letters, between 43.5 and 50.5 percent of their height,
        // like a reflected horizon.
        if (std::abs (v - 0.47f) < 0.035f)
            c = mix (c, starlight, 0.6f);
        return toColour (c);
    });

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.strokePath (title, juce::PathStrokeType (juce::jmax (0.6f, 1.6f * scale)));

    // The front half of the ring passes in front of the letters.
    juce::Path front;
    // The centre (700, 171) and radii 590 and 85 are those of the full ring above, so the two must
    // change together. The angles run clockwise from twelve o'clock, so 0.62 pi to 1.38 pi passes
    // through the lowest point and draws the near side.
    front.addCentredArc (700, 171, 590, 85, 0.0f, 0.62f * pi, 1.38f * pi, true);
    juce::Path frontStroke;
    juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (frontStroke, front);
    frontStroke.applyTransform (toBox);
    juce::ColourGradient orbit (Palette::cyan, box.getTopLeft(), Palette::magenta, box.getTopRight(), false);
    g.setGradientFill (orbit);
    g.fillPath (frontStroke);

    // Positions are in logo coordinates; the first two sit near the left and right ends of the
    // ring. The sizes array must have an entry for each position, because the loop counts the
    // positions alone.
    const juce::Point<float> sparkles[] = { { 118, 168 }, { 1282, 172 }, { 700, 34 }, { 232, 70 }, { 1168, 282 } };
    const float sizes[] = { 14, 14, 9, 6, 7 };
    for (size_t s = 0; s < std::size (sparkles); ++s)
        paintSparkle (g, sparkles[s].transformedBy (toBox), sizes[s] * scale + 1.0f, s % 2 == 0 ? Palette::cyan : Palette::magenta);
}

} // namespace

//==============================================================================
juce::Image drawCosmicBackground (float scale)
{
    const auto& canvas = veldtone::design::cosmic;
    // ARGB is required here because paintNebula writes its pixels in that layout. The canvas gives
    // the design size, and scale affects only the number of pixels.
    Picture img (juce::Image::ARGB, canvas.width, canvas.height, scale);

    // Must come first: it replaces every pixel, while all later steps blend with what they find.
    paintNebula (img);
    paintStars (img, img.getBounds(), 0x56454C44ull, 2600, 26);

    // The plate dims the sky stars behind it, so the header gets a second, sparser field of its
    // own on top. The planet and the title then go over both.
    paintGlassPlate (img, toRect (canvas.headerArea), 10.0f, 31, 0.5f);
    paintStars (img, toRect (canvas.headerArea).reduced (8), 0x48445231ull, 90, 3);
    paintPlanet (img, { 200.0f, 84.0f }, 34.0f);
    paintCosmicTitle (img, toRect (canvas.logoArea));

    paintPanel (img, toRect (canvas.performanceArea), "PERFORMANCE", 41);
    paintPanel (img, toRect (canvas.toneArea), "TONE & RESONANCE", 42);
    paintPanel (img, toRect (canvas.ambienceArea), "AMBIENCE & EFFECTS", 43);

    // Performance: mallet, program box, the two horizontal sliders.
    paintMallet (img, toRect (canvas.malletArea));
    const auto preset = toRect (canvas.presetBox);
    paintSlot (img, preset, 3.0f, 6.0f);
    paintCaption (img, captionText (Skins::cosmic, 0), captionBox (Skins::cosmic, 0), juce::Justification::centredRight);

    // Pairs each slider with its entry in the caption table: 0 is the program box, 1 and 2 are
    // these sliders, and the knobs follow from 3.
    for (const auto& [slider, caption] : { std::pair { canvas.velocitySensitivitySlider, 1 }, std::pair { canvas.dynamicsSlider, 2 } })
    {
        const auto r = toRect (slider);
        paintSliderLane (img, r);
        paintCaption (img, captionText (Skins::cosmic, caption), captionBox (Skins::cosmic, caption), juce::Justification::centredLeft);
    }

    // Tone and ambience: seven knobs with read-outs and captions.
    for (size_t k = 0; k < canvas.knobs.size(); ++k)
    {
        // A knob, its read-out and its caption share the index k, so the valueLabels must be in
        // the same order as the knobs, and the caption for knob k is entry 3 + k. Reordering one
        // list means reordering the others.
        const auto knob = toRect (canvas.knobs[k]);
        const auto readout = toRect (canvas.valueLabels[k]);
        paintKnobWell (img, knob);
        paintSlot (img, readout, 2.0f, 5.0f);
        paintCaption (img, captionText (Skins::cosmic, 3 + (int) k), captionBox (Skins::cosmic, 3 + (int) k), juce::Justification::centred, 13.0f, 0.06f);
    }

    // The same frame rectangle goes to all three steps, which puts the rails and the bars' studs
    // at equal heights. The bars come last so that they lie over the rails.
    const auto frame = toRect (canvas.barArea);
    paintBarFrame (img, frame);
    paintRails (img, frame);
    for (int i = 0; i < veldtone::numBars; ++i)
        paintCrystalBar (img, toRect (canvas.bar (i)), i, frame);

    // The nebula filled the picture with opaque colour, so the alpha channel carries nothing and
    // can be dropped. encodePng then writes plain RGB.
    return img.pixels.convertedToFormat (juce::Image::RGB);
}

// Here the box is the whole logo area, so the title's own transform changes nothing and the output
// size comes from the Picture alone. Unlike the background, the image keeps its alpha channel.
juce::Image drawCosmicLogo (float scale)
{
    Picture img (juce::Image::ARGB, logoWidth, logoHeight, scale);
    paintCosmicTitle (img, img.getBounds());
    return img.pixels;
}

} // namespace artwork
