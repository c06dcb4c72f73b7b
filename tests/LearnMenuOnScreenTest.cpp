// The MIDI learn menu in a real window on a display (run under a private
// Xvfb): a right click on a control, delivered through the window as the
// system delivers it, opens the control's menu and leaves its value alone.
//
// The message loop runs once per test program, so this is one test.

#include "support/EditorTestAccess.h"
#include "support/UiSettingsSandbox.h"
#include "support/WindowManagerAtoms.h"

#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace LearnMenuOnScreenTest
{
namespace
{

namespace
{
using Access = veldtone::testing::EditorProbe;

class LearnMenuOnScreen : public veldtone::testing::UiSettingsSandbox
{
};

/** The item texts of the pop-up menus open on the desktop. */
juce::StringArray openMenuItems()
{
    juce::StringArray texts;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu")
            for (auto* item : window->getChildren())
                if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle().isNotEmpty())
                    texts.add (handler->getTitle());

    return texts;
}

TEST_F (LearnMenuOnScreen, ARightClickOnABoundControlOpensItsMenuAndMovesNothing)
{
    ASSERT_TRUE (veldtone::testing::internWindowManagerAtoms()) << "no display: run under Xvfb";

    VeldtoneAudioProcessor processor;
    processor.midiLearn.bind (veldtone::ParameterIDs::dynamics, 21);
    auto editor = std::make_unique<VeldtoneAudioProcessorEditor> (processor);
    editor->setSize (1280, 768);
    editor->setVisible (true);
    editor->addToDesktop (0);
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    // The horizontal dynamics slider: a left press there would set its value.
    auto& slider = *Access::sliders (*editor)[1];
    const auto valueBefore = slider.getValue();
    const auto target = slider.getBounds().toFloat().getCentre().translated (slider.getWidth() * 0.3f, 0.0f);

    juce::StringArray items;

    juce::Timer::callAfterDelay (300, [&]
    {
        const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
        const auto source = juce::MouseInputSource::InputSourceType::mouse;
        const auto time = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (source, target, {}, 0.0f, 0.0f, time);
        peer->handleMouseEvent (source, target, right, 1.0f, 0.0f, time + 10);
        peer->handleMouseEvent (source, target.translated (40.0f, 0.0f), right, 1.0f, 0.0f, time + 20);
        peer->handleMouseEvent (source, target.translated (40.0f, 0.0f), {}, 0.0f, 0.0f, time + 30);

        juce::Timer::callAfterDelay (300, [&]
        {
            items = openMenuItems();
            juce::PopupMenu::dismissAllActiveMenus();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    });

    juce::MessageManager::getInstance()->runDispatchLoop();

    EXPECT_EQ (items.joinIntoString (" | "), "Learn MIDI controller | Forget CC 21");
    EXPECT_EQ (slider.getValue(), valueBefore);
    editor->removeFromDesktop();
}
} // namespace

} // namespace
} // namespace LearnMenuOnScreenTest
