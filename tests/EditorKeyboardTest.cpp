// The editor driven from the computer keyboard and read by a screen reader:
// the letter row plays the bars, Tab walks the controls, arrow and page keys
// change a slider, and every control, read-out and bar has its name.

#include "support/EditorTestAccess.h"
#include "support/EditorFixture.h"

#include "processor/Parameters.h"
#include "rendering/JuceCompat.h"

#include "support/NoteEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace EditorKeyboardTest
{
namespace
{

namespace
{
using Access = veldtone::testing::EditorProbe;

using veldtone::testing::NoteEvent;
using veldtone::testing::off;
using veldtone::testing::on;

using Events = std::vector<NoteEvent>;

class EditorKeyboard : public veldtone::testing::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();

        // Key states come from this set instead of the system's keyboard.
        Access::keyboardPlay (*editor).setKeyIsDown ([this] (int keyCode) { return keysDown.count (keyCode) > 0; });
    }

    /** A key goes down: the state change first, then the press, as the window system reports them. */
    bool press (int keyCode, juce::ModifierKeys mods = {})
    {
        keysDown.insert (keyCode);
        editor->keyStateChanged (true);
        return editor->keyPressed (juce::KeyPress (keyCode, mods, (juce::juce_wchar) keyCode));
    }

    /** The system repeats the press of a key held down. */
    bool repeat (int keyCode)
    {
        return editor->keyPressed (juce::KeyPress (keyCode, {}, (juce::juce_wchar) keyCode));
    }

    bool letGo (int keyCode)
    {
        keysDown.erase (keyCode);
        return editor->keyStateChanged (false);
    }

    Events takeNoteEvents() { return veldtone::testing::takeNoteEvents (processor->keyboardState); }

    std::set<int> keysDown;
};

TEST_F (EditorKeyboard, TheLetterRowPlaysTheThirteenBarsLeftToRight)
{
    const std::pair<char, int> table[] = {
        { 'q', 60 }, { 'w', 62 }, { 'e', 64 }, { 'r', 66 }, { 't', 67 }, { 'y', 69 }, { 'u', 71 },
        { 'i', 72 }, { 'o', 74 }, { 'p', 76 }, { '[', 78 }, { ']', 79 }, { '\\', 81 },
    };

    for (const auto& [key, note] : table)
    {
        SCOPED_TRACE (juce::String::charToString ((juce::juce_wchar) key).toStdString());
        EXPECT_TRUE (press (key));
        EXPECT_EQ (takeNoteEvents(), Events { on (note) });
        EXPECT_TRUE (letGo (key));
        EXPECT_EQ (takeNoteEvents(), Events { off (note) });
    }

    // With Shift (or Caps Lock) the system reports the shifted characters of the same keys.
    const std::pair<int, int> shifted[] = { { 'Q', 60 }, { 'P', 76 }, { '{', 78 }, { '}', 79 }, { '|', 81 } };

    for (const auto& [key, note] : shifted)
    {
        EXPECT_TRUE (press (key, juce::ModifierKeys::shiftModifier)) << key;
        EXPECT_EQ (takeNoteEvents(), Events { on (note) }) << key;
        letGo (key);
        EXPECT_EQ (takeNoteEvents(), Events { off (note) }) << key;
    }
}

TEST_F (EditorKeyboard, AHeldKeyPlaysOnceWhateverItsRepeats)
{
    EXPECT_TRUE (press ('e'));

    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE (repeat ('e')) << "a repeat is used, not passed on";

    EXPECT_FALSE (editor->keyStateChanged (true)) << "another key's change while E stays down";
    EXPECT_EQ (takeNoteEvents(), Events { on (64) });

    letGo ('e');
    EXPECT_EQ (takeNoteEvents(), Events { off (64) });

    // Pressed again after the release, it plays again.
    press ('e');
    letGo ('e');
    EXPECT_EQ (takeNoteEvents(), (Events { on (64), off (64) }));
}

TEST_F (EditorKeyboard, EachKeyUpEndsOnlyItsOwnNote)
{
    press ('q');
    press ('t');
    press ('\\');
    EXPECT_EQ (takeNoteEvents(), (Events { on (60), on (67), on (81) }));

    EXPECT_TRUE (letGo ('t'));
    EXPECT_EQ (takeNoteEvents(), Events { off (67) });

    EXPECT_FALSE (letGo ('z')) << "a key that plays nothing ends nothing";
    EXPECT_TRUE (takeNoteEvents().empty());

    letGo ('q');
    letGo ('\\');
    EXPECT_EQ (takeNoteEvents(), (Events { off (60), off (81) }));
}

TEST_F (EditorKeyboard, LosingTheFocusOrClosingEndsEveryKeyNote)
{
    press ('w');
    press ('o');
    takeNoteEvents();

    // The keys stay down, but the keyboard no longer reaches the editor.
    editor->focusLost (juce::Component::focusChangedByMouseClick);
    EXPECT_EQ (takeNoteEvents(), (Events { off (62), off (74) }));

    letGo ('w');
    letGo ('o');
    EXPECT_TRUE (takeNoteEvents().empty()) << "nothing is ended twice";

    press ('r');
    press (']');
    takeNoteEvents();
    editor->focusOfChildComponentChanged (juce::Component::focusChangedDirectly);
    EXPECT_EQ (takeNoteEvents(), (Events { off (66), off (79) }));

    press ('y');
    takeNoteEvents();
    editor.reset();
    EXPECT_EQ (takeNoteEvents(), Events { off (69) });
}

TEST_F (EditorKeyboard, KeysTheEditorDoesNotUseGoBackToTheHost)
{
    const juce::KeyPress unused[] = {
        juce::KeyPress ('a'), juce::KeyPress ('z'), juce::KeyPress ('1'), juce::KeyPress (juce::KeyPress::spaceKey),
        juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey),
        juce::KeyPress (juce::KeyPress::F1Key), juce::KeyPress (juce::KeyPress::homeKey),
        // Shortcuts on the playing keys belong to the host or the window.
        juce::KeyPress ('q', juce::ModifierKeys::ctrlModifier, 'q'), juce::KeyPress ('w', juce::ModifierKeys::altModifier, 'w'),
        juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 's'),
        // Arrow and page keys with no slider focused.
        juce::KeyPress (juce::KeyPress::leftKey), juce::KeyPress (juce::KeyPress::pageUpKey),
        juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::ctrlModifier, 0),
    };

    for (const auto& key : unused)
        EXPECT_FALSE (editor->keyPressed (key)) << key.getTextDescription();

    EXPECT_FALSE (editor->keyStateChanged (true));
    EXPECT_FALSE (editor->keyStateChanged (false));
    EXPECT_TRUE (takeNoteEvents().empty());
}

TEST_F (EditorKeyboard, SuperIsAModifierLikeCtrlAndAlt)
{
    // The window system reports the Super keys as keys of their own, with no
    // modifier flag on the key that follows: a playing key pressed while one
    // is held is a shortcut of the desktop, not a note.
    const auto superKeys = veldtone::KeyboardPlay::superKeyCodes();
#if JUCE_LINUX || JUCE_BSD
    ASSERT_EQ (superKeys.size(), 2u);
#endif

    for (const auto superKey : superKeys)
    {
        SCOPED_TRACE (superKey);
        press (superKey);
        EXPECT_FALSE (press ('q')) << "Super+Q goes back to the host";
        EXPECT_FALSE (repeat ('q'));
        letGo ('q');
        EXPECT_TRUE (takeNoteEvents().empty());

        letGo (superKey);
        EXPECT_TRUE (press ('q')) << "without Super the key plays again";
        EXPECT_EQ (takeNoteEvents(), Events { on (60) });
        letGo ('q');
        EXPECT_EQ (takeNoteEvents(), Events { off (60) });
    }
}

TEST_F (EditorKeyboard, TabWalksTheProgramBoxAndTheNineSlidersInOrder)
{
    EXPECT_TRUE (editor->getWantsKeyboardFocus()) << "a click on the editor gives it the keyboard";
    EXPECT_TRUE (editor->isKeyboardFocusContainer()) << "Tab stays among the editor's controls";

    std::vector<juce::Component*> expected { &Access::presetBox (*editor) };
    for (auto* slider : Access::sliders (*editor))
        expected.push_back (slider);

    const auto traverser = editor->createKeyboardFocusTraverser();
    EXPECT_EQ (traverser->getAllComponents (editor.get()), expected) << "nothing else takes the focus, in this order";

    for (size_t i = 0; i + 1 < expected.size(); ++i)
    {
        EXPECT_EQ (traverser->getNextComponent (expected[i]), expected[i + 1]) << i;
        EXPECT_EQ (traverser->getPreviousComponent (expected[i + 1]), expected[i]) << i;
    }

    // Tab from one control to the next, Shift-Tab back, round at the ends;
    // from the editor itself (focused by a click on the bars) into the row.
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (Access::nextInFocusOrder (*editor, expected[i], true), expected[(i + 1) % expected.size()]) << i;
        EXPECT_EQ (Access::nextInFocusOrder (*editor, expected[(i + 1) % expected.size()], false), expected[i]) << i;
    }
    EXPECT_EQ (Access::nextInFocusOrder (*editor, editor.get(), true), expected.front());
    EXPECT_EQ (Access::nextInFocusOrder (*editor, editor.get(), false), expected.back());
    EXPECT_EQ (Access::nextInFocusOrder (*editor, nullptr, true), expected.front());

    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)));
}

TEST_F (EditorKeyboard, ArrowAndPageKeysChangeTheFocusedSlider)
{
    auto& keys = Access::sliderKeys (*editor);
    auto& state = processor->parameterState;
    const auto sliders = Access::sliders (*editor);
    auto& timbre = *sliders[2];
    auto& delay = *sliders[7];
    const auto key = [] (int code, juce::ModifierKeys mods = {}) { return juce::KeyPress (code, mods, 0); };

    timbre.setValue (0.5, juce::sendNotificationSync);

    struct Step
    {
        juce::KeyPress key;
        double timbreAfter;
    };
    const Step steps[] = {
        { key (juce::KeyPress::rightKey), 0.51 },
        { key (juce::KeyPress::upKey), 0.52 },
        { key (juce::KeyPress::pageUpKey), 0.62 },
        { key (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier), 0.619 },
        { key (juce::KeyPress::downKey), 0.609 },
        { key (juce::KeyPress::pageDownKey), 0.509 },
    };

    for (const auto& step : steps)
    {
        EXPECT_TRUE (keys.keyPressed (step.key, &timbre)) << step.key.getTextDescription();
        EXPECT_NEAR (timbre.getValue(), step.timbreAfter, 1.0e-6) << step.key.getTextDescription();
        EXPECT_NEAR (state.getRawParameterValue ("timbre")->load(), step.timbreAfter, 1.0e-6) << "reaches the parameter";
    }

    // Shortcuts and other keys are not the slider's.
    EXPECT_FALSE (keys.keyPressed (key (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier), &timbre));
    EXPECT_FALSE (keys.keyPressed (juce::KeyPress ('q'), &timbre));
    EXPECT_NEAR (timbre.getValue(), 0.509, 1.0e-6);

    // The delay knob moves in its own range (7.5 ms an arrow, rounded to its 1 ms step) and stops at the ends.
    delay.setValue (0.0, juce::sendNotificationSync);
    EXPECT_TRUE (keys.keyPressed (key (juce::KeyPress::pageDownKey), &delay));
    EXPECT_EQ (delay.getValue(), 0.0);
    keys.keyPressed (key (juce::KeyPress::rightKey), &delay);
    EXPECT_EQ (delay.getValue(), 8.0);
    EXPECT_EQ (state.getRawParameterValue ("delayTime")->load(), 8.0f);
    for (int i = 0; i < 12; ++i)
        keys.keyPressed (key (juce::KeyPress::pageUpKey), &delay);
    EXPECT_EQ (delay.getValue(), 750.0);
}

TEST_F (EditorKeyboard, DelayTimeKeysStepOnItsOneMillisecondGridAndComeBack)
{
    // An arrow is 7.5 ms of the 750 ms range: 8 whole steps, so that Left
    // undoes Right exactly; Shift's 0.75 ms is one step, a page 75.
    auto& keys = Access::sliderKeys (*editor);
    auto& delay = *Access::sliders (*editor)[7];
    const auto key = [] (int code, juce::ModifierKeys mods = {}) { return juce::KeyPress (code, mods, 0); };
    const auto shift = juce::ModifierKeys::shiftModifier;

    struct Step
    {
        juce::KeyPress key;
        double delayAfter;
    };
    const Step steps[] = {
        { key (juce::KeyPress::rightKey), 8.0 },       { key (juce::KeyPress::rightKey), 16.0 },
        { key (juce::KeyPress::upKey), 24.0 },         { key (juce::KeyPress::leftKey), 16.0 },
        { key (juce::KeyPress::downKey), 8.0 },        { key (juce::KeyPress::rightKey, shift), 9.0 },
        { key (juce::KeyPress::pageUpKey), 84.0 },     { key (juce::KeyPress::leftKey), 76.0 },
        { key (juce::KeyPress::rightKey), 84.0 },      { key (juce::KeyPress::pageDownKey), 9.0 },
        { key (juce::KeyPress::leftKey, shift), 8.0 }, { key (juce::KeyPress::leftKey), 0.0 },
        { key (juce::KeyPress::leftKey), 0.0 },
    };

    delay.setValue (0.0, juce::sendNotificationSync);
    for (const auto& step : steps)
    {
        keys.keyPressed (step.key, &delay);
        EXPECT_EQ (delay.getValue(), step.delayAfter) << step.key.getTextDescription();
        EXPECT_EQ (processor->parameterState.getRawParameterValue ("delayTime")->load(), (float) step.delayAfter);
    }
}

TEST_F (EditorKeyboard, AKeyStepShowsAHorizontalSlidersValueForAWhile)
{
    // The knobs' read-outs always show their values; the two horizontal
    // sliders show theirs in the caption's row while keys move them.
    auto& keys = Access::sliderKeys (*editor);
    const auto sliders = Access::sliders (*editor);
    const auto readouts = Access::controls (*editor).sliderReadouts();
    const auto& layout = Access::layout (*editor);

    for (size_t i = 0; i < readouts.size(); ++i)
    {
        SCOPED_TRACE (i);
        auto& slider = *sliders[i];
        auto& readout = *readouts[i];
        EXPECT_FALSE (readout.isVisible()) << "nothing shows before a key";

        slider.setValue (0.5, juce::sendNotificationSync);
        EXPECT_TRUE (keys.keyPressed (juce::KeyPress (juce::KeyPress::rightKey), &slider));
        EXPECT_TRUE (readout.isVisible());
        EXPECT_EQ (readout.getText(), slider.getTextFromValue (0.51));
        EXPECT_EQ (readout.getBounds(), i == 0 ? layout.velocitySensitivityReadout : layout.dynamicsReadout);
        EXPECT_FALSE (readout.getBounds().intersects (slider.getBounds())) << "the thumb stays in sight";
        EXPECT_EQ (readout.findColour (juce::Label::textColourId), Access::valueLabels (*editor)[0]->findColour (juce::Label::textColourId));

        keys.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey), &slider);
        EXPECT_EQ (readout.getText(), slider.getTextFromValue (0.41));

        // The caption, set left in the same row, ends before the read-out begins.
        const auto& caption = layout.captions[1 + i];
        juce::GlyphArrangement captionText;
        captionText.addLineOfText (veldtone::makeFont (layout.captionFontHeight, juce::Font::bold), caption.text, caption.box.getX(), 0.0f);
        EXPECT_LT (captionText.getBoundingBox (0, -1, true).getRight(), (float) readout.getX()) << caption.text;
    }

    // A while after the last step the values go.
    for (auto* readout : readouts)
    {
        EXPECT_TRUE (readout->isTimerRunning());
        EXPECT_EQ (readout->getTimerInterval(), veldtone::ControlPanel::TimedReadout::shownMs);
        readout->timerCallback();
        EXPECT_FALSE (readout->isVisible());
        EXPECT_FALSE (readout->isTimerRunning()) << "a hidden read-out costs nothing";
    }

    // A knob's step shows no such value: it has its read-out.
    keys.keyPressed (juce::KeyPress (juce::KeyPress::rightKey), sliders[2]);
    EXPECT_FALSE (readouts[0]->isVisible());
    EXPECT_FALSE (readouts[1]->isVisible());
}

//==============================================================================
TEST_F (EditorKeyboard, ScreenReadersHearTheNameOfEveryControlReadOutAndBar)
{
    const auto knobs = Access::knobs (*editor);
    const auto labels = Access::valueLabels (*editor);
    const char* readOutTitles[] = { "Timbre value", "Brightness value", "Mallet Hardness value", "Damping value",
                                    "Reverb Mix value", "Delay Time value", "Stereo Spread value" };

    for (size_t i = 0; i < labels.size(); ++i)
    {
        EXPECT_EQ (labels[i]->getTitle(), readOutTitles[i]);
        EXPECT_EQ (knobs[i]->getTitle() + " value", readOutTitles[i]);
    }

    std::set<juce::String> descriptions;
    for (auto* slider : Access::sliders (*editor))
    {
        EXPECT_TRUE (slider->getDescription().isNotEmpty()) << slider->getTitle();
        descriptions.insert (slider->getDescription());
    }
    EXPECT_EQ (descriptions.size(), 9u) << "each control says what it does, not a shared phrase";
    EXPECT_TRUE (Access::presetBox (*editor).getDescription().isNotEmpty());

    editor->setVisible (true);

    for (int i = 0; i < veldtone::numBars; ++i)
    {
        auto& bar = Access::barButton (*editor, i);
        SCOPED_TRACE (veldtone::barNoteNames[(size_t) i]);
        EXPECT_EQ (bar.getParentComponent(), editor.get());
        EXPECT_TRUE (bar.isVisible());

        // The handler a screen reader gets once the editor is on screen.
        const auto handler = bar.createAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::button);
        EXPECT_EQ (handler->getTitle(), juce::String (veldtone::barNoteNames[(size_t) i]));
        EXPECT_FALSE (handler->isIgnored());
        EXPECT_EQ (bar.getBounds(), Access::barBounds (*editor, i).getSmallestIntegerContainer());

        // The mouse still reaches the editor's own bar play under it.
        EXPECT_EQ (editor->getComponentAt (bar.getBounds().getCentre()), editor.get());
    }
}

TEST_F (EditorKeyboard, PressingAnAccessibleBarStrikesItsNote)
{
    editor->setVisible (true);

    const auto pressBar = [this] (int i)
    {
        return Access::barButton (*editor, i).createAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
    };

    for (int i : { 0, 3, 12 })
    {
        EXPECT_TRUE (pressBar (i));
        EXPECT_EQ (takeNoteEvents(), Events { on (veldtone::barNotes[(size_t) i]) });
        EXPECT_TRUE (Access::barButton (*editor, i).isSounding());
    }

    // A second press restarts the stroke; closing the editor lets every sounding bar go.
    pressBar (0);
    EXPECT_EQ (takeNoteEvents(), (Events { off (60), on (60) }));

    editor.reset();
    auto released = takeNoteEvents();
    std::sort (released.begin(), released.end(), [] (const NoteEvent& a, const NoteEvent& b) { return a.note < b.note; });
    EXPECT_EQ (released, (Events { off (60), off (66), off (81) }));
}

} // namespace

} // namespace
} // namespace EditorKeyboardTest
