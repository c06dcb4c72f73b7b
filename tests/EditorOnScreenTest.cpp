// The editor in a real window on a display (run under a private Xvfb): it
// polls on the display's refresh, about 30 times a second and not at every
// refresh, and what it polls reaches the screen: a program chosen elsewhere
// shows in the program box and a note lights its bar.
//
// The message loop runs once per test program, so this is one test.

#include "support/EditorTestAccess.h"
#include "support/UiSettingsSandbox.h"
#include "support/WindowManagerAtoms.h"

#include "engine/Bars.h"
#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace EditorOnScreenTest
{
namespace
{

namespace
{
using Access = veldtone::testing::EditorProbe;

class EditorOnScreen : public veldtone::testing::UiSettingsSandbox
{
};

TEST_F (EditorOnScreen, PollsOnTheDisplaysRefreshAboutThirtyTimesASecond)
{
    ASSERT_TRUE (veldtone::testing::internWindowManagerAtoms()) << "no display: run under Xvfb";
    ASSERT_FALSE (juce::Desktop::getInstance().getDisplays().displays.isEmpty());

    VeldtoneAudioProcessor processor;
    auto editor = std::make_unique<VeldtoneAudioProcessorEditor> (processor);
    editor->setSize (1280, 768);
    editor->setVisible (true);
    editor->addToDesktop (0);
    ASSERT_NE (editor->getPeer(), nullptr);

    constexpr int bar = 5;
    std::vector<juce::Rectangle<int>> repaints;
    Access::observeRepaints (*editor, [&repaints] (juce::Rectangle<int> area) { repaints.push_back (area); });

    unsigned int pollsAtStart = 0, pollsAtEnd = 0;
    int programShown = 0;
    bool barRepainted = false;
    constexpr int measuredMs = 1000;

    // Once the window has settled, a program and a note come from elsewhere
    // (as from the host and MIDI); a second later the loop stops.
    juce::Timer::callAfterDelay (300, [&]
    {
        pollsAtStart = Access::pollsDone (*editor);
        repaints.clear();
        processor.applyFactoryPreset (3);
        processor.keyboardState.noteOn (1, veldtone::barNotes[bar], 0.9f);

        juce::Timer::callAfterDelay (measuredMs, [&]
        {
            pollsAtEnd = Access::pollsDone (*editor);
            programShown = Access::presetBox (*editor).getSelectedId();
            for (const auto& area : repaints)
                barRepainted = barRepainted || area.contains (Access::barRepaintArea (*editor, bar));
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    });

    juce::MessageManager::getInstance()->runDispatchLoop();

    // A poll needs at least 29 ms since the last one: at most 35 in a second
    // (a poll at every refresh would be 60 to 100). A busy machine delivers
    // fewer refreshes, never more.
    const auto polls = pollsAtEnd - pollsAtStart;
    EXPECT_LE (polls, 36u);
    EXPECT_GE (polls, 5u) << "the editor hardly polled in a window on screen";
    EXPECT_EQ (programShown, 4);
    EXPECT_TRUE (barRepainted) << "the lit bar was not repainted";

    processor.keyboardState.allNotesOff (1);
    editor->removeFromDesktop();
}
} // namespace

} // namespace
} // namespace EditorOnScreenTest
