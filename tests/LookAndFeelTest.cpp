// The look-and-feel: its colour table per skin, the program box's font and
// drawing, and the knobs and sliders measured in painted pixels.

#include "support/HeadlessDisplay.h"

#include "rendering/Palette.h"
#include "rendering/VeldtoneLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace LookAndFeelTest
{
namespace
{

namespace
{
// Checks the look-and-feel without a window: its drawing methods are called directly on
// transparent images, and the pixels they leave are read back. The colour tests walk one table
// that holds the expected value of each listed colour id in both skins, while a single object is
// switched back and forth. The geometry test fixes the knob's measurements as plain numbers, and
// the pixel tests after it sample where those measurements put the pointer, the rings and the arc.
// Where the two skins are compared side by side, each picture gets a new look-and-feel, so no skin
// carries over.
struct ColourRow
{
    int colourId;
    const char* name;
    juce::uint32 cosmic, wooden;
};

// Values are ARGB, so the first byte is the opacity: 0xE6090823 has 230 of 255, and 0x3D000000 is
// black at 61 of 255. The hot menu text is the same white in both skins, so that row cannot tell
// them apart.
const ColourRow colourTable[] = {
    { juce::Slider::textBoxTextColourId,                 "slider text",       0xFFF0EFFF, 0xFFECDEC3 },
    { juce::Slider::textBoxBackgroundColourId,           "slider background", 0xE6090823, 0x3D000000 },
    { juce::Slider::textBoxOutlineColourId,              "slider outline",    0xBF7E4BFF, 0x6BCDAE70 },
    { juce::ComboBox::textColourId,                      "box text",          0xFFF0EFFF, 0xFFECDEC3 },
    { juce::ComboBox::backgroundColourId,                "box background",    0xFF0A082A, 0xFF2A261F },
    { juce::ComboBox::outlineColourId,                   "box outline",       0xD97E4BFF, 0xA8CDAE70 },
    { juce::PopupMenu::backgroundColourId,               "menu background",   0xFF0A0822, 0xFF1E1914 },
    { juce::PopupMenu::textColourId,                     "menu text",         0xFFF0EFFF, 0xFFECDEC3 },
    { juce::PopupMenu::highlightedTextColourId,          "menu hot text",     0xFFFFFFFF, 0xFFFFFFFF },
    { juce::PopupMenu::highlightedBackgroundColourId,    "menu hot back",     0xFF522480, 0xFF6F3C1F },
};

// Compares the whole ARGB value, opacity included, and goes on after a mismatch, so one run names
// every wrong row.
void expectTable (const VeldtoneLookAndFeel& lf, bool cosmic)
{
    for (const auto& row : colourTable)
        EXPECT_EQ (lf.findColour (row.colourId).getARGB(), cosmic ? row.cosmic : row.wooden)
            << row.name << (cosmic ? " (cosmic)" : " (wooden)");
}

TEST (LookAndFeel, ColourTableFollowsTheSkin)
{
    VeldtoneLookAndFeel lf;
    // A new object must be cosmic, with its colours already filled in, before setSkin is ever
    // called.
    EXPECT_EQ (lf.skin, Skins::cosmic);
    expectTable (lf, true);
    EXPECT_EQ (lf.getTextColour(), Palette::starlight);

    lf.setSkin (Skins::wooden);
    expectTable (lf, false);
    EXPECT_EQ (lf.getTextColour(), Palette::cream);

    // Any skin other than zero is wooden.
    lf.setSkin (7);
    expectTable (lf, false);

    // Going back shows that setSkin writes the cosmic colours again and leaves no wooden ones
    // behind.
    lf.setSkin (Skins::cosmic);
    expectTable (lf, true);

    // Colours the table leaves alone are the framework's dark scheme.
    juce::LookAndFeel_V4 plain;
    EXPECT_EQ (lf.findColour (juce::Slider::thumbColourId), plain.findColour (juce::Slider::thumbColourId));
}

TEST (LookAndFeel, BlendClampsItsProportion)
{
    EXPECT_EQ (VeldtoneLookAndFeel::blendColours (Palette::magenta, Palette::cyan, -1.0f), Palette::magenta);
    EXPECT_EQ (VeldtoneLookAndFeel::blendColours (Palette::magenta, Palette::cyan, 2.0f), Palette::cyan);
    // Half of 255 is 127.5; expecting 127 fixes that the blend rounds down.
    EXPECT_EQ (VeldtoneLookAndFeel::blendColours (Palette::black, Palette::white, 0.5f).getRed(), 127);
}

TEST (LookAndFeel, ProgramBoxFontHeightIsClamped)
{
    VeldtoneLookAndFeel lf;
    juce::ComboBox box;

    // Between the limits the font is 0.46 of the box height: 30 gives 13.8 and 36 gives 16.56. A
    // height of 28 would give 12.88 and is raised to 13; 42 would give 19.32 and is cut to 19.
    const std::pair<int, float> cases[] = { { 20, 13.0f }, { 28, 13.0f }, { 30, 13.8f }, { 36, 16.56f }, { 42, 19.0f }, { 50, 19.0f } };
    for (auto [height, font] : cases)
    {
        box.setSize (200, height);
        EXPECT_NEAR (lf.getComboBoxFont (box).getHeight(), font, 1.0e-4f) << "box height " << height;
    }
}

juce::Image blankImage (int w, int h)
{
    // The last argument clears the image, so every pixel starts with alpha 0 and whatever has
    // alpha afterwards was painted.
    return juce::Image (juce::Image::ARGB, w, h, true);
}

bool isBlank (const juce::Image& image)
{
    // Only alpha counts, and one painted pixel is enough to end the search.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

TEST (LookAndFeel, LinearSliderDrawsOnlyTheHorizontalStyle)
{
    VeldtoneLookAndFeel lf;
    juce::Slider slider;

    for (auto style : { juce::Slider::LinearVertical, juce::Slider::LinearBar, juce::Slider::LinearBarVertical,
                        juce::Slider::TwoValueHorizontal, juce::Slider::ThreeValueHorizontal })
    {
        // A new image for each style, so paint left by one style cannot be blamed on the next.
        auto image = blankImage (300, 60);
        juce::Graphics g (image);
        lf.drawLinearSlider (g, 0, 0, 300, 60, 150.0f, 0.0f, 300.0f, style, slider);
        EXPECT_TRUE (isBlank (image)) << "style " << (int) style;
    }

    auto image = blankImage (300, 60);
    {
        juce::Graphics g (image);
        lf.drawLinearSlider (g, 0, 0, 300, 60, 100.0f, 0.0f, 300.0f, juce::Slider::LinearHorizontal, slider);
    }
    EXPECT_FALSE (isBlank (image));

    // The track runs from x = 7 to 293 at y = 30..34: full width, whatever the value.
    EXPECT_GT (image.getPixelAt (10, 32).getAlpha(), 200);
    EXPECT_GT (image.getPixelAt (290, 32).getAlpha(), 200);
    // x = 3 lies left of the track's start at 7, so the track must not fill the whole component
    // width.
    EXPECT_EQ (image.getPixelAt (3, 32).getAlpha(), 0);

    // The thumb is centred on the value position, 16 wide, from y 18 to 46.
    EXPECT_GT (image.getPixelAt (100, 20).getAlpha(), 200);
    // At value position 100 the thumb covers x 92 to 108. Rows 20 and 44 are above and below the
    // track, so only the thumb can have painted them; row 20 at x = 200 must therefore stay empty.
    EXPECT_GT (image.getPixelAt (100, 44).getAlpha(), 200);
    EXPECT_EQ (image.getPixelAt (200, 20).getAlpha(), 0);
}

TEST (LookAndFeel, KnobGeometry)
{
    // The shorter side decides: 80 less 4 gives a knob of 76, and the face is 12 smaller, 64. The
    // pointer is 0.34 of the face long (21.76) and 0.055 of it wide (3.52).
    const auto k = VeldtoneLookAndFeel::knobGeometry (0, 0, 100, 80);
    EXPECT_FLOAT_EQ (k.knob.getWidth(), 76.0f);
    EXPECT_EQ (k.knob.getCentre(), juce::Point<float> (50.0f, 40.0f));
    EXPECT_FLOAT_EQ (k.face.getWidth(), 64.0f);
    EXPECT_NEAR (k.pointerLength, 21.76f, 1.0e-4f);
    EXPECT_NEAR (k.pointerWidth, 3.52f, 1.0e-4f);

    // Too small an area still gets a 24-pixel knob, centred on it.
    const auto tiny = VeldtoneLookAndFeel::knobGeometry (30, 40, 10, 10);
    // The area's centre is (35, 45); half of 24 taken from each coordinate puts the corner at (23,
    // 33), outside the area that was asked for.
    EXPECT_EQ (tiny.knob, juce::Rectangle<float> (23.0f, 33.0f, 24.0f, 24.0f));
    EXPECT_EQ (tiny.centre, juce::Point<float> (35.0f, 45.0f));
    // The pointer's width has a floor of its own: 0.055 of even the full 24 pixels would be only
    // 1.32.
    EXPECT_FLOAT_EQ (tiny.pointerWidth, 2.4f);

    // The pointer stands on the centre and reaches 0.34 of the face outwards.
    const auto up = VeldtoneLookAndFeel::pointerPath (k, 0.0f).getBounds();
    EXPECT_NEAR (up.getBottom(), 40.0f, 1.0e-3f);
    EXPECT_NEAR (up.getY(), 40.0f - 21.76f, 1.0e-3f);
    EXPECT_NEAR (up.getCentreX(), 50.0f, 1.0e-3f);

    // Angles run clockwise from straight up, so a quarter turn points right and the path's left
    // edge now stands on the centre.
    const auto right = VeldtoneLookAndFeel::pointerPath (k, juce::MathConstants<float>::halfPi).getBounds();
    EXPECT_NEAR (right.getX(), 50.0f, 1.0e-3f);
    EXPECT_NEAR (right.getRight(), 50.0f + 21.76f, 1.0e-3f);
}

struct KnobCase
{
    Skin skin;
    // The exact ARGB of the skin's pointer, the same value as its slider text in the colour table.
    juce::uint32 pointer;
};

class KnobPixels : public ::testing::TestWithParam<KnobCase> {};

// A knob with the sweep of the editor's knobs (1.25 pi to 2.75 pi): half way
// points straight up, at the start it points to the lower left.
TEST_P (KnobPixels, PointerShowsTheValue)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    VeldtoneLookAndFeel lf;
    lf.setSkin (GetParam().skin);
    juce::Slider slider;

    // The position is spread over a sweep of 1.5 pi: 0.5 gives 1.25 pi + 0.75 pi = 2 pi, a full
    // turn and so straight up, while 0 stays at 1.25 pi.
    const auto paintAt = [&] (float position)
    {
        auto image = blankImage (200, 200);
        juce::Graphics g (image);
        lf.drawRotarySlider (g, 0, 0, 200, 200, position, 1.25f * pi, 2.75f * pi, slider);
        return image;
    };

    // Face 184 across: the pointer reaches 62.6 px from the centre (100, 100).
    const auto alongPointer = [] (float angle, float distance)
    {
        // Sine goes to x and minus cosine to y, because the angle starts at the top and image rows
        // count downwards. For 1.25 pi and a distance of 30 this gives (79, 121), to the lower
        // left.
        return juce::Point<int> (juce::roundToInt (100.0f + distance * std::sin (angle)),
                                 juce::roundToInt (100.0f - distance * std::cos (angle)));
    };

    const auto middle = paintAt (0.5f);
    const auto start = paintAt (0.0f);
    const auto pointer = juce::Colour (GetParam().pointer);

    // Every distance is short of the pointer's end. Each picture is sampled on its own line and on
    // the other's, so a pointer that ignored the value would fail. The pointer is about 10 px wide
    // here, which keeps the samples off its blended edges and allows an exact colour match.
    for (float d : { 15.0f, 30.0f, 45.0f })
    {
        const auto p = alongPointer (0.0f, d);
        const auto q = alongPointer (1.25f * pi, d);
        EXPECT_EQ (middle.getPixelAt (p.x, p.y), pointer) << "up, " << d;
        EXPECT_NE (middle.getPixelAt (q.x, q.y), pointer) << "lower left, " << d;
        EXPECT_EQ (start.getPixelAt (q.x, q.y), pointer) << "lower left, " << d;
        EXPECT_NE (start.getPixelAt (p.x, p.y), pointer) << "up, " << d;
    }

    // The knob is round: its corners stay clear of the body (glows aside).
    EXPECT_LT (middle.getPixelAt (2, 2).getAlpha(), 20);
    EXPECT_EQ (middle.getPixelAt (100, 100).getAlpha(), 255);
}

// GoogleTest accepts only letters, digits and underscores in these names, hence the plain words.
INSTANTIATE_TEST_SUITE_P (LookAndFeel, KnobPixels, ::testing::Values (KnobCase { Skins::cosmic, 0xFFF0EFFF },
                                                                      KnobCase { Skins::wooden, 0xFFECDEC3 }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.skin == Skins::cosmic ? "Cosmic" : "Wooden"); });

TEST (LookAndFeel, CosmicKnobHasGlowRingsAndArcsTheWoodenOneDoesNot)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    juce::Slider slider;

    const auto paint = [&] (Skin skin)
    {
        VeldtoneLookAndFeel lf;
        lf.setSkin (skin);
        // The image is 10 px larger than the knob's area on every side, so that paint outside the
        // area can be seen.
        auto image = blankImage (220, 220);
        juce::Graphics g (image);
        lf.drawRotarySlider (g, 10, 10, 200, 200, 0.5f, 1.25f * pi, 2.75f * pi, slider);
        return image;
    };

    const auto cosmic = paint (Skins::cosmic);
    const auto wooden = paint (Skins::wooden);

    // Knob K is (12, 12, 196, 196); the glow rings lie just outside it.
    EXPECT_GT (cosmic.getPixelAt (110, 6).getAlpha(), 0);
    EXPECT_EQ (wooden.getPixelAt (110, 6).getAlpha(), 0);

    // The cyan arc runs on the left of the face (radius 90 about the centre).
    const auto arc = cosmic.getPixelAt (110 - 90, 110 - 5);
    // Both samples are in the same row, 90 and 60 px left of the centre, and the pointer stands
    // straight up, so it touches neither. The margin of 20 keeps the face's own shading from
    // passing for an arc.
    const auto face = cosmic.getPixelAt (110 - 60, 110 - 5);
    EXPECT_GT (arc.getBlue(), face.getBlue() + 20);
    EXPECT_GT (arc.getGreen(), face.getGreen() + 20);
}

TEST (LookAndFeel, ProgramBoxGlowLineOnlyInTheCosmicSkin)
{
    const auto paint = [] (Skin skin)
    {
        VeldtoneLookAndFeel lf;
        lf.setSkin (skin);
        juce::ComboBox box;
        // Colours asked of the box are looked up in its look-and-feel, so it must be the one under
        // test. It is taken off again before that object is destroyed.
        box.setLookAndFeel (&lf);
        box.setSize (200, 40);

        auto image = blankImage (220, 60);
        {
            juce::Graphics g (image);
            // Moves the box to x 10 to 210 and y 10 to 50, leaving a margin in which the glow can
            // show.
            g.setOrigin ({ 10, 10 });
            lf.drawComboBox (g, 200, 40, false, 170, 0, 30, 40, box);
        }
        box.setLookAndFeel (nullptr);
        return image;
    };

    const auto cosmic = paint (Skins::cosmic);
    const auto wooden = paint (Skins::wooden);

    // Two pixels outside the box's left edge, clear of the outline.
    EXPECT_GT (cosmic.getPixelAt (8, 30).getAlpha(), 0);
    EXPECT_EQ (wooden.getPixelAt (8, 30).getAlpha(), 0);

    // The box's background inside, and the arrow centred on the button.
    EXPECT_EQ (cosmic.getPixelAt (100, 30), juce::Colour (0xFF0A082Au));
    EXPECT_EQ (wooden.getPixelAt (100, 30), juce::Colour (0xFF2A261Fu));
    // The button starts at 170 and is 30 wide; its middle, 185, plus the origin of 10 gives x =
    // 195.
    EXPECT_EQ (cosmic.getPixelAt (195, 30), Palette::magenta);
    const auto woodenArrow = wooden.getPixelAt (195, 30);
    // The wooden arrow is cream at 235 of 255 opacity, so some background shows through. The
    // expected mix is worked out here, and one step per channel is allowed for rounding.
    const auto expectedArrow = juce::Colour (0xFF2A261Fu).overlaidWith (Palette::cream.withAlpha ((juce::uint8) 0xEB));
    EXPECT_NEAR (woodenArrow.getRed(), expectedArrow.getRed(), 1);
    EXPECT_NEAR (woodenArrow.getGreen(), expectedArrow.getGreen(), 1);
    EXPECT_NEAR (woodenArrow.getBlue(), expectedArrow.getBlue(), 1);
}

} // namespace

} // namespace
} // namespace LookAndFeelTest
