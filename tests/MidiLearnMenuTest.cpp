// MIDI learn from the editor: the menu a right click on a control opens, what
// its items do together with controller messages through processBlock, Escape,
// and the tooltips and screen-reader descriptions that tell each control's
// controller. The menu needs a desktop to open; what it holds and what its
// choices do are checked here directly.

#include "support/EditorTestAccess.h"
#include "support/EditorFixture.h"

#include "editor/MenuClickSlider.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace MidiLearnMenuTest
{
namespace
{

namespace
{
using Access = veldtone::testing::EditorProbe;
using veldtone::MidiLearn;
using veldtone::MidiLearnMenu;

using Items = std::vector<std::pair<juce::String, bool>>; // text, ticked

// Compared letter for letter with both the tooltip and the end of the description. On a control
// that already has a binding, "; " and the binding's text follow it.
const juce::String waiting = "Waiting for a MIDI controller to move (Escape cancels)";

// Builds an event as if it came from the main mouse, with the component as both target and origin,
// so the position is in its own coordinates. The mouse-down position and time are the event's own,
// so an event made here for a drag tells of no distance travelled.
juce::MouseEvent mouseEvent (juce::Component& component, juce::ModifierKeys modifiers, juce::Point<float> position = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers, 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &component, &component, now, position, now, 1, false);
}

class MidiLearnMenuTest : public veldtone::testing::EditorFixture
{
protected:
    // The base fixture goes first because the lines after it use its processor and editor. Two
    // outputs and 512 samples match the buffer that play() renders.
    void SetUp() override
    {
        EditorFixture::SetUp();
        processor->setPlayConfigDetails (0, 2, 44100.0, 512);
        processor->prepareToPlay (44100.0, 512);

        // Taken before a test binds or arms anything, so expectTexts() can tell the control's own
        // description from what MIDI learn adds to it.
        for (auto* slider : Access::sliders (*editor))
            plainDescriptions.push_back (slider->getDescription());
    }

    /** A block with these controller messages (controller, value) through
        processBlock, the message thread's delivery, then one editor poll. */
    void play (std::vector<std::pair<int, int>> controllers)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        // Each message gets a sample of its own, so their order in the block is the order in the
        // list: three messages land on samples 10, 11 and 12. The list must stay short enough to
        // end before sample 512.
        int sample = 10;

        for (const auto& [controller, value] : controllers)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, value), sample++);

        processor->processBlock (buffer, midi);
        processor->midiInput.deliverPendingChanges();
        // The poll comes last: it can only show a binding in the texts once the block has been
        // processed and its changes delivered.
        Access::tick (*editor);
    }

    Items items (int control)
    {
        Items found;
        // The menu is kept in a variable because the iterator refers to it and must not outlive
        // it.
        auto menu = Access::learnMenuOf (*editor, control);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            found.emplace_back (it.getItem().text, it.getItem().isTicked);
        return found;
    }

    // Hands the item's number straight to the handler, as the menu would on closing. No poll is
    // run here, so tests that check texts right after a choice expect them to be up to date
    // already.
    void choose (int control, int item) { Access::learnMenuHandler (*editor, control) (item); }

    // One control number indexes the sliders, parameterTable and plainDescriptions alike, so the
    // three must keep the same order.
    juce::Slider& slider (int control) { return *Access::sliders (*editor)[(size_t) control]; }
    const char* id (int control) const { return veldtone::parameterTable[(size_t) control].id; }

    // Checks both texts together. An empty tooltip demands the plain description with nothing
    // added; "MIDI controller: CC 7" demands the plain description, then ". MIDI controller: CC
    // 7".
    void expectTexts (int control, const juce::String& tooltip)
    {
        EXPECT_EQ (slider (control).getTooltip(), tooltip) << id (control);
        EXPECT_EQ (slider (control).getDescription(),
                   tooltip.isEmpty() ? plainDescriptions[(size_t) control] : plainDescriptions[(size_t) control] + ". " + tooltip)
            << id (control);
    }

    std::vector<juce::String> plainDescriptions;
};

//==============================================================================
TEST_F (MidiLearnMenuTest, EveryControlLearnsTheNextControllerMovedAndForgetsIt)
{
    // A control, and the controller it learns: the ends of the learnable
    // range, the pedal's neighbours, the fine part of a 14-bit pair.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 119 }, { 2, 74 }, { 3, 63 }, { 4, 65 },
                                          { 5, 1 }, { 6, 33 }, { 7, 7 }, { 8, 10 } };

    // Each turn ends by forgetting its controller, so the next one starts with nothing bound or
    // armed.
    for (const auto& [control, controller] : cases)
    {
        SCOPED_TRACE (id (control));
        EXPECT_EQ (items (control), (Items { { "Learn MIDI controller", false } }));
        expectTexts (control, {});

        choose (control, MidiLearnMenu::learnItem);
        EXPECT_EQ (processor->midiLearn.getArmedParameter(), id (control));
        EXPECT_EQ (items (control), (Items { { "Learn MIDI controller", true } })) << "ticked while it waits";
        expectTexts (control, waiting);

        // Neither the pedal nor a channel-mode message is learned.
        play ({ { 64, 127 }, { 121, 0 }, { controller, 90 } });

        // For the pair { 0, 0 } the block held controllers 64, 121 and 0 in that order. The first
        // two are passed over with the wait still on, the third is bound and ends it, and the text
        // reads "CC 0".
        const auto cc = "CC " + juce::String (controller);
        EXPECT_EQ (processor->midiLearn.getController (id (control)), controller);
        EXPECT_EQ (processor->midiLearn.getArmedParameter(), juce::String());
        EXPECT_EQ (items (control), (Items { { "Learn MIDI controller", false }, { "Forget " + cc, false } }));
        expectTexts (control, "MIDI controller: " + cc);

        choose (control, MidiLearnMenu::forgetItem);
        EXPECT_EQ (processor->midiLearn.getController (id (control)), MidiLearn::noController);
        EXPECT_EQ (items (control), (Items { { "Learn MIDI controller", false } }));
        expectTexts (control, {});
    }
}

TEST_F (MidiLearnMenuTest, LearningAgainWhileBoundTellsBothAndOnlyTheArmedControlIsTicked)
{
    processor->midiLearn.bind (id (2), 74);
    // Binding directly goes past the menu's handler, so a poll is needed before the texts can show
    // it.
    Access::tick (*editor);
    choose (2, MidiLearnMenu::learnItem);

    // Arming does not drop the old binding, so it can still be forgotten while the new controller
    // is awaited.
    EXPECT_EQ (items (2), (Items { { "Learn MIDI controller", true }, { "Forget CC 74", false } }));
    EXPECT_EQ (items (3), (Items { { "Learn MIDI controller", false } }));
    expectTexts (2, waiting + "; MIDI controller: CC 74");
    expectTexts (3, {});

    // Learning for another control moves the wait there.
    choose (3, MidiLearnMenu::learnItem);
    expectTexts (2, "MIDI controller: CC 74");
    expectTexts (3, waiting);

    // Controller 20 must go to control 3 alone; control 2 lost its wait without learning and keeps
    // 74.
    play ({ { 20, 5 } });
    expectTexts (2, "MIDI controller: CC 74");
    expectTexts (3, "MIDI controller: CC 20");
}

TEST_F (MidiLearnMenuTest, EscapeAndASecondClickCancelTheWaitAndNothingIsBound)
{
    const auto escape = juce::KeyPress (juce::KeyPress::escapeKey);

    for (const bool byEscape : { true, false })
    {
        SCOPED_TRACE (byEscape ? "Escape" : "second click");
        choose (4, MidiLearnMenu::learnItem);
        expectTexts (4, waiting);

        if (byEscape)
            EXPECT_TRUE (editor->keyPressed (escape)) << "used while waiting";
        else
            choose (4, MidiLearnMenu::learnItem);

        EXPECT_EQ (processor->midiLearn.getArmedParameter(), juce::String());
        expectTexts (4, {});
        EXPECT_EQ (items (4), (Items { { "Learn MIDI controller", false } }));

        // Had the wait survived the cancel, this message would have bound controller 74 to the
        // control.
        play ({ { 74, 100 } });
        EXPECT_EQ (processor->midiLearn.getController (id (4)), MidiLearn::noController);
        EXPECT_FALSE (editor->keyPressed (escape)) << "Escape with nothing waiting is left to the host";
    }

    // Dismissing the menu changes nothing.
    choose (4, MidiLearnMenu::learnItem);
    // JUCE reports 0 for a menu closed without a choice. Unlike a second learnItem, it must leave
    // the wait running.
    choose (4, 0);
    EXPECT_EQ (processor->midiLearn.getArmedParameter(), id (4));
}

TEST_F (MidiLearnMenuTest, TextsAreRewrittenOnlyWhenTheBindingsChanged)
{
    // A poll that finds the learning's count unchanged writes nothing: a text
    // put in place by hand stays.
    slider (0).setTooltip ("untouched");
    Access::tick (*editor);
    play ({ { 74, 10 } }); // moves nothing, binds nothing
    EXPECT_EQ (slider (0).getTooltip(), "untouched");

    // A new binding on control 5 makes the next poll rewrite the other controls too, so the text
    // put on control 0 by hand gives way to an empty one.
    processor->midiLearn.bind (id (5), 74);
    Access::tick (*editor);
    expectTexts (0, {});
    expectTexts (5, "MIDI controller: CC 74");
}

TEST_F (MidiLearnMenuTest, AnEditorOpensWithTheBindingsOfARestoredStateAndStopsAWaitWhenClosed)
{
    processor->midiLearn.bind (id (1), 12);
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    // Forgotten after saving, so that the binding found later can only have come from the restored
    // state.
    processor->midiLearn.forget (id (1));
    processor->setStateInformation (saved.getData(), (int) saved.getSize());

    // The old editor is destroyed first; assigning alone would build the new one while the old
    // still existed.
    editor.reset();
    editor = std::make_unique<VeldtoneAudioProcessorEditor> (*processor);
    // No poll has been run, so the texts must be right from construction.
    expectTexts (1, "MIDI controller: CC 12");

    choose (1, MidiLearnMenu::learnItem);
    editor.reset();
    EXPECT_EQ (processor->midiLearn.getArmedParameter(), juce::String());
}

TEST_F (MidiLearnMenuTest, TheTooltipWindowExistsOnlyWhileTheMouseIsOverAControlWithATooltip)
{
    auto& menu = Access::learnMenu (*editor);
    // Counts the editor's direct children, which also shows that the window is removed from the
    // editor and not just dropped by the menu.
    const auto tooltipWindows = [this]
    {
        int found = 0;
        for (auto* child : editor->getChildren())
            found += dynamic_cast<juce::TooltipWindow*> (child) != nullptr ? 1 : 0;
        return found;
    };

    EXPECT_EQ (menu.tooltipWindow(), nullptr);
    EXPECT_EQ (tooltipWindows(), 0);

    menu.mouseEnter (mouseEvent (slider (6), {}));
    EXPECT_EQ (menu.tooltipWindow(), nullptr) << "no binding, no tooltip";
    menu.mouseExit (mouseEvent (slider (6), {}));

    processor->midiLearn.bind (id (6), 91);
    // The poll gives the slider its tooltip, without which entering it opens no window.
    Access::tick (*editor);
    menu.mouseEnter (mouseEvent (slider (6), {}));
    EXPECT_NE (menu.tooltipWindow(), nullptr);
    EXPECT_EQ (tooltipWindows(), 1) << "inside the editor, in its look-and-feel";

    menu.mouseExit (mouseEvent (slider (6), {}));
    EXPECT_EQ (menu.tooltipWindow(), nullptr);
    EXPECT_EQ (tooltipWindows(), 0);

    // The right button opens nothing from a component that is not a control.
    menu.mouseDown (mouseEvent (*editor, juce::ModifierKeys::rightButtonModifier));
    // The call returns whether there was a menu to dismiss, so false means none had opened.
    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), false);
}

//==============================================================================
// The right button on a control is its menu's: the value does not move and no
// change gesture begins, while the left button still drags.
TEST (MenuClickSlider, LeavesTheRightButtonToTheMenu)
{
    struct Press
    {
        juce::ModifierKeys modifiers;
        bool moves;
    };

    const Press presses[] = { { juce::ModifierKeys::rightButtonModifier, false },
                              { juce::ModifierKeys::leftButtonModifier, true } };

    for (const auto& press : presses)
    {
        // A new slider for each button, so the second press also starts from 0.5 with no gesture
        // counted.
        veldtone::MenuClickSlider slider;
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.5, juce::dontSendNotification);
        slider.setBounds (0, 0, 200, 20);

        int gestures = 0;
        slider.onDragStart = [&] { ++gestures; };

        // Pressed and dragged near the right end of a 200 pixel slider, far from where 0.5 lies,
        // so a press that does move the value cannot land on 0.5 again.
        slider.mouseDown (mouseEvent (slider, press.modifiers, { 180.0f, 10.0f }));
        slider.mouseDrag (mouseEvent (slider, press.modifiers, { 190.0f, 10.0f }));
        slider.mouseUp (mouseEvent (slider, press.modifiers, { 190.0f, 10.0f }));

        EXPECT_EQ (slider.getValue() != 0.5, press.moves) << press.modifiers.getRawFlags();
        EXPECT_EQ (gestures, press.moves ? 1 : 0) << press.modifiers.getRawFlags();
    }
}

} // namespace

} // namespace
} // namespace MidiLearnMenuTest
