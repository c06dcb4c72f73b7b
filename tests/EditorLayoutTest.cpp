// The editor's component tree and its layout on the two skins' design
// canvases, at the default window size and at the limits.

#include "support/EditorTestAccess.h"
#include "support/EditorFixture.h"

#include "editor/EditorLayout.h"
#include "processor/Parameters.h"

#include <gtest/gtest.h>

namespace EditorLayoutTest
{
namespace
{

namespace
{
using Access = veldtone::testing::EditorProbe;

// GoogleTest builds a new fixture object for each test, so `editor` and `processor` come from the
// base class and a skin or size chosen in one test is not carried over in these members.
class EditorLayout : public veldtone::testing::EditorFixture
{
};

// The tolerance fits figures written to two decimals: rounding alone can put them 0.005 off, and
// the last 0.001 absorbs float error.
void expectRect (juce::Rectangle<float> actual, float x, float y, float w, float h)
{
    EXPECT_NEAR (actual.getX(), x, 0.006f);
    EXPECT_NEAR (actual.getY(), y, 0.006f);
    EXPECT_NEAR (actual.getWidth(), w, 0.006f);
    EXPECT_NEAR (actual.getHeight(), h, 0.006f);
}

TEST_F (EditorLayout, OpensCosmicAtTheDefaultSizeWithNoSettingsFile)
{
    // 1280 x 768 fitted to the cosmic canvas's shape (1619 x 932).
    EXPECT_EQ (editor->getWidth(), 1280);
    // The height is derived from the width: 1280 x 932 / 1619 = 736.85, rounded to 737.
    EXPECT_EQ (editor->getHeight(), 737);
    EXPECT_EQ (Access::skin (*editor), Skins::cosmic);
    // The look-and-feel holds a skin value of its own, which has to agree with the editor's. The
    // next check compares addresses, so an equal but separate look-and-feel would not pass.
    EXPECT_EQ (Access::lookAndFeel (*editor).skin, Skins::cosmic);
    EXPECT_EQ (&editor->getLookAndFeel(), &Access::lookAndFeel (*editor));
    EXPECT_TRUE (editor->isOpaque());
    EXPECT_TRUE (editor->isResizable());
    // Fitting 768 to 737 on opening must not count as a resize to be remembered. A skin change
    // later does count, as the wooden test shows.
    EXPECT_FALSE (Access::sizeSavePending (*editor));
    EXPECT_FALSE (veldtone::settingsFile().exists()) << "opening an editor writes nothing";
}

TEST_F (EditorLayout, CosmicFiguresAtTheDefaultSize)
{
    // 1280 x 737: the same scale in x and y, so a knob stays round.
    EXPECT_EQ (Access::presetBox (*editor).getBounds(), juce::Rectangle<int> (196, 173, 201, 34));

    auto& timbre = *Access::knobs (*editor)[0];
    auto& timbreLabel = *Access::valueLabels (*editor)[0];
    EXPECT_EQ (timbre.getBounds(), juce::Rectangle<int> (440, 168, 98, 98));
    EXPECT_EQ (timbreLabel.getBounds(), juce::Rectangle<int> (451, 278, 79, 27));
    // The height matches 17 times the width scale: 17 x 1280 / 1619 = 13.44.
    EXPECT_NEAR (timbreLabel.getFont().getHeight(), 13.44f, 0.01f);

    // Dividing by the scales gives whole canvas figures: x 115, y 470, width 101, height 409. For
    // x, 115 x 0.79061 = 90.92.
    expectRect (Access::barBounds (*editor, 0), 90.92f, 371.66f, 79.85f, 323.43f);
    // The two factors are 1280 / 1619 and 737 / 932. They differ in the fourth decimal because the
    // height was rounded to a whole pixel, so x and y figures each need their own.
    expectRect (Access::logoArea (*editor), 446.0f * 0.79061151f, 0.0f, 724.0f * 0.79061151f, 158.0f * 0.79077253f);
}

TEST_F (EditorLayout, WoodenFiguresAtTheDefaultSize)
{
    // Copied before the switch, because the same call returns the wooden rectangle afterwards.
    const auto cosmicBar = Access::barBounds (*editor, 0);
    editor->selectSkin (Skins::wooden, false);

    EXPECT_EQ (editor->getWidth(), 1280);
    // 1280 x 971 / 1619 = 767.68, rounded to 768.
    EXPECT_EQ (editor->getHeight(), 768);
    EXPECT_EQ (Access::presetBox (*editor).getBounds(), juce::Rectangle<int> (193, 209, 197, 36));
    EXPECT_EQ (Access::knobs (*editor)[0]->getBounds(), juce::Rectangle<int> (432, 210, 98, 98));

    // sy is 768 / 971, the rounded height over the wooden canvas's height.
    const float sx = 1280.0f / 1619.0f, sy = 0.79093719f;
    expectRect (Access::barBounds (*editor, 0), 65.0f * sx, 536.0f * sy, 96.0f * sx, 369.0f * sy);
    EXPECT_NE (Access::barBounds (*editor, 0), cosmicBar);
    EXPECT_TRUE (Access::sizeSavePending (*editor)) << "the height follows the new skin's shape, and is saved";
    // The parentheses around the WindowSize are needed: the preprocessor would otherwise split the
    // macro's arguments at the comma inside the braces.
    EXPECT_EQ (Access::pendingSize (*editor), (veldtone::WindowSize { 1280, 768 }));
}

// Whatever the skin and size: read-outs sit under their knobs, the bars run
// left to right with gaps, get shorter and share one bottom edge.
TEST_F (EditorLayout, ControlsAndBarsKeepTheirArrangementInBothSkinsAndAllSizes)
{
    // setSize goes past the constrainer, so these sizes are taken as they stand even where they do
    // not fit the skin's shape. At 1600 x 570 on the cosmic canvas x scales by 0.99 and y by 0.61,
    // which puts the arrangement under strain.
    const std::pair<int, int> sizes[] = { { 1280, 768 }, { 960, 570 }, { 1600, 960 }, { 1600, 570 }, { 960, 960 } };

    for (auto skin : { Skins::cosmic, Skins::wooden })
    {
        editor->selectSkin (skin, false);

        for (auto [w, h] : sizes)
        {
            SCOPED_TRACE (juce::String (skin) + " at " + juce::String (w) + "x" + juce::String (h));
            editor->setSize (w, h);

            const auto knobs = Access::knobs (*editor);
            const auto labels = Access::valueLabels (*editor);

            for (size_t i = 0; i < knobs.size(); ++i)
            {
                const auto knob = knobs[i]->getBounds();
                const auto label = labels[i]->getBounds();
                // The allowance grows with the window: 28.8 px at 960 wide, 48 px at 1600.
                EXPECT_NEAR (label.getCentreX(), knob.getCentreX(), 0.03 * w);
                // Measured from the knob's centre, not its bottom edge, so a read-out may reach
                // into the lower half of the knob's bounds in a flattened window.
                EXPECT_GT (label.getY(), knob.getCentreY());
                // getUnion gives the smallest rectangle around both panels, including any gap
                // between them. Which panel a knob belongs to is checked in
                // EveryControlIsDrawnInsideItsPanel.
                EXPECT_TRUE (Access::toneArea (*editor).getUnion (Access::ambienceArea (*editor)).contains (knob.toFloat().getCentre()));
                if (i > 0)
                {
                    // Neighbours may overlap by one pixel, which whole-pixel rounding can cause:
                    // with the previous right edge at 538, an x of 537 passes and 536 fails.
                    EXPECT_GT (knob.getX(), knobs[i - 1]->getRight() - 2);
                }
            }

            for (int i = 0; i < veldtone::numBars; ++i)
            {
                const auto bar = Access::barBounds (*editor, i);
                EXPECT_TRUE (Access::barArea (*editor).contains (bar));
                // Compared with the first bar rather than the previous one, so small differences
                // cannot add up along the row.
                EXPECT_NEAR (bar.getBottom(), Access::barBounds (*editor, 0).getBottom(), 0.01f);

                if (i > 0)
                {
                    const auto previous = Access::barBounds (*editor, i - 1);
                    EXPECT_GT (bar.getX(), previous.getRight()) << "bars are separated by gaps";
                    EXPECT_LT (bar.getHeight(), previous.getHeight());
                }
            }
        }
    }
}

TEST_F (EditorLayout, ReadOutFontIsClampedAtTheSizeLimits)
{
    struct Case { Skin skin; int w, h; float font; };
    // Unclamped, the font would be 17 times the width scale. At 960 wide that is 10.08, raised to
    // the floor of 12; 1600 gives 16.80 and 1280 gives 13.44, both left as they are.
    const Case cases[] = { { Skins::cosmic, 960, 570, 12.0f },
                           { Skins::wooden, 1600, 960, 16.80f },
                           { Skins::cosmic, 1280, 768, 13.44f } };

    for (const auto& c : cases)
    {
        // The skin comes before the size, because a skin change refits the height and would
        // replace the size under test.
        editor->selectSkin (c.skin, false);
        editor->setSize (c.w, c.h);

        for (auto* label : Access::valueLabels (*editor))
            EXPECT_NEAR (label->getFont().getHeight(), c.font, 0.01f) << c.w << "x" << c.h;
    }

    // Never over 19 px, even when a host forces a window beyond the limits.
    editor->setSize (3000, 2000);
    // 3000 / 1619 x 17 would be 31.5, so the upper clamp decides.
    EXPECT_FLOAT_EQ (Access::valueLabels (*editor)[0]->getFont().getHeight(), 19.0f);
}

TEST_F (EditorLayout, SizeRequestsAreConstrainedToTheLimitsAndTheSkinsShape)
{
    // The same pointer is read after each skin change below, so selectSkin has to update this
    // constrainer in place rather than install another.
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    // The limits of each skin: 960..1600 x 570..960 at the shape of its canvas.
    struct Limits { Skin skin; int minWidth, minHeight, maxWidth, maxHeight; double aspect; };
    // The side that reaches its limit first sets the other. Cosmic: 570 x 1619 / 932 = 990.16,
    // rounded up to 991, and 1600 wide gives 921. Wooden: 960 wide gives 575.76, so 576, and 1600
    // gives 960.
    const Limits limits[] = { { Skins::cosmic, 991, 570, 1600, 921, 1619.0 / 932.0 },
                              { Skins::wooden, 960, 576, 1600, 960, 1619.0 / 971.0 } };

    // A request (from the grip, the host or the window manager, coming from
    // the size before) and the size the editor takes.
    struct Request { Skin skin; juce::Rectangle<int> from, request, expected; };
    // A request flatter than the canvas keeps its width, a taller one keeps its height, and the
    // other side follows. Cosmic 1500 x 400 becomes 1500 x 863, while 1111 x 777 becomes 777 x
    // 1619 / 932 = 1350 wide. The limits hold in both cases.
    const Request requests[] = {
        { Skins::cosmic, { 1280, 737 }, { 2000, 1200 }, { 1600, 921 } },
        { Skins::cosmic, { 1280, 737 }, { 500, 300 },   { 991, 570 } },
        { Skins::cosmic, { 1280, 737 }, { 1500, 400 },  { 1500, 863 } },
        { Skins::cosmic, { 1280, 737 }, { 1111, 777 },  { 1350, 777 } },
        { Skins::cosmic, { 1280, 737 }, { 1000, 700 },  { 1216, 700 } },
        { Skins::cosmic, { 1280, 737 }, { 1900, 1060 }, { 1600, 921 } },
        { Skins::cosmic, { 991, 570 },  { 700, 400 },   { 991, 570 } },
        { Skins::wooden, { 1280, 768 }, { 2000, 1200 }, { 1600, 960 } },
        { Skins::wooden, { 1280, 768 }, { 500, 300 },   { 960, 576 } },
        { Skins::wooden, { 1280, 768 }, { 1500, 400 },  { 1500, 900 } },
        { Skins::wooden, { 1280, 768 }, { 1000, 700 },  { 1167, 700 } },
        { Skins::wooden, { 1600, 960 }, { 1900, 1060 }, { 1600, 960 } },
    };

    for (const auto& l : limits)
    {
        editor->selectSkin (l.skin, false);
        SCOPED_TRACE (l.skin);
        EXPECT_EQ (constrainer->getMinimumWidth(), l.minWidth);
        EXPECT_EQ (constrainer->getMinimumHeight(), l.minHeight);
        EXPECT_EQ (constrainer->getMaximumWidth(), l.maxWidth);
        EXPECT_EQ (constrainer->getMaximumHeight(), l.maxHeight);
        // The ratio must come from the canvas's own figures. One taken from rounded pixels, such
        // as 1280 / 737 = 1.7368 against 1.7371, would fail here.
        EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), l.aspect);
    }

    for (const auto& r : requests)
    for (const bool grip : { false, true })
    {
        SCOPED_TRACE (juce::String (r.skin) + ": " + r.from.toString() + " asked " + r.request.toString() + (grip ? " by the grip" : ""));
        editor->selectSkin (r.skin, false);
        // The start size is set after the skin, which would refit it, and before the request,
        // because the constrainer works from the bounds the editor has at that moment.
        editor->setBounds (r.from);
        if (grip) // the bottom-right corner: the right and bottom edges move
            constrainer->setBoundsForComponent (editor.get(), r.request, false, false, true, true);
        else
            editor->setBoundsConstrained (r.request);
        EXPECT_EQ (editor->getBounds(), r.expected);

        // Of the skin's shape to within half a pixel of height, so that x and y scale alike.
        const auto& canvasAspect = limits[Skins::isCosmic (r.skin) ? 0 : 1].aspect;
        // The 991 x 570 minimum comes close to the allowance: 991 x 932 / 1619 = 570.48.
        EXPECT_NEAR (editor->getHeight(), editor->getWidth() / canvasAspect, 0.5);
        const auto& layout = Access::layout (*editor);
        EXPECT_EQ (layout.knobs[0].getWidth(), layout.knobs[0].getHeight()) << "a knob's well stays round";
    }
}

TEST_F (EditorLayout, ASkinChangeKeepsTheWidthAndTakesTheSkinsShape)
{
    struct Switch { int width, height; Skin to; int widthAfter, heightAfter; };
    // The width gives way just where the new skin's minimum demands it: 960 x 576 turned cosmic
    // would be 553 high, under 570, so it widens to 991 x 570. Otherwise the height alone moves,
    // as 1111 x 971 / 1619 = 666.
    const Switch switches[] = {
        { 1280, 737, Skins::wooden, 1280, 768 }, { 1280, 768, Skins::cosmic, 1280, 737 },
        { 1600, 921, Skins::wooden, 1600, 960 }, { 1600, 960, Skins::cosmic, 1600, 921 },
        { 991, 570, Skins::wooden, 991, 594 },   { 960, 576, Skins::cosmic, 991, 570 },
        { 1111, 640, Skins::cosmic, 1111, 640 }, { 1111, 640, Skins::wooden, 1111, 666 },
    };

    for (const auto& s : switches)
    {
        SCOPED_TRACE (juce::String (s.width) + "x" + juce::String (s.height) + " to " + juce::String (s.to));
        // Starting from the other skin makes the second selectSkin a real change in each row.
        editor->selectSkin (Skins::isCosmic (s.to) ? Skins::wooden : Skins::cosmic, false);
        editor->setSize (s.width, s.height);
        editor->selectSkin (s.to, false);
        EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (s.widthAfter, s.heightAfter));
        EXPECT_EQ (Access::layout (*editor).bounds(), editor->getLocalBounds()) << "laid out at the new size";
    }
}

TEST_F (EditorLayout, ASavedSizeIsFittedToTheSkinsShapeOnOpening)
{
    struct Opening { Skin skin; int savedWidth, savedHeight; int width, height; };
    // A saved size is fitted inwards, unlike a live request, which may grow. Cosmic 1500 x 600
    // keeps its height and narrows to 1042; wooden 960 x 960 keeps its width and drops to 576. A
    // result under the minimum is raised, as 960 x 570 to 991 x 570.
    const Opening openings[] = {
        { Skins::cosmic, 1280, 768, 1280, 737 }, { Skins::cosmic, 1600, 960, 1600, 921 },
        { Skins::cosmic, 960, 570, 991, 570 },   { Skins::cosmic, 1500, 600, 1042, 600 },
        { Skins::cosmic, 1180, 679, 1180, 679 }, { Skins::wooden, 1600, 960, 1600, 960 },
        { Skins::wooden, 960, 960, 960, 576 },   { Skins::wooden, 1280, 700, 1167, 700 },
    };

    for (const auto& o : openings)
    {
        SCOPED_TRACE (juce::String (o.skin) + " saved " + juce::String (o.savedWidth) + "x" + juce::String (o.savedHeight));
        // The old editor is destroyed before the next is built on the same processor. Skin and
        // size are saved in between, since the new editor takes them up while it is constructed.
        editor.reset();
        veldtone::saveDefaultSkin (o.skin);
        veldtone::saveWindowSize (o.savedWidth, o.savedHeight);
        editor = std::make_unique<VeldtoneAudioProcessorEditor> (*processor);
        EXPECT_EQ (Access::skin (*editor), o.skin);
        EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (o.width, o.height));
        EXPECT_FALSE (Access::sizeSavePending (*editor)) << "opening writes nothing";
    }
}

TEST_F (EditorLayout, ChildrenHaveTheirStylesAndHiddenCaptions)
{
    for (auto* label : { &Access::presetLabel (*editor), &Access::velocitySensitivityLabel (*editor),
                         &Access::dynamicsLabel (*editor) })
    {
        EXPECT_FALSE (label->isVisible());
        // The captions keep their text but take no room in the layout.
        EXPECT_TRUE (label->getBounds().isEmpty());
    }
    EXPECT_EQ (Access::presetLabel (*editor).getText(), "PRESET");

    const auto sliders = Access::sliders (*editor);
    // Sliders stand in parameterTable order: two horizontal ones first, then the seven knobs. Knob
    // and read-out k therefore belong to slider k + 2.
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        auto& slider = *sliders[i];
        SCOPED_TRACE (veldtone::parameterTable[i].id);
        EXPECT_TRUE (slider.isVisible());
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (slider.getTitle(), juce::String (veldtone::parameterTable[i].name)) << "screen readers name the control";
        EXPECT_EQ (slider.getParentComponent(), editor.get());

        if (i < 2)
        {
            EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearHorizontal);
        }
        else
        {
            EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
            // In JUCE this is the drag distance in pixels that covers the full range.
            EXPECT_EQ (slider.getMouseDragSensitivity(), 180);
            const auto rotary = slider.getRotaryParameters();
            // JUCE measures clockwise from the top: 1.25 pi is the lower left and 2.75 pi the
            // lower right, a sweep of 270 degrees.
            EXPECT_NEAR (rotary.startAngleRadians, 3.9269910f, 1.0e-6f);
            EXPECT_NEAR (rotary.endAngleRadians, 8.6393805f, 1.0e-6f);
            EXPECT_TRUE (rotary.stopAtEnd);
        }
    }
    EXPECT_EQ (Access::presetBox (*editor).getTitle(), "Preset");

    // getComponentAt finds nothing in a hidden component, so the editor has to be visible before
    // the hit tests below.
    editor->setVisible (true);

    for (auto* label : Access::valueLabels (*editor))
    {
        EXPECT_TRUE (label->isVisible());
        EXPECT_TRUE (label->isOpaque());

        // A click on a read-out reaches the editor underneath.
        EXPECT_EQ (editor->getComponentAt (label->getBounds().getCentre()), editor.get());
    }
}

TEST_F (EditorLayout, SlidersFollowTheirParametersAndReadOutsFollowWithinOneTick)
{
    auto& state = processor->parameterState;
    const auto sliders = Access::sliders (*editor);

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const auto& info = veldtone::parameterTable[i];
        const auto target = info.minimum + 0.74f * (info.maximum - info.minimum);
        VeldtoneAudioProcessor::setParameterValue (state, info.id, target);
        // Compared with the value the parameter reports, not with `target`, so any rounding by the
        // parameter does not matter here. No tick has run yet: sliders follow at once, read-outs
        // wait for the tick.
        EXPECT_NEAR (sliders[i]->getValue(), VeldtoneAudioProcessor::getParameterValue (state, info.id), 1.0e-4) << info.id;
    }

    VeldtoneAudioProcessor::setParameterValue (state, veldtone::ParameterIDs::timbre, 0.74f);
    VeldtoneAudioProcessor::setParameterValue (state, veldtone::ParameterIDs::stereoSpread, 0.5f);
    VeldtoneAudioProcessor::setParameterValue (state, veldtone::ParameterIDs::delayTime, 250.0f);
    Access::tick (*editor);

    const auto labels = Access::valueLabels (*editor);
    EXPECT_EQ (labels[0]->getText(), "0.740");
    EXPECT_EQ (labels[5]->getText(), "250 ms");
    EXPECT_EQ (labels[6]->getText(), "0.500");

    // Turning a knob writes the parameter.
    sliders[3]->setValue (0.25, juce::sendNotificationSync);
    // The synchronous notification has written the parameter by the time setValue returns. The
    // read-out still needs a tick, and slider 3 is read-out 1.
    EXPECT_NEAR (VeldtoneAudioProcessor::getParameterValue (state, veldtone::ParameterIDs::brightness), 0.25f, 1.0e-6f);
    Access::tick (*editor);
    EXPECT_EQ (labels[1]->getText(), "0.250");
}

TEST_F (EditorLayout, ChoosingAProgramSetsAllNineKnobs)
{
    auto& box = Access::presetBox (*editor);
    ASSERT_EQ (box.getNumItems(), veldtone::numFactoryPresets);
    // Item ids are the program index plus one, because JUCE keeps id 0 for "nothing selected".
    EXPECT_EQ (box.getSelectedId(), 1);

    for (int program = 0; program < veldtone::numFactoryPresets; ++program)
    {
        const auto& preset = veldtone::factoryPresets[(size_t) program];
        EXPECT_EQ (box.getItemText (program), juce::String (preset.name));
        // Program 0 is already selected, so the first pass checks the state the editor opened in;
        // later passes send a real change, handled before this call returns.
        box.setSelectedId (program + 1, juce::sendNotificationSync);

        EXPECT_EQ (processor->currentPresetIndex.load(), program);
        const auto sliders = Access::sliders (*editor);
        for (size_t i = 0; i < sliders.size(); ++i)
            EXPECT_NEAR (sliders[i]->getValue(), preset.values[i], 1.0e-4) << preset.name << " " << veldtone::parameterTable[i].id;
    }
}

TEST_F (EditorLayout, PaintsIntoAnImageInBothSkins)
{
    // 1280 wide in both, each at its own shape.
    for (auto [skin, height] : { std::pair (Skins::cosmic, 737), std::pair (Skins::wooden, 768) })
    {
        editor->selectSkin (skin, false);
        // Taking the snapshot runs the paint code of the editor and its children without a window
        // on screen.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_EQ (image.getWidth(), 1280);
        EXPECT_EQ (image.getHeight(), height);
    }
}

/** Where a component's drawing left pixels, in its parent's coordinates. */
juce::Rectangle<int> drawnPixels (juce::Component& c)
{
    // At scale 1 an image pixel is a component pixel. An opaque component gets an image without
    // transparency, so its whole bounds count as drawn; others start out transparent.
    const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    juce::Rectangle<int> drawn;
    // Needed because the union with an empty rectangle at the origin would stretch the result to
    // (0, 0).
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() > 0)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                drawn = any ? drawn.getUnion (pixel) : pixel;
                any = true;
            }
    // Moves the result to the parent's coordinates: a pixel at (10, 5) in a component at (440,
    // 168) becomes (450, 173). If nothing was drawn, the result is still empty after the move.
    return drawn + c.getPosition();
}

TEST_F (EditorLayout, EveryControlIsDrawnInsideItsPanel)
{
    // 1619 x 932 is the cosmic canvas at full scale; 1000 x 960 and 1600 x 570 are far from either
    // skin's shape.
    const std::pair<int, int> sizes[] = { { 960, 570 }, { 1280, 768 }, { 1600, 960 }, { 1619, 932 }, { 1000, 960 }, { 1600, 570 } };

    for (const auto skin : { Skins::cosmic, Skins::wooden })
    {
        editor->selectSkin (skin, false);
        for (auto [w, h] : sizes)
        {
            SCOPED_TRACE (juce::String (Skins::isCosmic (skin) ? "cosmic" : "wooden") + " at " + juce::String (w) + "x" + juce::String (h));
            editor->setSize (w, h);

            const auto expectInside = [] (juce::Component& c, juce::Rectangle<float> panel, const juce::String& name) {
                const auto drawn = drawnPixels (c);
                // Checked separately, so that a control that draws nothing cannot pass on
                // containment alone.
                EXPECT_FALSE (drawn.isEmpty()) << name;
                EXPECT_TRUE (panel.contains (drawn.toFloat())) << name << " drawn over " << drawn.toString() << ", panel " << panel.toString();
            };

            expectInside (Access::presetBox (*editor), Access::performanceArea (*editor), "program box");
            const auto sliders = Access::sliders (*editor);
            expectInside (*sliders[0], Access::performanceArea (*editor), "velocity sensitivity");
            expectInside (*sliders[1], Access::performanceArea (*editor), "dynamics");

            const auto knobs = Access::knobs (*editor);
            const auto labels = Access::valueLabels (*editor);
            for (size_t i = 0; i < knobs.size(); ++i)
            {
                // Knobs 0 to 3 belong to the tone panel, 4 to 6 to the ambience panel, which holds
                // delay time (5) and stereo spread (6).
                const auto panel = i < 4 ? Access::toneArea (*editor) : Access::ambienceArea (*editor);
                expectInside (*knobs[i], panel, knobs[i]->getTitle());
                expectInside (*labels[i], panel, knobs[i]->getTitle() + " read-out");
            }
        }
    }
}

} // namespace

} // namespace
} // namespace EditorLayoutTest
