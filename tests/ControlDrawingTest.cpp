// The controls as drawn on the editor, measured in painted pixels: slider
// thumbs inside their sliders at every window size, the value pop-ups in the
// skin's colours clear of every other control, caption and title, the wooden
// knob's pointer against its face, the knob focus ring against what
// surrounds it, and the resize grip in the skin's colours.

#include "support/EditorTestAccess.h"
#include "support/PaintingTestAccess.h"
#include "support/EditorFixture.h"

#include "rendering/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ControlDrawingTest
{
namespace
{

namespace
{
using Access = veldtone::testing::EditorProbe;

// The first six sizes keep close to 5 : 3, while the last four leave that shape: 960 x 960 is
// square and 1600 x 570 is flat at about 2.8 : 1.
const std::pair<int, int> windowSizes[] = {
    { 960, 570 }, { 1024, 614 }, { 1100, 660 }, { 1280, 768 }, { 1440, 860 }, { 1600, 960 },
    { 960, 960 }, { 1600, 570 }, { 1619, 932 }, { 1300, 600 },
};

/** The bounding box of the pixels that are not fully transparent, or an empty rectangle. */
juce::Rectangle<int> drawnBounds (const juce::Image& image)
{
    // The box starts inside out, so the first visible pixel sets all four edges. right stays at -1
    // only when no such pixel exists.
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }

    // right and bottom are the last drawn pixels themselves, hence the + 1: pixels from x = 3 to x
    // = 7 make a width of 5.
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

class ControlDrawing : public veldtone::testing::EditorFixture
{
protected:
    // Makes a left-button event at the centre of target, one click with no drag. The pop-up test
    // passes it straight to mouseDown and mouseUp, so no real pointer is involved.
    juce::MouseEvent pressOn (juce::Component& target) const
    {
        const auto position = target.getLocalBounds().getCentre().toFloat();
        // One timestamp serves as both event time and mouse-down time, and position is likewise
        // passed twice, so the event describes a press that has not moved.
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &target, &target, now, position, now, 1, false);
    }
};

// A slider paints with no clip of its own here, so whatever it draws outside
// its bounds shows up in the margin around it, which the editor would cut off.
TEST_F (ControlDrawing, SliderThumbsAndHalosLieInsideTheirSlidersAtEverySize)
{
    constexpr int margin = 20;

    for (auto skin : { Skins::cosmic, Skins::wooden })
    {
        editor->selectSkin (skin, false);

        for (const auto& [width, height] : windowSizes)
        {
            editor->setSize (width, height);
            auto& velocity = *Access::sliders (*editor)[0];
            auto& dynamics = *Access::sliders (*editor)[1];

            for (auto* slider : { &velocity, &dynamics })
            {
                // 0.0 and 1.0 put the thumb at the two ends, where it is nearest to hanging over
                // the edge; 0.37 is a position between them.
                for (double proportion : { 0.0, 0.37, 1.0 })
                {
                    // Going through the slider's own mapping gives the same thumb position
                    // whatever its range or skew. The synchronous notification has listeners run
                    // before the slider is painted below.
                    slider->setValue (slider->proportionOfLengthToValue (proportion), juce::sendNotificationSync);
                    SCOPED_TRACE (juce::String (skin == Skins::cosmic ? "cosmic " : "wooden ") + juce::String (width) + " x "
                                  + juce::String (height) + ", " + slider->getTitle() + " at " + juce::String (proportion));

                    // The image starts cleared, so every pixel with alpha was put there by the
                    // slider.
                    juce::Image image (juce::Image::ARGB, slider->getWidth() + 2 * margin, slider->getHeight() + 2 * margin, true);
                    {
                        juce::Graphics g (image);
                        // The slider's own (0, 0) lands at (20, 20) in the image, which leaves
                        // room for drawing at negative coordinates.
                        g.setOrigin ({ margin, margin });
                        slider->paint (g);
                    }

                    // Back in the slider's coordinates, a pixel at image x = 18 becomes x = -2 and
                    // fails the check. A blank image gives a height of 0, which the height check
                    // below catches.
                    const auto drawn = drawnBounds (image).translated (-margin, -margin);
                    EXPECT_TRUE (slider->getLocalBounds().contains (drawn))
                        << "drawn " << drawn.toString() << " in a slider of " << slider->getWidth() << " x " << slider->getHeight();

                    // The thumb is there: the drawing reaches well above and below the 4-pixel track.
                    EXPECT_GE (drawn.getHeight(), slider->getHeight() * 6 / 10);
                }
            }
        }
    }
}

// Each slider is pressed in turn, its pop-up is captured and compared in the editor's coordinates,
// and then it is released before the next one is pressed.
TEST_F (ControlDrawing, ValuePopUpHasTheSkinsColoursAndCoversNoOtherControlCaptionOrTitle)
{
    editor->setVisible (true);

    for (auto skin : { Skins::cosmic, Skins::wooden })
    {
        editor->selectSkin (skin, false);
        const bool cosmic = skin == Skins::cosmic;
        // This colour is matched exactly further down, whereas the text colour gets a tolerance.
        const auto background = juce::Colour (cosmic ? 0xFF0A0822u : 0xFF1E1914u);
        const auto text = cosmic ? Palette::starlight : Palette::cream;

        for (const auto& [width, height] : windowSizes)
        {
            editor->setSize (width, height);

            // Their getBounds() is relative to the parent, so comparing it with the pop-up's
            // position in the editor relies on these being direct children of the editor.
            std::vector<juce::Component*> controls { &Access::presetBox (*editor) };
            for (auto* slider : Access::sliders (*editor))
                controls.push_back (slider);
            for (auto* label : Access::valueLabels (*editor))
                controls.push_back (label);

            for (auto* slider : Access::sliders (*editor))
            {
                SCOPED_TRACE (juce::String (cosmic ? "cosmic " : "wooden ") + juce::String (width) + " x " + juce::String (height)
                              + ", " + slider->getTitle());

                // The press opens the pop-up, which has to stay open through all the checks up to
                // the mouseUp at the end of this loop.
                slider->mouseDown (pressOn (*slider));
                auto* popup = slider->getCurrentPopupDisplay();
                // A fatal check, because the pointer is dereferenced on the next line.
                ASSERT_NE (popup, nullptr);
                // With the editor as parent, the pop-up's getX() and getY() are editor
                // coordinates, which every comparison below depends on.
                ASSERT_EQ (popup->getParentComponent(), editor.get());

                const auto snapshot = popup->createComponentSnapshot (popup->getLocalBounds());
                // Only the painted part counts, not the component's box, which may have
                // transparent edges. Pixels starting at (3, 2) in a pop-up at (400, 300) start at
                // (403, 302) in the editor.
                const auto drawn = drawnBounds (snapshot).translated (popup->getX(), popup->getY());
                // An empty rectangle intersects nothing, so without this stop every clearance
                // check below would pass with nothing tested.
                ASSERT_FALSE (drawn.isEmpty());

                EXPECT_TRUE (editor->getLocalBounds().contains (drawn)) << drawn.toString();

                for (auto* other : controls)
                {
                    // The pop-up may overlap the slider it belongs to, but not that slider's value
                    // label, which is in the list too.
                    if (other != slider)
                    {
                        EXPECT_FALSE (drawn.intersects (other->getBounds()))
                            << "pop-up " << drawn.toString() << " over " << other->getTitle() << " " << other->getBounds().toString();
                    }
                }

                EXPECT_FALSE (drawn.toFloat().intersects (Access::logoArea (*editor))) << drawn.toString();

                // Nor any caption or panel title, where the artwork prints them
                // (and the procedural picture draws them).
                for (const auto& caption : Access::layout (*editor).captions)
                    EXPECT_FALSE (drawn.toFloat().intersects (caption.box))
                        << "pop-up " << drawn.toString() << " over the caption " << caption.text << " " << caption.box.toString();
                // The painter is built from the picture's current scene, so the title boxes are
                // those for this skin and window size.
                const veldtone::SkinPainter painter (veldtone::testing::PaintingProbe::picture (*editor).scene());
                for (const auto& [area, title] : painter.sectionPanels())
                    EXPECT_FALSE (drawn.toFloat().intersects (painter.panelTitle (area, title).box))
                        << "pop-up " << drawn.toString() << " over the title " << title;
                for (int i = 0; i < veldtone::numBars; ++i)
                    EXPECT_FALSE (drawn.toFloat().intersects (Access::barBounds (*editor, i))) << "bar " << i;

                // The body is the skin's colour; its brightest pixels are the text's.
                int bodyPixels = 0;
                // A default Colour is transparent black with brightness 0, so any opaque pixel
                // that is not black replaces it. Taking the brightest pixel as text relies on the
                // text being the lightest thing in the pop-up.
                juce::Colour brightest;
                for (int y = 0; y < snapshot.getHeight(); ++y)
                    for (int x = 0; x < snapshot.getWidth(); ++x)
                    {
                        const auto c = snapshot.getPixelAt (x, y);
                        bodyPixels += c == background ? 1 : 0;
                        // Partly transparent pixels are left out, since their colour would mix
                        // with whatever lies behind the pop-up.
                        if (c.getAlpha() == 255 && c.getPerceivedBrightness() > brightest.getPerceivedBrightness())
                            brightest = c;
                    }

                // Requiring more than 100 exact matches shows a filled area, not a few chance
                // pixels.
                EXPECT_GT (bodyPixels, 100) << "the skin's pop-up background";
                // Thin glyph strokes may not cover any pixel completely, so even the brightest one
                // can be blended a little with the background; 24 steps per channel allow for
                // that.
                EXPECT_NEAR (brightest.getRed(), text.getRed(), 24);
                EXPECT_NEAR (brightest.getGreen(), text.getGreen(), 24);
                EXPECT_NEAR (brightest.getBlue(), text.getBlue(), 24);

                // The release must close this pop-up before the next slider opens its own; the
                // line below confirms that it has gone.
                slider->mouseUp (pressOn (*slider));
                EXPECT_EQ (slider->getCurrentPopupDisplay(), nullptr);
            }
        }
    }
}

//==============================================================================
double relativeLuminance (juce::Colour c)
{
    // Undoes the sRGB transfer curve for one channel. Byte 10 is 0.039 and takes the linear branch
    // to about 0.003; byte 255 takes the power branch to 1.
    const auto channel = [] (juce::uint8 v)
    {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

// The order of the two colours does not matter. Equal colours give 1, and white against black
// gives 1.05 / 0.05 = 21, the largest value possible.
double contrast (juce::Colour a, juce::Colour b)
{
    const auto la = relativeLuminance (a), lb = relativeLuminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

struct PointerContrast
{
    // Starts far above 21, so the first pixel compared replaces it.
    double lowest = 1.0e9;
    // Overwritten at each step of the sweep, so it holds the colour sampled at the last position.
    juce::Colour pointer;
};

/** The pointer's rendered colour against every pixel of the face around it,
    over the whole sweep: the lowest contrast found. */
PointerContrast measurePointerContrast (Skin skin, int knobArea)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    VeldtoneLookAndFeel lf;
    lf.setSkin (skin);
    juce::Slider slider;
    slider.setSize (knobArea, knobArea);

    PointerContrast result;
    // The geometry is asked for with the same rectangle that is passed to drawRotarySlider, so the
    // sample points below follow the knob as drawn.
    const auto k = VeldtoneLookAndFeel::knobGeometry (0, 0, knobArea, knobArea);
    const float faceRadius = k.face.getWidth() / 2.0f;

    for (int step = 0; step <= 8; ++step)
    {
        const float position = (float) step / 8.0f;
        // Must match the start and end angles passed to drawRotarySlider. Angles run clockwise
        // from the top: step 0 points to the lower left, step 4 gives 2 pi, straight up, and step
        // 8 points to the lower right.
        const float angle = 1.25f * pi + position * 1.5f * pi;

        juce::Image image (juce::Image::ARGB, knobArea, knobArea, true);
        {
            juce::Graphics g (image);
            lf.drawRotarySlider (g, 0, 0, knobArea, knobArea, position, 1.25f * pi, 2.75f * pi, slider);
        }

        // The pointer's colour: where it is fully covered, half way along it.
        const juce::Point<float> direction (std::sin (angle), -std::cos (angle));
        // y grows downwards, hence the minus on the cosine above: at 2 pi the direction is (0,
        // -1).
        const auto mid = k.centre + direction * (k.pointerLength * 0.6f);
        // Pixel n has its centre at n + 0.5, so half a pixel comes off before rounding. A point at
        // 49.2 becomes 48.7 and picks pixel 49, whose centre is 49.5.
        const auto pointer = image.getPixelAt (juce::roundToInt (mid.x - 0.5f), juce::roundToInt (mid.y - 0.5f));
        result.pointer = pointer;

        for (int y = 0; y < knobArea; ++y)
            for (int x = 0; x < knobArea; ++x)
            {
                const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
                const auto fromCentre = p - k.centre;
                const float r = fromCentre.getDistanceFromOrigin();

                // The face inside its rim, away from the centre dot.
                if (r > faceRadius - 3.0f || r < 4.0f)
                    continue;

                // Away from the pointer and its shadow: distance to the pointer's axis segment.
                const float along = juce::jlimit (0.0f, k.pointerLength, fromCentre.x * direction.x + fromCentre.y * direction.y);
                // The projection is clamped to the segment, so points behind the centre are
                // measured to the centre and points past the tip to the tip. With a pointer 4
                // wide, everything closer than 7.5 is skipped.
                const float off = (fromCentre - direction * along).getDistanceFromOrigin();
                if (off < 1.5f * k.pointerWidth + 1.5f)
                    continue;

                result.lowest = std::min (result.lowest, contrast (pointer, image.getPixelAt (x, y)));
            }
    }

    return result;
}

TEST (KnobContrast, WoodenPointerStandsOutFromEveryPartOfTheFace)
{
    // Under the mouse the pointer turns white, lighter still than cream, so the
    // cream pointer is the one to measure.
    // The knobs as the editor sizes them: 124 design pixels at the smallest, default and largest windows.
    for (int area : { 73, 98, 124, 128 })
    {
        const auto measured = measurePointerContrast (Skins::wooden, area);
        // Exact equality also proves that the sampled pixel lay wholly on the pointer; otherwise
        // the contrast below would describe some other colour.
        EXPECT_EQ (measured.pointer, Palette::cream) << "knob " << area;
        EXPECT_GE (measured.lowest, 3.0) << "knob " << area;
        std::cout << "wooden knob " << area << " px: pointer against face at least " << measured.lowest << " : 1\n";
    }
}

//==============================================================================
struct FocusRingContrast
{
    double lowestAround = 1.0e9; // the ring's core against each pixel within 2 px beside it, focused
    double againstUnfocused = 0.0; // the core against the same pixels unfocused, on average
};

/** A knob as the editor draws it over its picture, focused and not, with the
    focus ring's bright core measured against what lies on both sides of it. */
FocusRingContrast measureFocusRing (const juce::Image& window, juce::Rectangle<int> knobArea, Skin skin)
{
    VeldtoneLookAndFeel lf;
    lf.setSkin (skin);
    juce::Slider slider;
    slider.setSize (knobArea.getWidth(), knobArea.getHeight());

    constexpr int margin = 6;
    // Near the window's edge the margin is cut short, so later offsets are taken from the two
    // positions and not from margin.
    const auto area = knobArea.expanded (margin).getIntersection (window.getBounds());
    const auto picture = [&] (bool focused) {
        // A clipped image shares its pixels with the window. Without the copy, the knob and ring
        // would be painted into the window and show up in the next picture.
        auto image = window.getClippedImage (area).createCopy();
        juce::Graphics g (image);
        // For a knob at (100, 200) with its full margin, the area starts at (94, 194) and the
        // origin moves to (6, 6).
        g.setOrigin (knobArea.getPosition() - area.getPosition());
        // Clips to the knob's bounds, as a component's painting is clipped, so any part of the
        // ring outside them is missing here too.
        g.reduceClipRegion (knobArea.withZeroOrigin());
        lf.drawRotarySlider (g, 0, 0, knobArea.getWidth(), knobArea.getHeight(), 0.4f, 1.25f * juce::MathConstants<float>::pi,
                             2.75f * juce::MathConstants<float>::pi, slider);
        if (focused)
            lf.drawKnobFocusRing (g, VeldtoneLookAndFeel::knobGeometry (0, 0, knobArea.getWidth(), knobArea.getHeight()));
        return image;
    };

    // Both pictures have the same background and knob position, so the ring is their only
    // difference.
    const auto focused = picture (true), unfocused = picture (false);
    const auto k = VeldtoneLookAndFeel::knobGeometry (0, 0, knobArea.getWidth(), knobArea.getHeight());
    const auto ring = VeldtoneLookAndFeel::focusRingGeometry (k);
    // The geometry is relative to the knob; this moves its centre into the cropped picture.
    const auto centre = k.centre + (knobArea.getPosition() - area.getPosition()).toFloat();
    const auto inner = ring.coreRadius - ring.coreThickness / 2.0f, outer = ring.coreRadius + ring.coreThickness / 2.0f;

    double coreSum = 0.0, unfocusedSum = 0.0;
    int coreCount = 0;
    std::vector<juce::Colour> around;
    for (int y = 0; y < focused.getHeight(); ++y)
        for (int x = 0; x < focused.getWidth(); ++x)
        {
            const auto r = juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom (centre);
            // Half a pixel on each side of an edge is left out because those pixels are blended.
            // With a radius of 40 and a thickness of 2, the core is taken from 39.5 to 40.5 and
            // the surroundings from 37 to 38.5 and from 41.5 to 43.
            if (r > inner + 0.5f && r < outer - 0.5f)
            {
                coreSum += relativeLuminance (focused.getPixelAt (x, y));
                unfocusedSum += relativeLuminance (unfocused.getPixelAt (x, y));
                ++coreCount;
            }
            else if ((r > inner - 2.0f && r < inner - 0.5f) || (r > outer + 0.5f && r < outer + 2.0f))
            {
                around.push_back (focused.getPixelAt (x, y));
            }
        }

    FocusRingContrast result;
    // A core 1 pixel thick or thinner leaves no core pixels. The defaults returned then fail the
    // test, because againstUnfocused is 0.
    if (coreCount == 0 || around.empty())
        return result;

    const auto core = coreSum / coreCount;
    // The same formula as contrast(), but on luminances, because the core is an average and has no
    // single colour.
    const auto ratio = [] (double la, double lb) { return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05); };
    // The surroundings are judged pixel by pixel, so one bright spot beside the ring is enough to
    // lower the result.
    for (const auto c : around)
        result.lowestAround = std::min (result.lowestAround, ratio (core, relativeLuminance (c)));
    result.againstUnfocused = ratio (core, unfocusedSum / coreCount);
    return result;
}

TEST_F (ControlDrawing, TheKnobFocusRingStandsOutFromWhatSurroundsItInBothSkins)
{
    for (auto skin : { Skins::cosmic, Skins::wooden })
    {
        editor->selectSkin (skin, false);

        // The first element names the pair type and the bare braces after it convert to it.
        for (const auto& [width, height] : { std::pair { 960, 570 }, { 1280, 768 }, { 1600, 960 } })
        {
            editor->setSize (width, height);
            const auto window = veldtone::testing::PaintingProbe::paintToImage (*editor);
            // These two only feed the printed summary; the checks are made for each knob.
            double lowestAround = 1.0e9, lowestChange = 1.0e9;

            for (auto* knob : Access::knobs (*editor))
            {
                // The knob's bounds serve directly as a pixel rectangle, so the window image must
                // have one pixel per editor unit.
                const auto measured = measureFocusRing (window, knob->getBounds(), skin);
                EXPECT_GE (measured.lowestAround, 3.0) << width << " x " << height << ", " << knob->getTitle();
                EXPECT_GE (measured.againstUnfocused, 3.0) << width << " x " << height << ", " << knob->getTitle();
                lowestAround = std::min (lowestAround, measured.lowestAround);
                lowestChange = std::min (lowestChange, measured.againstUnfocused);
            }

            std::cout << (skin == Skins::cosmic ? "cosmic" : "wooden") << " focus ring at " << width << " x " << height
                      << ": at least " << lowestAround << " : 1 against the pixels beside it, " << lowestChange
                      << " : 1 against the unfocused knob\n";
        }
    }
}

//==============================================================================
// The corner grip that resizes the window is drawn in the skin's colours: no
// grey, and in the hue of the skin's accent (cyan over magenta, or brass).
TEST_F (ControlDrawing, TheResizeGripIsDrawnInTheSkinsColours)
{
    for (auto skin : { Skins::cosmic, Skins::wooden })
    {
        editor->selectSkin (skin, false);
        editor->setSize (1280, 768);

        juce::Component* grip = nullptr;
        // The grip is found by its type among the editor's direct children.
        for (auto* child : editor->getChildren())
            if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
                grip = child;
        ASSERT_NE (grip, nullptr);

        // The grip is captured alone over transparency, so the editor's picture behind it does not
        // affect the colours.
        const auto snapshot = grip->createComponentSnapshot (grip->getLocalBounds());
        int strokes = 0, grey = 0;
        // Starting below 0 lets the first counted pixel set the hue, even if it is black.
        float brightestHue = 0.0f, brightness = -1.0f;
        for (int y = 0; y < snapshot.getHeight(); ++y)
            for (int x = 0; x < snapshot.getWidth(); ++x)
            {
                const auto c = snapshot.getPixelAt (x, y);
                // Faint edge pixels are skipped; only nearly opaque ones are judged for colour.
                if (c.getAlpha() < 200)
                    continue;
                ++strokes;
                grey += c.getSaturation() < 0.2f ? 1 : 0;
                if (c.getBrightness() > brightness)
                {
                    brightness = c.getBrightness();
                    brightestHue = c.getHue();
                }
            }

        const auto accentHue = (Skins::isCosmic (skin) ? Palette::cyan : Palette::brass).getHue();
        // Hue is a circle from 0 to 1, so the shorter way round counts: 0.98 and 0.01 are 0.97
        // apart directly but 0.03 across the wrap, which passes.
        const auto hueDistance = std::min (std::abs (brightestHue - accentHue), 1.0f - std::abs (brightestHue - accentHue));
        // Without a minimum number of strokes, a grip that drew nothing would pass the grey check.
        EXPECT_GT (strokes, 10) << (Skins::isCosmic (skin) ? "cosmic" : "wooden");
        EXPECT_EQ (grey, 0) << (Skins::isCosmic (skin) ? "cosmic" : "wooden") << ": grey pixels of " << strokes;
        EXPECT_LT (hueDistance, 0.04f) << (Skins::isCosmic (skin) ? "cosmic" : "wooden") << ": the brightest stroke's hue " << brightestHue;
    }
}

} // namespace

} // namespace
} // namespace ControlDrawingTest
