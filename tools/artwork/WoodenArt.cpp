// The wooden skin: dark walnut, brass inlays and warm rosewood bars lying on
// felt-covered rails.

#include "tools/artwork/ArtKit.h"
#include "tools/artwork/Artwork.h"

#include "editor/DesignCanvas.h"
#include "engine/Bars.h"
#include "rendering/Palette.h"

#include <cmath>

namespace artwork
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

//==============================================================================
/** Wood at a point: along runs with the grain, across against it. */
Rgb wood (float along, float across, int seed, Rgb dark, Rgb light, float ringWidth = 11.0f)
{
    // Both noise terms are stretched much further along the grain than across it, so the rings
    // bend in long, slow waves. The noise layers use seed to seed + 4, so seeds closer than five
    // apart share some layers.
    const auto warp = 30.0f * fbm (along / 380.0f, across / 90.0f, 4, seed) + 4.0f * fbm (along / 60.0f, across / 25.0f, 3, seed + 1);
    const auto ringPos = (across + warp) / ringWidth;
    // The position within one ring, from 0 up to 1. With across + warp = 27.5 and a ring width of
    // 11, ringPos is 2.5 and ring is 0.5. Using floor keeps this range for negative positions too.
    const auto ring = ringPos - std::floor (ringPos);
    // The dark late wood builds up slowly from 0.55, peaks at 0.95 and drops back to 0 at 1. The
    // sharp drop gives the ring its crisp edge, and ending on 0 joins it to the start of the next
    // ring without a jump.
    const auto late = smoothstep (0.55f, 0.95f, ring) * (1.0f - smoothstep (0.95f, 1.0f, ring));
    const auto fibre = 0.5f * noise (along / 45.0f, across / 1.3f, seed + 2) + 0.25f * noise (along / 12.0f, across / 0.7f, seed + 3);
    const auto figure = fbm (along / 200.0f, across / 40.0f, 3, seed + 4);
    // With figure and fibre at 0, the tone is 0.55 between the dark bands and 0.55 - 0.32 = 0.23
    // at their darkest. The clamp keeps the mix between the dark and light colours when the noise
    // terms add up.
    const auto t = juce::jlimit (0.0f, 1.0f, 0.55f + 0.28f * figure - 0.32f * late + 0.14f * fibre);
    return mix (dark, light, t);
}

// Fills shape with wood whose grain runs sideways, or downwards when vertical is set. The grain is
// sampled at canvas positions and not relative to the shape, so two shapes with the same seed and
// grain settings show parts of one continuous board; give separate pieces separate seeds.
void fillWood (Picture& img, const juce::Path& shape, int seed, juce::Colour darkColour, juce::Colour lightColour,
               bool vertical, float ringWidth = 11.0f, float shadeTop = 1.0f, float shadeBottom = 1.0f)
{
    const auto dark = toRgb (darkColour), light = toRgb (lightColour);
    const auto b = shape.getBounds();
    shadeShape (img, shape, [=] (float x, float y) {
        const auto along = vertical ? y : x;
        const auto across = vertical ? x : y;
        // v runs from 0 at the top of the shape to 1 at the bottom and blends the two shades: 1.1
        // to 0.8 gives 0.95 halfway down. The minimum height of 1 avoids dividing by zero for a
        // flat shape.
        const auto v = (y - b.getY()) / juce::jmax (1.0f, b.getHeight());
        return toColour (wood (along, across, seed, dark, light, ringWidth) * (shadeTop + (shadeBottom - shadeTop) * v));
    });
}

/** Light on the top-left edge and shade on the bottom-right: a raised board. */
void paintBevel (Picture& img, juce::Rectangle<float> r, float corner, float strength)
{
    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    // The gradient runs straight down and is spent after 14 units, so the light stroke shows on
    // the top edge and the start of the sides. The black outline after it goes all the way round.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.28f * strength), r.getTopLeft(),
                                             juce::Colours::white.withAlpha (0.0f), r.getTopLeft().translated (0, 14), false));
    g.drawRoundedRectangle (r.reduced (1.0f), corner, 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f * strength));
    g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.2f);
}

/** A dark recess with its inner shadow under the top-left rim. */
void paintRecess (Picture& img, const juce::Path& shape, float depth)
{
    const auto mask = renderMask (img, shape);
    auto inner = img.blankMask();
    {
        // Coverage of the shape minus a blurred, offset copy of itself: the rim's shadow.
        auto moved = shape;
        // The copy moves right and down, which uncovers the top and left rims; those are where the
        // shadow will appear. A larger depth moves and blurs it more, so the recess looks deeper.
        moved.applyTransform (juce::AffineTransform::translation (2.0f * depth, 3.0f * depth));
        auto shifted = renderMask (img, moved);
        // The path is in design units but the blur works on mask pixels, hence the factor
        // img.scale. Without it the shadow would look half as soft at scale 2.
        blurMask (shifted, 4.0f * depth * img.scale);
        const juce::Image::BitmapData m (mask, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData s (shifted, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData out (inner, juce::Image::BitmapData::writeOnly);
        // Limits the loop to the shape's own pixels plus a small margin, clipped to the image so
        // that a shape reaching over the edge does not index outside the masks.
        const auto area = (shape.getBounds() * img.scale).getSmallestIntegerContainer().expanded (2).getIntersection (img.pixels.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            // The subtraction is done in int and floored at 0. Fully covered with a shadow value
            // of 60 gives 255 - 60 = 195, while a pixel outside the shape with 80 gives 0 instead
            // of wrapping round to a bright value.
            const auto* covered = m.getLinePointer (y);
            const auto* shadow = s.getLinePointer (y);
            auto* rim = out.getLinePointer (y);
            for (int x = area.getX(); x < area.getRight(); ++x)
                rim[x] = (juce::uint8) juce::jmax (0, (int) covered[x] - (int) shadow[x]);
        }
    }
    // The BitmapData objects went out of scope with the block above, so the finished mask is no
    // longer held for writing when it is composited.
    compositeMask (img, inner, juce::Colours::black.withAlpha (0.75f));
}

// Draws into the caller's context, which must already use design coordinates. The angle is in
// radians and turns the slot; callers derive it from a position or index so that the screws do not
// all line up.
void paintScrew (juce::Graphics& g, juce::Point<float> c, float radius, float angle)
{
    const auto head = juce::Rectangle<float> (2 * radius, 2 * radius).withCentre (c);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (head.translated (1.0f, 1.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFF4DDA2u), head.getTopLeft(), juce::Colour (0xFF5B4123u), head.getBottomRight(), false));
    g.fillEllipse (head);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (head, 0.8f);
    // Half the slot, as a vector from the centre. A radius of 4.5 gives 3.15 to each side, which
    // leaves the slot short of the rim.
    const auto d = juce::Point<float> (std::cos (angle), std::sin (angle)) * (radius * 0.7f);
    g.setColour (juce::Colour (0xFF3A2812u));
    g.drawLine ({ c - d, c + d }, 1.3f);
}

// Paints three copies of the text: a dark one shifted down, a faint light one shifted up and the
// fill on top. The fill must come last, since it hides the other two except for thin slivers at
// the letter edges.
void paintEngravedText (Picture& img, const juce::Path& text, juce::Colour fill, float depth = 1.0f)
{
    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (juce::Colours::black.withAlpha (0.75f));
    g.fillPath (text, juce::AffineTransform::translation (0.0f, depth));
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.fillPath (text, juce::AffineTransform::translation (0.0f, -0.6f * depth));
    g.setColour (fill);
    g.fillPath (text);
}

void paintCaption (Picture& img, const juce::String& text, juce::Rectangle<float> box, juce::Justification just,
                   float height = 13.0f, float kerning = 0.14f)
{
    paintEngravedText (img, textPath (text, height, true, box, just, kerning), Palette::cream.withAlpha (0.95f));
}

//==============================================================================
void paintBackdrop (Picture& img)
{
    // Sets every pixel of the picture directly, so it has to run before anything else is painted.
    const auto W = (float) img.width, H = (float) img.height;
    const auto dark = toRgb (juce::Colour (0xFF140A06u)), light = toRgb (juce::Colour (0xFF4E2A16u));
    const juce::Image::BitmapData pixels (img.pixels, juce::Image::BitmapData::writeOnly);

    const auto width = img.pixels.getWidth(), height = img.pixels.getHeight();

    for (int py = 0; py < height; ++py)
    {
        // Treating the line as PixelARGB requires a picture created with the ARGB format, as
        // drawWoodenBackground() does.
        auto* line = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (py));

        for (int px = 0; px < width; ++px)
        {
            const auto at = img.toDesign (px, py);
            // Keeps y from going below 0, so that the row and plank numbers derived from it cannot
            // be negative.
            const auto x = at.x, y = juce::jmax (0.0f, at.y);

            // Planks 120 pixels high, each its own piece of wood, with a dark seam
            // along the top of each.
            const auto row = (int) std::floor (y);
            // At y = 250.4 the row is 250 and the plank is 2, ten rows below its seam. The plank
            // number changes both the seed and the offset along the grain, so neighbouring planks
            // do not continue each other's pattern.
            const auto plank = row / 120;
            auto c = wood (x + 913.0f * (float) plank, y, 700 + plank, dark, light, 13.0f);
            if (row % 120 == 0)
                c = c * 0.45f;
            // Darkens towards the edges. vx and vy are 0 in the centre and 0.5 at the sides, so
            // the factor is 1 in the middle, 0.8 halfway along a side and 0.6 in the corners.
            const auto vx = x / W - 0.5f, vy = y / H - 0.5f;
            c = c * (1.0f - 0.8f * (vx * vx + vy * vy));
            line[px] = toColour (c).getPixelARGB();
        }
    }
}

// Builds a raised board from back to front: shadow, wood, bevel, inlay and then screws. The wood
// must follow the shadow, because it covers the part that falls inside the shape.
void paintBoard (Picture& img, juce::Rectangle<float> r, float corner, int seed, juce::Colour dark, juce::Colour light, bool screws)
{
    const auto shape = roundedRect (r, corner);
    softShadow (img, shape, juce::Colours::black.withAlpha (0.8f), 16.0f, { 0.0f, 7.0f });
    fillWood (img, shape, seed, dark, light, false, 12.0f, 1.1f, 0.8f);
    paintBevel (img, r, corner, 1.0f);

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    // The dark line sits 1.4 units inside the brass one and makes the inlay look let into the
    // wood. Both corner radii shrink with the inset, 7 and 6 for a corner of 9, and stay at 1 or
    // more for square boards.
    g.setColour (Palette::brass.withAlpha (0.62f));
    g.drawRoundedRectangle (r.reduced (4.0f), juce::jmax (1.0f, corner - 2.0f), 1.2f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawRoundedRectangle (r.reduced (5.4f), juce::jmax (1.0f, corner - 3.0f), 0.8f);

    if (screws)
        for (const auto& p : { r.getTopLeft().translated (14, 14), r.getTopRight().translated (-14, 14),
                               r.getBottomLeft().translated (14, -14), r.getBottomRight().translated (-14, -14) })
            paintScrew (g, p, 4.5f, 0.6f + 0.01f * p.x);
}

// Unlike paintBoard(), this makes a sunken surface: paintRecess() goes over the wood to put the
// shadow inside the rim, and the brass outline is drawn after it so that it is not darkened.
void paintPanel (Picture& img, juce::Rectangle<float> p, const juce::String& title, int seed)
{
    const auto shape = roundedRect (p, 6.0f);
    softShadow (img, shape, juce::Colours::black.withAlpha (0.55f), 10.0f, { 0.0f, 3.0f });
    fillWood (img, shape, seed, juce::Colour (0xFF1A130Du), juce::Colour (0xFF45352Au), false, 9.0f, 1.05f, 0.78f);
    paintRecess (img, shape, 1.0f);

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (Palette::brass.withAlpha (0.5f));
    g.drawRoundedRectangle (p.reduced (0.5f), 6.0f, 1.0f);

    // The title strip takes the top 27 units, or the whole panel if that is lower, with 10 units
    // free at each side.
    const juce::Rectangle<float> titleBox (p.getX() + 10, p.getY(), p.getWidth() - 20, juce::jmin (p.getHeight(), 27.0f));
    const auto text = textPath (title, 14.0f, true, titleBox.translated (0, 1), juce::Justification::centred, 0.18f);
    paintEngravedText (img, text, Palette::cream.withAlpha (0.95f));

    // Cutting the position to a whole unit keeps the one-unit rule from being smeared over two
    // rows. The brass is clear at both ends and at full strength between a quarter and three
    // quarters of the width.
    const auto ruleY = (float) (int) titleBox.getBottom();
    juce::ColourGradient rule (Palette::brass.withAlpha (0.0f), { titleBox.getX(), ruleY }, Palette::brass.withAlpha (0.0f), { titleBox.getRight(), ruleY }, false);
    rule.addColour (0.25, Palette::brass.withAlpha (0.6f));
    rule.addColour (0.75, Palette::brass.withAlpha (0.6f));
    g.setGradientFill (rule);
    g.fillRect (titleBox.getX(), ruleY, titleBox.getWidth(), 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillRect (titleBox.getX() + 20, ruleY + 1, titleBox.getWidth() - 40, 1.0f);

    // The screws are placed from the bounds of the laid-out letters and not from the title box, so
    // they keep 14 units of space whatever the length of the title.
    const auto tb = text.getBounds();
    for (const auto x : { tb.getX() - 14.0f, tb.getRight() + 14.0f })
        paintScrew (g, { x, tb.getCentreY() }, 3.2f, 0.3f + 0.02f * x);
}

void paintKnobSocket (Picture& img, juce::Rectangle<float> knob)
{
    const auto c = knob.getCentre();
    // The socket is always 130 units wide; the knob rectangle supplies just the centre. The tick
    // radii of 60 to 64 further down depend on this size and stay inside the rim at 65.
    const auto socket = juce::Rectangle<float> (130.0f, 130.0f).withCentre (c);
    juce::Path shape;
    shape.addEllipse (socket);

    {
        juce::Graphics g (img.pixels);
        img.useDesignCoordinates (g);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF0D0805u).withAlpha (0.9f), c, juce::Colour (0xFF1E140Cu).withAlpha (0.75f), c.translated (65, 0), true));
        g.fillEllipse (socket);
    }
    paintRecess (img, shape, 1.3f);

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (Palette::brass.withAlpha (0.55f));
    g.drawEllipse (socket.reduced (0.5f), 1.0f);

    for (int t = 0; t <= 10; ++t)
    {
        // Angles run clockwise from straight up, over 270 degrees in steps of 27. Tick 0 is at 225
        // degrees, lower left, tick 5 points straight up and tick 10 is at the lower right. The
        // test on dir.x drops ticks 1, 2, 8 and 9, which lie nearest the sides.
        const auto angle = 1.25f * pi + 1.5f * pi * (float) t / 10.0f;
        const auto dir = juce::Point<float> (std::sin (angle), -std::cos (angle));
        // Only the lower ticks: the sides would meet the neighbouring knobs.
        if (std::abs (dir.x) > 0.82f)
            continue;
        // The two end ticks are brighter and thicker, marking the limits of the knob's travel.
        g.setColour (Palette::brass.withAlpha (t == 0 || t == 10 ? 0.95f : 0.6f));
        g.drawLine ({ c + dir * 60.0f, c + dir * 64.0f }, t == 0 || t == 10 ? 2.0f : 1.2f);
    }
}

void paintSlot (Picture& img, juce::Rectangle<float> r, float grow, float corner)
{
    // r is the area that must stay clear, so the slot is grown outwards by the given amount on
    // each side. The order matters here: opaque fill, inner shadow, then a brass line half a unit
    // outside, with its corner widened to match.
    const auto outer = r.expanded (grow);
    {
        juce::Graphics g (img.pixels);
        img.useDesignCoordinates (g);
        g.setColour (juce::Colour (0xFF120C08u));
        g.fillRoundedRectangle (outer, corner);
    }
    paintRecess (img, roundedRect (outer, corner), 0.8f);
    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (Palette::brass.withAlpha (0.6f));
    g.drawRoundedRectangle (outer.expanded (0.5f), corner + 0.5f, 1.0f);
}

void paintGroove (Picture& img, juce::Rectangle<float> r)
{
    // The groove is 14 units high whatever the height of the slider. It reaches from 5 above the
    // centre line to 9 below it, so its middle lies 2 units under that of the slider.
    const auto groove = juce::Rectangle<float> (r.getX() + 2, r.getCentreY() - 5, r.getWidth() - 4, 14);
    {
        juce::Graphics g (img.pixels);
        img.useDesignCoordinates (g);
        // The fill is partly transparent, so the panel's grain still shows through, unlike the
        // opaque fill in paintSlot().
        g.setColour (juce::Colour (0xFF120C08u).withAlpha (0.7f));
        g.fillRoundedRectangle (groove, 7.0f);
    }
    paintRecess (img, roundedRect (groove, 7.0f), 0.7f);
    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (Palette::brass.withAlpha (0.3f));
    g.drawRoundedRectangle (groove.expanded (0.5f), 7.0f, 0.8f);
}

//==============================================================================
void paintMallet (Picture& img, juce::Rectangle<float> m)
{
    // All positions are fractions of m. For a box of 100 by 100 at the origin the handle runs from
    // (27, 80) to (65, 29) and the head covers x 51 to 85 and y 14 to 38. The handle thus ends
    // inside the head, which is painted later and hides the joint. m must not be empty, because
    // its sizes are used as divisors.
    const auto cx = m.getCentreX(), cy = m.getCentreY();
    const juce::Point<float> handleStart (cx - 0.23f * m.getWidth(), cy + 0.30f * m.getHeight());
    const juce::Point<float> handleEnd (cx + 0.15f * m.getWidth(), cy - 0.21f * m.getHeight());
    const auto hw = 0.34f * m.getWidth(), hh = 0.24f * m.getHeight();
    const juce::Rectangle<float> head (cx + 0.18f * m.getWidth() - hw / 2, cy - 1.5f * hh, hw, hh);

    juce::Path handle;
    handle.startNewSubPath (handleStart);
    handle.lineTo (handleEnd);
    juce::Path handleShape;
    juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (handleShape, handle);
    juce::Path headShape;
    headShape.addEllipse (head);

    // Both shadows are laid down before either body, so the shadow of the head does not darken the
    // handle.
    softShadow (img, handleShape, juce::Colours::black.withAlpha (0.75f), 6.0f, { 4.0f, 5.0f });
    softShadow (img, headShape, juce::Colours::black.withAlpha (0.8f), 9.0f, { 4.0f, 6.0f });

    const auto along = handleEnd - handleStart;
    const auto length = along.getDistanceFromOrigin();
    const auto amber = toRgb (Palette::amber), darkAmber = toRgb (juce::Colour (0xFF6A3E19u)), paleAmber = toRgb (juce::Colour (0xFFF0C88Cu));
    shadeShape (img, handleShape, [=] (float x, float y) {
        const auto p = juce::Point<float> (x, y) - handleStart;
        // t is the point projected on the handle's axis, 0 at the free end and 1 inside the head.
        // The side value divides the distance from the axis by 3.5, half the stroke width of 7; it
        // is positive on the lower right, which therefore gets the darker amber.
        const auto t = (p.x * along.x + p.y * along.y) / (length * length);
        const auto side = (p.x * -along.y + p.y * along.x) / length / 3.5f; // -1..1 across the handle
        auto c = mix (paleAmber, darkAmber, juce::jlimit (0.0f, 1.0f, 0.5f + 0.5f * side));
        c = mix (c, amber, 0.4f);
        // Rattan nodes along the cane.
        const auto node = std::abs (std::sin (t * 7.0f * pi));
        // node falls to 0 wherever t is a multiple of 1/7, which gives eight darker bands from end
        // to end. Brightness there is 0.82 and rises to 1 in between.
        c = c * (0.82f + 0.18f * node);
        return toColour (c);
    });

    const auto yarnLight = toRgb (juce::Colour (0xFFE5B576u)), yarnDark = toRgb (Palette::walnut);
    const auto hc = head.getCentre();
    shadeShape (img, headShape, [=] (float x, float y) {
        const auto dx = (x - hc.x) / (0.5f * hw), dy = (y - hc.y) / (0.5f * hh);
        // dx and dy are -1 to 1 across the head, and the light comes from the upper left. The
        // centre gets 0.75, the point (-0.6, -0.6) reaches 1.14 and is held at 1, and (0.6, 0.6)
        // drops to 0.
        const auto lit = juce::jlimit (0.0f, 1.0f, 0.75f - 0.45f * dx - 0.5f * dy - 0.25f * (dx * dx + dy * dy));
        // Wound yarn: fine threads curving around the ball.
        const auto thread = 0.5f + 0.5f * std::sin ((y - hc.y + 0.35f * (x - hc.x) * dy) * 2.2f);
        // The sideways part of the thread pattern is multiplied by dy, so threads run level
        // through the middle and slope more towards the top and bottom.
        auto c = mix (yarnDark, yarnLight, lit);
        c = c * (0.86f + 0.14f * thread);
        return toColour (c);
    });

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (juce::Colours::black.withAlpha (0.72f));
    g.drawEllipse (head, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillEllipse (juce::Rectangle<float> (6.0f, 8.0f).withCentre ({ head.getX() + 0.3f * hw, head.getY() + 0.25f * hh }));
    g.setColour (Palette::brass);
    g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (handleStart));
}

//==============================================================================
void paintBarFrame (Picture& img, juce::Rectangle<float> a)
{
    // Paints the outer frame first and then the sunken well on top of it. The rails and bars are
    // painted later by other functions, into the same rectangle.
    const auto shape = roundedRect (a, 9.0f);
    softShadow (img, shape, juce::Colours::black.withAlpha (0.85f), 22.0f, { 0.0f, 10.0f });
    fillWood (img, shape, 808, juce::Colour (0xFF1C0D07u), juce::Colour (0xFF5A3119u), false, 14.0f, 1.1f, 0.75f);
    paintBevel (img, a, 9.0f, 1.0f);

    // The well the bars lie in.
    const auto well = a.reduced (14.0f);
    const auto wellShape = roundedRect (well, 6.0f);
    // Here the shade runs from 0.9 at the top to 1.0 at the bottom, the reverse of the frame's.
    // Together with the recess shadow it makes the well look hollow where the frame looks raised.
    fillWood (img, wellShape, 809, juce::Colour (0xFF120805u), juce::Colour (0xFF35190Cu), false, 10.0f, 0.9f, 1.0f);
    paintRecess (img, wellShape, 2.0f);

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (Palette::brass.withAlpha (0.4f));
    g.drawRoundedRectangle (a.reduced (4.0f), 7.0f, 1.0f);
    g.setColour (Palette::brass.withAlpha (0.25f));
    g.drawRoundedRectangle (well.expanded (1.0f), 7.0f, 1.0f);
    // The frame is 14 units wide around the well. Screws of radius 3.6 set in by 8 cover 4.4 to
    // 11.6 of that and so stay on the wood.
    for (const auto& p : { a.getTopLeft().translated (8, 8), a.getTopRight().translated (-8, 8),
                           a.getBottomLeft().translated (8, -8), a.getBottomRight().translated (-8, -8) })
        paintScrew (g, p, 3.6f, 0.2f + 0.003f * p.x);
}

void paintRails (Picture& img, juce::Rectangle<float> a)
{
    // paintWoodBar() uses the same fractions, 0.31 and 0.70, for its pins, so change both places
    // together or the pins will miss the rails. A frame 300 high starting at y = 100 has its rails
    // at 193 and 310.
    const auto y1 = a.getY() + 0.31f * a.getHeight(), y2 = a.getY() + 0.70f * a.getHeight();
    const auto x1 = a.getX() + 20, x2 = a.getRight() - 20;
    const auto felt = toRgb (juce::Colour (0xFF891F15u)), feltDark = toRgb (juce::Colour (0xFF2B0808u));

    for (const auto y : { y1, y2 })
    {
        juce::Path rail;
        rail.addRoundedRectangle (x1, y - 5.0f, x2 - x1, 10.0f, 5.0f);
        softShadow (img, rail, juce::Colours::black.withAlpha (0.9f), 7.0f, { 0, 4 });
        shadeShape (img, rail, [=] (float x, float py) {
            // Runs from -1 at the top of the rail to 1 at the bottom, as the rail is 10 units
            // thick. The mix amount goes from -0.25, clamped to 0 for plain felt, to 0.95 for
            // nearly the dark colour, which makes the rail look round.
            const auto across = (py - y) / 5.0f;
            const auto fuzz = 0.5f + 0.5f * noise (x / 1.7f, py / 1.3f, 901);
            auto c = mix (felt, feltDark, juce::jlimit (0.0f, 1.0f, 0.35f + 0.6f * across));
            return toColour (c * (0.8f + 0.3f * fuzz));
        });
    }
}

/** The note's name in cream on an inlaid ebony plate, like the skin's captions:
    the letters read against the plate whatever the bar's grain does around them,
    and a light laid over a lit bar keeps them apart. */
void paintBarLabel (Picture& img, int i)
{
    const auto plate = woodenBarLabelPlate (i);
    const auto shape = roundedRect (plate, 3.0f);
    // Steps of 7 between seeds exceed the five that wood() uses, so plates of neighbouring bars
    // share no noise layer.
    fillWood (img, shape, 1100 + 7 * i, juce::Colour (0xFF1A0C06u), juce::Colour (0xFF4A2613u), false, 5.0f, 1.0f, 0.8f);
    paintRecess (img, shape, 0.6f);
    {
        juce::Graphics g (img.pixels);
        img.useDesignCoordinates (g);
        g.setColour (Palette::brass.withAlpha (0.5f));
        g.drawRoundedRectangle (plate.expanded (0.5f), 3.5f, 1.0f);
    }
    // The plate and the letters come from woodenBarLabelPlate() and woodenBarLabel(), both worked
    // out from the same bar rectangle, which keeps the name on its plate. The letters go last,
    // over the recess shadow.
    paintEngravedText (img, woodenBarLabel (i), Palette::cream);
}

// Paints one bar, lying over rails that must already be there. r is the bar itself, while frame is
// needed to find the height of the two pins, which is the same for bars of any length.
void paintWoodBar (Picture& img, juce::Rectangle<float> r, int i, juce::Rectangle<float> frame)
{
    const auto shape = roundedRect (r, 4.0f);
    softShadow (img, shape, juce::Colours::black.withAlpha (0.85f), 10.0f, { 4.0f, 7.0f });

    // Warm padauk: the unlit bar colours of the painted skin, deepened and saturated.
    const auto light = toRgb (juce::Colour (0xFFE39A58u)), dark = toRgb (juce::Colour (0xFF8A4322u));
    const auto deep = toRgb (juce::Colour (0xFF4A1A0Au));
    shadeShape (img, shape, [=] (float x, float y) {
        const auto u = (x - r.getX()) / r.getWidth(), v = (y - r.getY()) / r.getHeight();
        // The coordinates are swapped, y as along and x as across, so the grain runs down the bar.
        // Multiplying x by 1.6 narrows the rings from 7 to about 4.4 units. The offset of 61 and
        // the seed step of 17 per bar make each one look cut from another piece.
        auto c = wood (y * 0.9f, x * 1.6f + 61.0f * (float) i, 1000 + 17 * i, mix (dark, deep, 0.4f), light, 7.0f);
        // Blends in a fifth of a plain diagonal shade, light at the top left and dark at the
        // bottom right, which calms the grain and keeps the light direction.
        c = mix (c, mix (light, dark, 0.5f * (u + v)), 0.2f);
        // Rounded top face: lighter down the middle, darker towards the edges.
        const auto across = 2.0f * u - 1.0f;
        // The first factor is 1.1 along the middle and 0.8 at both long edges; the second falls
        // from 1.04 at the top to 0.92 at the bottom. The bottom corners therefore get 0.8 * 0.92,
        // about 0.74.
        c = c * (1.1f - 0.3f * across * across) * (1.04f - 0.12f * v);
        return toColour (c);
    });

    {
        juce::Graphics g (img.pixels);
        img.useDesignCoordinates (g);
        // A gloss that fades out over the top 30 per cent of the bar. The light line at the left
        // edge and the dark one at the right, drawn next, suggest thickness under the same light.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f), r.getTopLeft(),
                                                 juce::Colours::white.withAlpha (0.0f), { r.getX(), r.getY() + 0.3f * r.getHeight() }, false));
        g.fillRoundedRectangle (r.reduced (1.5f), 3.5f);
        g.setColour (juce::Colours::white.withAlpha (0.28f));
        g.drawLine (r.getX() + 2.0f, r.getY() + 5.0f, r.getX() + 2.0f, r.getBottom() - 5.0f, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawLine (r.getRight() - 2.0f, r.getY() + 5.0f, r.getRight() - 2.0f, r.getBottom() - 5.0f, 1.5f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (r, 4.0f, 1.1f);

        // The brass pins that hold the bar on the rails at its nodes.
        for (const auto ry : { frame.getY() + 0.31f * frame.getHeight(), frame.getY() + 0.70f * frame.getHeight() })
            paintScrew (g, { r.getCentreX(), ry }, 4.2f, 0.5f + 0.4f * (float) i);
    }

    // The label follows the grain, gloss and outline, so none of them runs across the plate.
    paintBarLabel (img, i);
}

//==============================================================================
/** The brass-lettered plaque, drawn in logo coordinates and stretched into box. */
void paintPlaque (Picture& img, juce::Rectangle<float> box)
{
    // Maps logo coordinates to box, with separate factors for width and height. This lets the logo
    // file and the header of the background share one drawing. If the box has other proportions,
    // the shapes stretch to fit.
    const auto toBox = juce::AffineTransform::scale (box.getWidth() / (float) logoWidth, box.getHeight() / (float) logoHeight)
                           .translated (box.getX(), box.getY());
    // Line widths, shadows and grain need a single factor, so they follow the height. Many have a
    // lower limit: at a scale of 0.1 the inlay stroke would be 0.5 wide and is held at 1.
    const auto scale = box.getHeight() / (float) logoHeight;

    constexpr auto inset = veldtone::design::woodenLogoBoardInset;
    auto board = roundedRect ({ inset, inset, (float) logoWidth - 2 * inset, (float) logoHeight - 2 * inset },
                              veldtone::design::woodenLogoBoardCorner);
    // The path is in canvas coordinates from here on, as softShadow() and fillWood() expect. Later
    // shapes are likewise built in logo coordinates and transformed before use.
    board.applyTransform (toBox);
    softShadow (img, board, juce::Colours::black.withAlpha (0.85f), 20.0f * scale + 2, { 0, 8.0f * scale });
    fillWood (img, board, 1500, juce::Colour (0xFF2A1409u), juce::Colour (0xFF6E3D1Eu), false, 16.0f * scale + 4.0f, 1.15f, 0.8f);

    {
        juce::Graphics g (img.pixels);
        img.useDesignCoordinates (g);
        const auto boardBounds = board.getBounds();
        g.setColour (juce::Colours::black.withAlpha (0.65f));
        g.strokePath (board, juce::PathStrokeType (2.0f));

        auto inlay = roundedRect ({ 34, 34, (float) logoWidth - 68, (float) logoHeight - 68 }, 16);
        inlay.applyTransform (toBox);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFF4D68Fu), boardBounds.getTopLeft(), juce::Colour (0xFF7A5A2Cu), boardBounds.getBottomRight(), false));
        g.strokePath (inlay, juce::PathStrokeType (juce::jmax (1.0f, 5.0f * scale)));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.strokePath (inlay, juce::PathStrokeType (juce::jmax (0.6f, 1.2f * scale)), juce::AffineTransform::translation (0, juce::jmax (1.0f, 3.5f * scale)));

        // The corner points are in logo coordinates and are mapped one by one. The angle uses the
        // unmapped x, so the slots point the same way at any plaque size: 0.462 on the left and
        // 1.738 on the right.
        for (const auto& p : { juce::Point<float> (62, 62), { 1338, 62 }, { 62, 278 }, { 1338, 278 } })
            paintScrew (g, p.transformedBy (toBox), juce::jmax (3.0f, 11.0f * scale), 0.4f + 0.001f * p.x);
    }

    // The text is laid out at full logo size and then transformed as an outline, so its spacing
    // and its place on the board do not depend on the size of the box.
    auto title = textPath ("VELDTONE", 168.0f, true, { 0, 40, (float) logoWidth, 260 }, juce::Justification::centred, 0.12f);
    title.applyTransform (toBox);

    // Letters cut into the board and filled with polished brass.
    softShadow (img, title, juce::Colours::black.withAlpha (0.9f), 6.0f * scale + 1.0f, { 3.0f * scale, 6.0f * scale });
    const auto b = title.getBounds();
    const auto top = toRgb (juce::Colour (0xFFFBE3A8u)), mid = toRgb (juce::Colour (0xFFC9974Eu)), low = toRgb (juce::Colour (0xFF6B4A22u));
    shadeShape (img, title, [=] (float x, float y) {
        // v is 0 at the top of the letters and 1 at the bottom. The colour goes from top to mid
        // over the first 0.45 and from mid to low over the other 0.55, and both halves meet in
        // mid. The narrow band from 0.46 to 0.52 is pulled back towards the light colour as a
        // reflection.
        const auto v = (y - b.getY()) / b.getHeight();
        auto c = v < 0.45f ? mix (top, mid, v / 0.45f) : mix (mid, low, (v - 0.45f) / 0.55f);
        if (v > 0.46f && v < 0.52f)
            c = mix (c, top, 0.55f);
        // The noise is stretched far more in x than in y, which gives fine horizontal brush marks.
        // The added constants keep the divisors well above zero when the plaque is small.
        const auto brushed = 0.5f + 0.5f * noise (x / (60.0f * scale + 1.0f), y / (1.2f * scale + 0.3f), 1601);
        return toColour (c * (0.9f + 0.16f * brushed));
    });

    juce::Graphics g (img.pixels);
    img.useDesignCoordinates (g);
    g.setColour (juce::Colour (0xFF3A2710u).withAlpha (0.8f));
    g.strokePath (title, juce::PathStrokeType (juce::jmax (0.6f, 2.0f * scale)));

    // Scroll ornaments either side of the name.
    for (const auto side : { -1.0f, 1.0f })
    {
        juce::Path flourish;
        // The ornaments start at x = 110 and x = 1290 and run 80 units towards the middle, ending
        // at 190 and 1210. The sign in side mirrors the right one; the curve swings 40 units up
        // and then down on both.
        const auto x0 = 700.0f + side * 590.0f, y0 = 170.0f;
        flourish.startNewSubPath (x0, y0);
        flourish.cubicTo (x0 - side * 25, y0 - 40, x0 - side * 55, y0 + 40, x0 - side * 80, y0);
        flourish.applyTransform (toBox);
        g.setColour (juce::Colour (0xFFE7C27Au));
        g.strokePath (flourish, juce::PathStrokeType (juce::jmax (1.0f, 4.0f * scale), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

} // namespace

//==============================================================================
juce::Rectangle<float> woodenBarLabelPlate (int index)
{
    // The label strip is the lowest 31 units of the bar, or all of a shorter one. For a bar at x =
    // 100 that is 40 wide and ends at y = 500, the strip starts at 469 and the plate covers x 105
    // to 135 and y 471 to 497. The maxima keep very small bars from giving a negative size.
    const auto r = toRect (veldtone::design::wooden.bar (index));
    const auto lh = juce::jmin (r.getHeight(), 31.0f);
    return { r.getX() + 5.0f, r.getBottom() - lh + 2.0f, juce::jmax (0.0f, r.getWidth() - 10.0f), juce::jmax (0.0f, lh - 5.0f) };
}

juce::Path woodenBarLabel (int index)
{
    // Uses the same strip height as woodenBarLabelPlate(), so change the 31 in both or the name
    // will drift off its plate. The index has to be valid for barNoteNames as well as for the
    // bars, and is not checked here.
    const auto r = toRect (veldtone::design::wooden.bar (index));
    const auto lh = juce::jmin (r.getHeight(), 31.0f);
    return textPath (veldtone::barNoteNames[(size_t) index], 20.0f, true, { r.getX(), r.getBottom() - lh, r.getWidth(), lh },
                     juce::Justification::centred, 0.05f);
}

// Paints the complete wooden interface background at the given scale, strictly from back to front:
// each step draws over what is already there. Positions come from the wooden design canvas in
// design units, and Picture turns them into pixels, so the same calls serve each scale.
juce::Image drawWoodenBackground (float scale)
{
    const auto& canvas = veldtone::design::wooden;
    Picture img (juce::Image::ARGB, canvas.width, canvas.height, scale);

    paintBackdrop (img);
    paintBoard (img, toRect (canvas.headerArea), 9.0f, 1200, juce::Colour (0xFF2F160Cu), juce::Colour (0xFF7A4623u), true);
    // The plaque lies on the header board and must come after it, or the board would cover it.
    paintPlaque (img, toRect (canvas.logoArea));

    // A quiet inset where the version badge sits.
    paintSlot (img, toRect (canvas.versionArea).expanded (10.0f, 7.0f), 2.0f, 5.0f);

    paintPanel (img, toRect (canvas.performanceArea), "PERFORMANCE", 1301);
    paintPanel (img, toRect (canvas.toneArea), "TONE & RESONANCE", 1302);
    paintPanel (img, toRect (canvas.ambienceArea), "AMBIENCE & EFFECTS", 1303);

    paintMallet (img, toRect (canvas.malletArea));
    const auto preset = toRect (canvas.presetBox);
    paintSlot (img, preset, 3.0f, 5.0f);
    paintCaption (img, captionText (Skins::wooden, 0), captionBox (Skins::wooden, 0), juce::Justification::centredRight);

    // Caption numbers are fixed by position: 0 is the preset box, 1 and 2 are these sliders, and
    // the knobs follow from 3. The texts and boxes have to keep the same order.
    for (const auto& [slider, caption] : { std::pair { canvas.velocitySensitivitySlider, 1 }, std::pair { canvas.dynamicsSlider, 2 } })
    {
        const auto r = toRect (slider);
        paintGroove (img, r);
        paintCaption (img, captionText (Skins::wooden, caption), captionBox (Skins::wooden, caption), juce::Justification::centredLeft);
    }

    for (size_t k = 0; k < canvas.knobs.size(); ++k)
    {
        const auto knob = toRect (canvas.knobs[k]);
        // knobs and valueLabels are read in parallel, so valueLabels needs an entry for each knob.
        const auto readout = toRect (canvas.valueLabels[k]);
        paintKnobSocket (img, knob);
        paintSlot (img, readout, 2.0f, 4.0f);
        paintCaption (img, captionText (Skins::wooden, 3 + (int) k), captionBox (Skins::wooden, 3 + (int) k), juce::Justification::centred, 13.0f, 0.06f);
    }

    // The same frame goes to all three painters, which is what lines up the pins with the rails.
    // The rails come before the bars, since the bars lie on top of them.
    const auto frame = toRect (canvas.barArea);
    paintBarFrame (img, frame);
    paintRails (img, frame);
    for (int i = 0; i < veldtone::numBars; ++i)
        paintWoodBar (img, toRect (canvas.bar (i)), i, frame);

    return img.pixels;
}

// Draws the plaque alone, filling the whole logo picture. The dark fill comes first because the
// board is inset with rounded corners and would leave clear pixels around it; the result is then
// converted to RGB, which has no alpha channel.
juce::Image drawWoodenLogo (float scale)
{
    Picture img (juce::Image::ARGB, logoWidth, logoHeight, scale);
    juce::Graphics (img.pixels).fillAll (juce::Colour (0xFF140A06u));
    paintPlaque (img, img.getBounds());
    return img.pixels.convertedToFormat (juce::Image::RGB);
}

} // namespace artwork
