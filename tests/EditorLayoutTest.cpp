// The editor's component tree and its layout on the two skins' design
// canvases, at the default window size and at the limits.

#include "support/EditorTestAccess.h"
#include "support/EditorFixture.h"

#include "processor/Parameters.h"

#include <gtest/gtest.h>

namespace
{
using Access = veldtone::testing::EditorProbe;

class EditorLayout : public veldtone::testing::EditorFixture
{
};

void expectRect (juce::Rectangle<float> actual, float x, float y, float w, float h)
{
    EXPECT_NEAR (actual.getX(), x, 0.006f);
    EXPECT_NEAR (actual.getY(), y, 0.006f);
    EXPECT_NEAR (actual.getWidth(), w, 0.006f);
    EXPECT_NEAR (actual.getHeight(), h, 0.006f);
}

TEST_F (EditorLayout, OpensCosmicAtTheDefaultSizeWithNoSettingsFile)
{
    EXPECT_EQ (editor->getWidth(), 1280);
    EXPECT_EQ (editor->getHeight(), 768);
    EXPECT_EQ (Access::skin (*editor), Skins::cosmic);
    EXPECT_EQ (Access::lookAndFeel (*editor).skin, Skins::cosmic);
    EXPECT_EQ (&editor->getLookAndFeel(), &Access::lookAndFeel (*editor));
    EXPECT_TRUE (editor->isOpaque());
    EXPECT_TRUE (editor->isResizable());
    EXPECT_FALSE (Access::sizeSavePending (*editor));
    EXPECT_FALSE (veldtone::settingsFile().exists()) << "opening an editor writes nothing";
}

TEST_F (EditorLayout, CosmicFiguresAtTheDefaultSize)
{
    EXPECT_EQ (Access::presetBox (*editor).getBounds(), juce::Rectangle<int> (196, 180, 201, 35));

    auto& timbre = *Access::knobs (*editor)[0];
    auto& timbreLabel = *Access::valueLabels (*editor)[0];
    EXPECT_EQ (timbre.getBounds(), juce::Rectangle<int> (440, 176, 98, 102));
    EXPECT_EQ (timbreLabel.getBounds(), juce::Rectangle<int> (451, 289, 79, 28));
    EXPECT_NEAR (timbreLabel.getFont().getHeight(), 13.44f, 0.01f);

    expectRect (Access::barBounds (*editor, 0), 90.92f, 387.30f, 79.85f, 337.03f);
    expectRect (Access::logoArea (*editor), 446.0f * 0.79061151f, 0.0f, 724.0f * 0.79061151f, 158.0f * 0.82403433f);
}

TEST_F (EditorLayout, WoodenFiguresAtTheDefaultSize)
{
    const auto cosmicBar = Access::barBounds (*editor, 0);
    editor->selectSkin (Skins::wooden, false);

    EXPECT_EQ (editor->getWidth(), 1280);
    EXPECT_EQ (editor->getHeight(), 768);
    EXPECT_EQ (Access::presetBox (*editor).getBounds(), juce::Rectangle<int> (193, 209, 197, 36));
    EXPECT_EQ (Access::knobs (*editor)[0]->getBounds(), juce::Rectangle<int> (432, 210, 98, 98));

    const float sx = 1280.0f / 1619.0f, sy = 0.79093719f;
    expectRect (Access::barBounds (*editor, 0), 65.0f * sx, 536.0f * sy, 96.0f * sx, 369.0f * sy);
    EXPECT_NE (Access::barBounds (*editor, 0), cosmicBar);
    EXPECT_FALSE (Access::sizeSavePending (*editor)) << "a skin change keeps the size and schedules no save";
}

// Whatever the skin and size: read-outs sit under their knobs, the bars run
// left to right with gaps, get shorter and share one bottom edge.
TEST_F (EditorLayout, ControlsAndBarsKeepTheirArrangementInBothSkinsAndAllSizes)
{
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
                EXPECT_NEAR (label.getCentreX(), knob.getCentreX(), 0.03 * w);
                EXPECT_GT (label.getY(), knob.getCentreY());
                EXPECT_TRUE (Access::toneArea (*editor).getUnion (Access::ambienceArea (*editor)).contains (knob.toFloat().getCentre()));
                if (i > 0)
                {
                    EXPECT_GT (knob.getX(), knobs[i - 1]->getRight() - 2);
                }
            }

            for (int i = 0; i < veldtone::numBars; ++i)
            {
                const auto bar = Access::barBounds (*editor, i);
                EXPECT_TRUE (Access::barArea (*editor).contains (bar));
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
    const Case cases[] = { { Skins::cosmic, 960, 570, 12.0f },
                           { Skins::wooden, 1600, 960, 16.80f },
                           { Skins::cosmic, 1280, 768, 13.44f } };

    for (const auto& c : cases)
    {
        editor->selectSkin (c.skin, false);
        editor->setSize (c.w, c.h);

        for (auto* label : Access::valueLabels (*editor))
            EXPECT_NEAR (label->getFont().getHeight(), c.font, 0.01f) << c.w << "x" << c.h;
    }

    // Never over 19 px, even when a host forces a window beyond the limits.
    editor->setSize (3000, 2000);
    EXPECT_FLOAT_EQ (Access::valueLabels (*editor)[0]->getFont().getHeight(), 19.0f);
}

TEST_F (EditorLayout, SizeRequestsAreConstrainedToTheLimits)
{
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 960);
    EXPECT_EQ (constrainer->getMinimumHeight(), 570);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1600);
    EXPECT_EQ (constrainer->getMaximumHeight(), 960);
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 0.0);

    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> requests[] = {
        { { 0, 0, 2000, 1200 }, { 0, 0, 1600, 960 } },
        { { 0, 0, 500, 300 }, { 0, 0, 960, 570 } },
        { { 0, 0, 1500, 400 }, { 0, 0, 1500, 570 } },
        { { 0, 0, 1111, 777 }, { 0, 0, 1111, 777 } },
    };

    for (const auto& [request, expected] : requests)
    {
        editor->setBoundsConstrained (request);
        EXPECT_EQ (editor->getBounds(), expected);
    }
}

TEST_F (EditorLayout, ChildrenHaveTheirStylesAndHiddenCaptions)
{
    for (auto* label : { &Access::presetLabel (*editor), &Access::velocitySensitivityLabel (*editor),
                         &Access::dynamicsLabel (*editor) })
    {
        EXPECT_FALSE (label->isVisible());
        EXPECT_TRUE (label->getBounds().isEmpty());
    }
    EXPECT_EQ (Access::presetLabel (*editor).getText(), "PRESET");

    const auto sliders = Access::sliders (*editor);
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
            EXPECT_EQ (slider.getMouseDragSensitivity(), 180);
            const auto rotary = slider.getRotaryParameters();
            EXPECT_NEAR (rotary.startAngleRadians, 3.9269910f, 1.0e-6f);
            EXPECT_NEAR (rotary.endAngleRadians, 8.6393805f, 1.0e-6f);
            EXPECT_TRUE (rotary.stopAtEnd);
        }
    }
    EXPECT_EQ (Access::presetBox (*editor).getTitle(), "Preset");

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
    EXPECT_NEAR (VeldtoneAudioProcessor::getParameterValue (state, veldtone::ParameterIDs::brightness), 0.25f, 1.0e-6f);
    Access::tick (*editor);
    EXPECT_EQ (labels[1]->getText(), "0.250");
}

TEST_F (EditorLayout, ChoosingAProgramSetsAllNineKnobs)
{
    auto& box = Access::presetBox (*editor);
    ASSERT_EQ (box.getNumItems(), veldtone::numFactoryPresets);
    EXPECT_EQ (box.getSelectedId(), 1);

    for (int program = 0; program < veldtone::numFactoryPresets; ++program)
    {
        const auto& preset = veldtone::factoryPresets[(size_t) program];
        EXPECT_EQ (box.getItemText (program), juce::String (preset.name));
        box.setSelectedId (program + 1, juce::sendNotificationSync);

        EXPECT_EQ (processor->currentPresetIndex.load(), program);
        const auto sliders = Access::sliders (*editor);
        for (size_t i = 0; i < sliders.size(); ++i)
            EXPECT_NEAR (sliders[i]->getValue(), preset.values[i], 1.0e-4) << preset.name << " " << veldtone::parameterTable[i].id;
    }
}

TEST_F (EditorLayout, PaintsIntoAnImageInBothSkins)
{
    for (auto skin : { Skins::cosmic, Skins::wooden })
    {
        editor->selectSkin (skin, false);
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_EQ (image.getWidth(), 1280);
        EXPECT_EQ (image.getHeight(), 768);
    }
}

/** Where a component's drawing left pixels, in its parent's coordinates. */
juce::Rectangle<int> drawnPixels (juce::Component& c)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    juce::Rectangle<int> drawn;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() > 0)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                drawn = any ? drawn.getUnion (pixel) : pixel;
                any = true;
            }
    return drawn + c.getPosition();
}

TEST_F (EditorLayout, EveryControlIsDrawnInsideItsPanel)
{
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
                const auto panel = i < 4 ? Access::toneArea (*editor) : Access::ambienceArea (*editor);
                expectInside (*knobs[i], panel, knobs[i]->getTitle());
                expectInside (*labels[i], panel, knobs[i]->getTitle() + " read-out");
            }
        }
    }
}

} // namespace
