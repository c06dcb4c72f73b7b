// Playing the bars with the mouse, the logo's skin switch and menu, and what
// the editor's polling keeps in step: the program box, the read-outs and the
// deferred window-size save.

#include "support/EditorTestAccess.h"
#include "support/EditorFixture.h"

#include "support/NoteEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace EditorInteractionTest
{
namespace
{

namespace
{
using Access = veldtone::testing::EditorProbe;

using veldtone::testing::NoteEvent;
using veldtone::testing::off;
using veldtone::testing::on;

// The right-button kinds are separate so that a step list alone says which button is down; release
// has one kind for both buttons.
enum class Action { press, rightPress, drag, rightDrag, release };

// One mouse event of a scripted gesture, with its position in the editor's own pixels.
struct Step
{
    Action action;
    int x, y;
};

// Calls the editor's mouse handlers directly with events it builds itself, so a gesture needs no
// window and each effect can be checked as soon as perform returns.
class EditorInteraction : public veldtone::testing::EditorFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it provides the editor that is resized below.
        EditorFixture::SetUp();

        // At the cosmic canvas's own size one window pixel is one design
        // pixel, so the bars' edges fall on whole pixels.
        editor->setSize (1619, 932);
    }

    void perform (const Step& step)
    {
        // A release carries no button flag at all, even after a right press, so the editor must
        // remember from the press what the gesture was.
        const bool right = step.action == Action::rightPress || step.action == Action::rightDrag;
        const auto modifiers = right ? juce::ModifierKeys::rightButtonModifier
                                     : (step.action == Action::release ? 0 : juce::ModifierKeys::leftButtonModifier);
        const juce::Point<float> position ((float) step.x, (float) step.y);
        const auto now = juce::Time::getCurrentTime();

        // The editor is both the event's target and its originator, so the position needs no
        // conversion. The mouse-down position is set to the current one, so a drag step reports no
        // distance from its press; only the position tells the editor where it is.
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), position,
                                      juce::ModifierKeys (modifiers), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      editor.get(), editor.get(), now, position, now, 1, false);

        switch (step.action)
        {
            case Action::press:
            case Action::rightPress: editor->mouseDown (event); break;
            case Action::drag:
            case Action::rightDrag:  editor->mouseDrag (event); break;
            case Action::release:    editor->mouseUp (event); break;
        }
    }

    std::vector<NoteEvent> takeNoteEvents() { return veldtone::testing::takeNoteEvents (processor->keyboardState); }
};

// Cosmic bar 0 spans x 115..216 and y 470..879 (right and bottom edges
// excluded), bar 1 x 232..327; the logo spans x 446..1170, y 0..158.
TEST_F (EditorInteraction, BarHitTestIncludesLeftAndTopEdgesOnly)
{
    // Each row is x, y and the expected note, -1 meaning no bar. For bar 0, x 115 is the first
    // column inside, 215 the last and 216 the first outside; 224 lies in the gap before bar 1. The
    // 1516 and 541 rows do the same for the right edge and the higher top of the last bar.
    const std::tuple<int, int, int> points[] = {
        { 115, 600, 60 }, { 215, 600, 60 }, { 216, 600, -1 }, { 114, 600, -1 },
        { 150, 470, 60 }, { 150, 469, -1 }, { 150, 878, 60 }, { 150, 879, -1 },
        { 224, 600, -1 }, { 232, 600, 62 }, { 1516, 800, 81 }, { 1517, 800, -1 },
        { 1500, 541, -1 }, { 1500, 542, 81 }, { 800, 50, -1 },
    };

    for (auto [x, y, note] : points)
        EXPECT_EQ (Access::barRow (*editor).noteAtPosition ({ x, y }), note) << x << ", " << y;
}

// A gesture and the exact note events it must give, in order. The steps should end with a release,
// since the test then expects no note held and the logo not pressed.
struct MouseCase
{
    const char* name;
    std::vector<Step> steps;
    std::vector<NoteEvent> events;
};

// Joins the fixture, which supplies the editor and perform, to the parameter, so that each case
// starts from a fresh editor.
class MousePlay : public EditorInteraction, public ::testing::WithParamInterface<MouseCase> {};

TEST_P (MousePlay, GivesTheseNoteEvents)
{
    const auto& c = GetParam();
    std::vector<NoteEvent> events;

    for (const auto& step : c.steps)
    {
        // Events are collected after each step and appended, so the comparison also fixes their
        // order: on a move from bar 0 to bar 1, off 60 must come before on 62.
        perform (step);
        for (auto e : takeNoteEvents())
            events.push_back (e);
    }

    EXPECT_EQ (events, c.events);
    EXPECT_EQ (Access::heldNote (*editor), -1);
    EXPECT_FALSE (Access::logoPressed (*editor));

    // The mask 0xffff covers all sixteen MIDI channels, so a note left on is found even if it was
    // started on a channel other than the expected one.
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (processor->keyboardState.isNoteOnForChannels (0xffff, note)) << "note " << note << " left hanging";
}

// In the drag to the next bar, 150 to 200 stays on bar 0 and gives nothing, 250 ends 60 and starts
// 62, and 300 stays on bar 1. Entering a gap ends the note, and coming back strikes it anew. A
// left drag may begin off the bars (x 100 is left of 115), but one begun on the logo stays silent
// until its release; the next press plays again.
INSTANTIATE_TEST_SUITE_P (Editor, MousePlay, ::testing::Values (
    MouseCase { "PressOnLeftEdge",
                { { Action::press, 115, 600 }, { Action::release, 115, 600 } },
                { on (60), off (60) } },
    MouseCase { "PressOnRightEdge",
                { { Action::press, 216, 600 }, { Action::release, 216, 600 } },
                {} },
    MouseCase { "DragAcrossToTheNextBar",
                { { Action::press, 150, 600 }, { Action::drag, 200, 650 }, { Action::drag, 250, 600 },
                  { Action::drag, 300, 700 }, { Action::release, 300, 700 } },
                { on (60), off (60), on (62), off (62) } },
    MouseCase { "DragAlongTheWholeRow",
                { { Action::press, 120, 860 }, { Action::drag, 240, 860 }, { Action::drag, 350, 860 },
                  { Action::drag, 460, 860 }, { Action::release, 460, 860 } },
                { on (60), off (60), on (62), off (62), on (64), off (64), on (66), off (66) } },
    MouseCase { "IntoTheGapAndBack",
                { { Action::press, 150, 600 }, { Action::drag, 224, 600 }, { Action::drag, 226, 610 },
                  { Action::drag, 150, 600 }, { Action::release, 150, 600 } },
                { on (60), off (60), on (60), off (60) } },
    MouseCase { "DragThatStartsOffTheBars",
                { { Action::press, 50, 600 }, { Action::drag, 100, 600 }, { Action::drag, 120, 600 },
                  { Action::release, 120, 600 } },
                { on (60), off (60) } },
    MouseCase { "RightButtonPlaysNothing",
                { { Action::rightPress, 150, 600 }, { Action::rightDrag, 250, 600 }, { Action::release, 250, 600 } },
                {} },
    MouseCase { "PressThatStartsOnTheLogo",
                { { Action::press, 800, 50 }, { Action::drag, 150, 700 }, { Action::drag, 250, 700 },
                  { Action::release, 250, 700 }, { Action::press, 150, 700 }, { Action::release, 150, 700 } },
                { on (60), off (60) } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (EditorInteraction, LogoClickFlipsTheSkinWithoutTouchingTheSettingsFile)
{
    // The path only; the check below that no file exists shows that a click on the logo writes
    // none.
    const auto file = veldtone::settingsFile();

    perform ({ Action::press, 800, 50 });
    perform ({ Action::release, 800, 50 });
    EXPECT_EQ (Access::skin (*editor), Skins::wooden);
    EXPECT_EQ (Access::lookAndFeel (*editor).skin, Skins::wooden);
    // The box's own colour is read as well as the skin value, which shows that the change reached
    // the child controls.
    EXPECT_EQ (Access::presetBox (*editor).findColour (juce::ComboBox::backgroundColourId).getARGB(), 0xFF2A261Fu);
    EXPECT_EQ (Access::defaultSkinChoice (*editor), Skins::cosmic);
    EXPECT_FALSE (file.exists());

    // With a file in place, flipping back leaves it byte for byte as it was.
    veldtone::testing::writeText (file, "<?xml version=\"1.0\"?><VeldtoneUI defaultSkin=\"cosmic\" windowWidth=\"1619\" windowHeight=\"932\"/>");
    // Read back after writing, so that both sides of the later comparison have gone through the
    // same text decoding.
    const auto before = file.loadFileAsString();
    perform ({ Action::press, 800, 50 });
    perform ({ Action::release, 800, 50 });
    EXPECT_EQ (Access::skin (*editor), Skins::cosmic);
    EXPECT_EQ (Access::presetBox (*editor).findColour (juce::ComboBox::backgroundColourId).getARGB(), 0xFF0A082Au);
    // There is no release this time: the skin has already changed when the press returns, so the
    // flip belongs to the press. It also leaves wooden on show while the file says cosmic, which
    // the last check needs.
    perform ({ Action::press, 800, 50 });
    EXPECT_EQ (Access::skin (*editor), Skins::wooden);
    EXPECT_EQ (file.loadFileAsString(), before);

    // The next editor opens with the saved default, not the flipped skin.
    editor.reset();
    VeldtoneAudioProcessorEditor next (*processor);
    EXPECT_EQ (Access::skin (next), Skins::cosmic);
}

// The menu needs a desktop to open; what it holds and what its choices do
// are checked here directly.
TEST_F (EditorInteraction, SkinMenuTicksTheSavedDefaultAndItsChoicesAreSaved)
{
    // Builds the menu anew on each call, because the ticks are set when it is built. A separator
    // comes out of the iterator as an item with empty text and no tick.
    const auto tickedItems = [this]
    {
        std::vector<std::pair<juce::String, bool>> items;
        auto menu = Access::skinMenu (*editor);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().text, it.getItem().isTicked);
        return items;
    };

    using Items = std::vector<std::pair<juce::String, bool>>;

    // Below the skins, a separator and the tuning's items, equal temperament ticked.
    const auto withTunings = [] (Items skins)
    {
        skins.insert (skins.end(), { { "", false },
                                     { juce::String::fromUTF8 ("Load Scala tuning\xe2\x80\xa6"), false },
                                     { juce::String::fromUTF8 ("Load keyboard map\xe2\x80\xa6"), false },
                                     { "Equal temperament", true } });
        return skins;
    };

    EXPECT_EQ (tickedItems(), withTunings ({ { "Set Cosmic as Default", true }, { "Set Wooden as Default", false } }));

    // A plain click changes what is shown, not the tick.
    editor->selectSkin (Skins::wooden, false);
    EXPECT_EQ (tickedItems(), withTunings ({ { "Set Cosmic as Default", true }, { "Set Wooden as Default", false } }));

    // Turns null when the editor is deleted, which proves below that the editor had really gone
    // before the handler was called again.
    juce::Component::SafePointer<VeldtoneAudioProcessorEditor> safe (editor.get());
    // Kept as a copy that outlives the editor, as a menu's callback can when the window closes
    // while the menu is open. Its argument is the chosen item's id: 0 for a dismissed menu, 1 for
    // cosmic, 2 for wooden.
    const auto choose = Access::skinMenuHandler (*editor);
    choose (0);
    EXPECT_FALSE (veldtone::settingsFile().exists()) << "dismissing the menu changes nothing";

    // Choosing the skin already shown still saves it as the default.
    choose (2);
    // Wooden was already on show from the unsaved selection above, so only the default and its
    // file change here.
    EXPECT_EQ (Access::skin (*editor), Skins::wooden);
    EXPECT_EQ (Access::defaultSkinChoice (*editor), Skins::wooden);
    EXPECT_EQ (veldtone::loadDefaultSkin(), Skins::wooden);
    EXPECT_EQ (tickedItems(), withTunings ({ { "Set Cosmic as Default", false }, { "Set Wooden as Default", true } }));

    choose (1);
    EXPECT_EQ (Access::skin (*editor), Skins::cosmic);
    EXPECT_EQ (veldtone::loadDefaultSkin(), Skins::cosmic);

    // Choosing wooden and closing at once: the next editor opens wooden.
    choose (2);
    // An unsaved switch back to cosmic makes the shown skin differ from the saved one, so the next
    // editor can only open wooden by reading the file.
    editor->selectSkin (Skins::cosmic, false);
    editor.reset();
    EXPECT_EQ (safe.getComponent(), nullptr);
    choose (1); // the editor has gone: nothing happens
    EXPECT_EQ (veldtone::loadDefaultSkin(), Skins::wooden);

    VeldtoneAudioProcessorEditor next (*processor);
    EXPECT_EQ (Access::skin (next), Skins::wooden);
    EXPECT_EQ (Access::lookAndFeel (next).skin, Skins::wooden);
}

TEST_F (EditorInteraction, ProgramBoxFollowsTheProcessorWithinOneTickWithoutApplyingIt)
{
    auto& box = Access::presetBox (*editor);
    auto& state = processor->parameterState;
    int handlerCalls = 0;
    // The editor's own handler is copied and called from the counting wrapper; replacing it
    // outright would stop the box from applying programs.
    const auto handler = box.onChange;
    box.onChange = [&] { ++handlerCalls; handler(); };

    // A marker value: if following the index applied the program as well, timbre would be
    // overwritten and the check below would fail.
    VeldtoneAudioProcessor::setParameterValue (state, veldtone::ParameterIDs::timbre, 0.123f);

    // As a state restore does: the index changes, the parameters do not.
    processor->currentPresetIndex = 4;
    // Item ids are the program index plus one, as a combo box keeps id 0 for no selection. The box
    // still shows program 0 here, because it is only brought up to date by a tick.
    EXPECT_EQ (box.getSelectedId(), 1);
    Access::tick (*editor);
    EXPECT_EQ (box.getSelectedId(), 5);
    EXPECT_EQ (box.getText(), juce::String (veldtone::factoryPresets[4].name));
    // The box must be updated without notification; otherwise its handler would apply program 4
    // over the restored parameters.
    EXPECT_EQ (handlerCalls, 0);
    EXPECT_NEAR (VeldtoneAudioProcessor::getParameterValue (state, veldtone::ParameterIDs::timbre), 0.123f, 1.0e-6f);

    // Indices with no program, on both sides of the range. Adding one would turn 7 into id 8 and
    // -5 into -4, so each has to end as id 0 with empty text.
    for (int outside : { 7, 12, -1, -5 })
    {
        processor->currentPresetIndex = outside;
        Access::tick (*editor);
        EXPECT_EQ (box.getSelectedId(), 0) << outside;
        EXPECT_TRUE (box.getText().isEmpty()) << outside;
    }
    EXPECT_EQ (handlerCalls, 0);

    // Choosing an item from there applies that program normally.
    box.setSelectedId (3, juce::sendNotificationSync);
    // The synchronous notification runs the handler before setSelectedId returns, so its effects
    // can be checked at once: id 3 gives index 2.
    EXPECT_EQ (handlerCalls, 1);
    EXPECT_EQ (processor->currentPresetIndex.load(), 2);
    EXPECT_NEAR (VeldtoneAudioProcessor::getParameterValue (state, veldtone::ParameterIDs::timbre),
                 veldtone::factoryPresets[2].values[2], 1.0e-6f);
    // The box and the processor now agree, so the tick has to leave the selection alone and not
    // call the handler a second time.
    Access::tick (*editor);
    EXPECT_EQ (box.getSelectedId(), 3);
    EXPECT_EQ (handlerCalls, 1);
}

TEST_F (EditorInteraction, ProgramBoxAndKnobsFollowAProgramTheHostChoosesWithinOneTick)
{
    auto& box = Access::presetBox (*editor);
    int handlerCalls = 0;
    const auto handler = box.onChange;
    box.onChange = [&] { ++handlerCalls; handler(); };

    // No program repeats the one before it, so each pass needs a real change of the box and the
    // knobs.
    for (int program : { 6, 1, 4 })
    {
        SCOPED_TRACE (program);
        processor->setCurrentProgram (program);
        Access::tick (*editor);

        const auto& preset = veldtone::factoryPresets[(size_t) program];
        EXPECT_EQ (box.getSelectedId(), program + 1);
        EXPECT_EQ (box.getText(), juce::String (preset.name));
        // The sliders, a program's values and the parameter table share one order, so index i
        // means the same parameter in all three.
        const auto sliders = Access::sliders (*editor);
        for (size_t i = 0; i < sliders.size(); ++i)
            EXPECT_NEAR (sliders[i]->getValue(), preset.values[i], 1.0e-4) << veldtone::parameterTable[i].id;
    }

    // Following the host is display only: the box never applies it again.
    EXPECT_EQ (handlerCalls, 0);
}

// Tests of the delayed save, which counts ticks from the last size change and is finished early
// when the editor is destroyed.
class SizeSave : public EditorInteraction
{
protected:
    // At the saved (default) size, not the canvas size.
    void SetUp() override { EditorFixture::SetUp(); }

    // Reads the file afresh on each call, so it shows what was saved and not what the editor holds
    // in memory.
    static veldtone::UiSettingsReading onFile() { return veldtone::readUiSettings (veldtone::settingsFile()); }
};

TEST_F (SizeSave, HappensOnceFifteenTicksAfterTheLastChange)
{
    const auto file = veldtone::settingsFile();

    // Continuous resizing: each change restarts the wait.
    for (int i = 0; i < 10; ++i)
    {
        // Only five ticks pass between two changes. Fifty run in this loop altogether, so a wait
        // that was not restarted would have written the file by its end.
        for (int t = 0; t < 5; ++t)
            Access::tick (*editor);
        // The last pass has i = 9, which gives 1000 + 180 by 600 + 90: the 1180 x 690 expected in
        // the file.
        editor->setSize (1000 + 20 * i, 600 + 10 * i);
    }
    EXPECT_FALSE (file.exists());

    for (int t = 0; t < 14; ++t)
        Access::tick (*editor);
    EXPECT_FALSE (file.exists()) << "14 ticks after the last change";

    // The fifteenth tick since the last change is the one that writes.
    Access::tick (*editor);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (onFile().windowSize, (veldtone::WindowSize { 1180, 690 }));
    EXPECT_FALSE (Access::sizeSavePending (*editor));

    // Written once: later ticks write nothing.
    ASSERT_TRUE (file.deleteFile());
    // With the file deleted, any further write would show by creating it again.
    for (int t = 0; t < 40; ++t)
        Access::tick (*editor);
    EXPECT_FALSE (file.exists());

    // A skin change keeps the width and takes the skin's height: a new size, saved in its turn.
    editor->selectSkin (Skins::wooden, false);
    for (int t = 0; t < 15; ++t)
        Access::tick (*editor);
    // Wooden's shape makes the height six tenths of the width: 1180 x 0.6 = 708.
    EXPECT_EQ (onFile().windowSize, (veldtone::WindowSize { 1180, 708 }));

    // The next editor (cosmic, the default) opens at a saved size of its shape.
    veldtone::saveWindowSize (1180, 679);
    // Nothing is pending in the old editor, so its destruction does not replace the size just
    // saved. Cosmic's shape gives 1180 x 932 / 1619, about 679.3, so 1180 x 679 needs no
    // refitting.
    editor.reset();
    VeldtoneAudioProcessorEditor next (*processor);
    EXPECT_EQ (next.getWidth(), 1180);
    EXPECT_EQ (next.getHeight(), 679);
}

TEST_F (SizeSave, APendingSaveIsWrittenAtDestruction)
{
    editor->setSize (1400, 900);
    // One tick is far short of the fifteen, so the save is still waiting when the editor goes.
    Access::tick (*editor);
    EXPECT_FALSE (veldtone::settingsFile().exists());

    editor.reset();
    EXPECT_EQ (onFile().windowSize, (veldtone::WindowSize { 1400, 900 }));
}

TEST_F (SizeSave, NothingIsWrittenAtDestructionWithoutAChange)
{
    // More ticks than the save waits for, so that a save wrongly pending since opening would be
    // written here.
    for (int t = 0; t < 20; ++t)
        Access::tick (*editor);
    editor.reset();
    EXPECT_FALSE (veldtone::settingsFile().exists());
}

TEST_F (SizeSave, ResizingBackToTheSavedSizeCancelsThePendingSave)
{
    // It opened at the default 1280 x 768 fitted to the cosmic shape.
    editor->setSize (1500, 864);
    // The tick lets the editor see the larger size before it is undone; 1280 x 932 / 1619 is about
    // 736.8, so 1280 x 737 is the size it opened at.
    Access::tick (*editor);
    editor->setSize (1280, 737);

    // Thirty ticks outlast the wait, and the destruction that follows covers the other way a
    // pending save could be written.
    for (int t = 0; t < 30; ++t)
        Access::tick (*editor);
    editor.reset();
    EXPECT_FALSE (veldtone::settingsFile().exists()) << "the window ended at the size already remembered";
}

} // namespace

TEST_F (EditorInteraction, ATuningLoadedFromTheMenuNamesItselfInTheBadgeAndEqualTemperamentUndoesIt)
{
    // createTempFile only picks an unused name; the directory has to be made before files can be
    // written in it.
    const auto scratch = juce::File::createTempFile ("tunings");
    scratch.createDirectory();
    const auto scale = scratch.getChildFile ("slendro.scl");
    const auto map = scratch.getChildFile ("a432.kbm");
    // After the comment line come the description, which the editor shows as the tuning's name,
    // the number of notes and then their pitches: 240-cent steps, closed by the octave as the
    // ratio 2/1.
    ASSERT_TRUE (scale.replaceWithText ("! slendro.scl\nSlendro, five tones\n5\n240.0\n480.0\n720.0\n960.0\n2/1\n"));
    // In order: map size, first and last key, middle key 60, reference key 69 at 432 Hz, the scale
    // degree of the octave, then the degree for each of the five keys.
    ASSERT_TRUE (map.replaceWithText ("5\n0\n127\n60\n69\n432.0\n5\n0\n1\n2\n3\n4\n"));

    editor->setSize (1280, 768);
    // Rounded outwards to whole pixels, so that the badge's edges are part of the picture.
    const auto badge = Access::versionArea (*editor).getSmallestIntegerContainer();
    const auto paintBadge = [&]
    {
        return editor->createComponentSnapshot (badge, true, 1.0f);
    };
    // Both pictures come from the same rectangle at the same scale, so one image's size serves for
    // both. One differing pixel is enough.
    const auto differs = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };

    // Taken before any tuning is loaded, as the reference for both comparisons below.
    const auto plain = paintBadge();
    // An empty string means the file was accepted; otherwise the result is the message. The last
    // argument is false for a scale and true for a keyboard map.
    EXPECT_EQ (Access::loadTuningFile (*editor, scale, false), juce::String());
    EXPECT_EQ (processor->getTuningDescription(), "Slendro, five tones");
    EXPECT_TRUE (differs (plain, paintBadge())) << "the badge does not show the tuning";

    EXPECT_EQ (Access::loadTuningFile (*editor, map, true), juce::String());
    EXPECT_EQ (processor->getTuningDescription(), "Slendro, five tones / a432");

    // A refused file leaves the tuning and its name.
    const auto bad = scratch.getChildFile ("bad.kbm");
    ASSERT_TRUE (bad.replaceWithText ("5\n0\n127\n60\n69\nfast\n"));
    EXPECT_TRUE (Access::loadTuningFile (*editor, bad, true).startsWith ("bad.kbm, line 6:"));
    EXPECT_EQ (processor->getTuningDescription(), "Slendro, five tones / a432");

    // Id 5 is the equal temperament item, reached through the same handler as the skin choices.
    Access::skinMenuHandler (*editor) (5);
    EXPECT_TRUE (processor->getTuningFiles().isEqualTemperament());
    // The badge must match the first picture pixel for pixel, so no trace of the tuning's name may
    // remain.
    EXPECT_FALSE (differs (plain, paintBadge()));

    scratch.deleteRecursively();
}

} // namespace
} // namespace EditorInteractionTest
