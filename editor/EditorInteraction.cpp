/*
 * Turns mouse presses on the bars into notes, presses on the logo into a skin change or a menu,
 * and display refreshes into a timed poll that repaints what changed. The mouse handlers never
 * light a bar themselves: they write to the processor's keyboardState, and barsLitNow reads it
 * back for both paint and the poll. heldNote carries the single mouse note from press through drag
 * to release, with -1 for none. Menu and file chooser results arrive later, so they reach the
 * editor through safe pointers.
 */
#include "editor/VeldtoneAudioProcessorEditor.h"

namespace
{
constexpr int mouseChannel = 1;
constexpr float mouseVelocity = 0.92f;

// The right and bottom edges are left out, so rectangles that share an edge never both claim a
// point: with bars from 10 to 20 and from 20 to 30, x = 20 belongs to the second alone.
bool containsHalfOpen (const juce::Rectangle<float>& r, float x, float y) noexcept
{
    return r.getX() <= x && x < r.getRight() && r.getY() <= y && y < r.getBottom();
}
} // namespace

// barBounds and barNotes share one index, so their orders must agree. The first bar that contains
// the point wins, and -1 means no bar, which callers test with note >= 0.
int VeldtoneAudioProcessorEditor::noteAtPosition (juce::Point<int> position) const
{
    const auto fx = (float) position.x;
    const auto fy = (float) position.y;

    const auto& bars = layout().barBounds;
    for (size_t i = 0; i < bars.size(); ++i)
        if (containsHalfOpen (bars[i], fx, fy))
            return veldtone::barNotes[i];

    return -1;
}

// The note-off needs the channel the note-on used, since the keyboard state tracks notes per
// channel. Resetting heldNote to -1 makes a second call send nothing, so callers need not check
// first.
void VeldtoneAudioProcessorEditor::releaseHeldNote()
{
    if (heldNote >= 0)
        audioProcessor.keyboardState.noteOff (mouseChannel, heldNote, 0.0f);

    heldNote = -1;
}

void VeldtoneAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    logoPressed = false;

    if (containsHalfOpen (layout().logoArea, (float) e.x, (float) e.y))
    {
        // Stays set until mouseUp or the next press, so a drag that starts on the logo and crosses
        // the bars plays nothing.
        logoPressed = true;

        // The left button only switches the skin on show; passing false leaves the saved default
        // alone.
        if (e.mods.isRightButtonDown())
            showSkinMenu ({ e.x, e.y });
        else
            selectSkin (Skins::isCosmic (skin) ? Skins::wooden : Skins::cosmic, false);

        return;
    }

    if (e.mods.isRightButtonDown())
        return;

    const auto note = noteAtPosition ({ e.x, e.y });

    if (note >= 0)
    {
        // A press that arrives while a note is still held (a second button)
        // must not leave the first one hanging.
        releaseHeldNote();
        // Must follow releaseHeldNote, which would otherwise send the note-off for the new note
        // and reset the field.
        heldNote = note;
        audioProcessor.keyboardState.noteOn (mouseChannel, note, mouseVelocity);
    }
}

void VeldtoneAudioProcessorEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (logoPressed || e.mods.isRightButtonDown())
        return;

    const auto note = noteAtPosition ({ e.x, e.y });

    // Covers two cases: still on the same bar, which must not strike again at every mouse move,
    // and still off the bars, where both values are -1. Sliding from a bar into a gap and back
    // does strike it again, because the gap set heldNote to -1.
    if (note == heldNote)
        return;

    releaseHeldNote();

    if (note >= 0)
    {
        heldNote = note;
        audioProcessor.keyboardState.noteOn (mouseChannel, note, mouseVelocity);
    }
}

void VeldtoneAudioProcessorEditor::mouseUp (const juce::MouseEvent&)
{
    // Does not look at the position, so the note ends even when the button comes up outside the
    // bars.
    releaseHeldNote();
    logoPressed = false;
}

//==============================================================================
juce::PopupMenu VeldtoneAudioProcessorEditor::createSkinMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    // The ticks follow defaultSkinChoice rather than the skin on show, so they can differ after a
    // click on the logo. The item IDs must match the branches in skinMenuChosen.
    menu.addItem (1, "Set Cosmic as Default", true, Skins::isCosmic (defaultSkinChoice));
    menu.addItem (2, "Set Wooden as Default", true, ! Skins::isCosmic (defaultSkinChoice));
    menu.addSeparator();
    menu.addItem (3, juce::String::fromUTF8 ("Load Scala tuning\xe2\x80\xa6"));
    menu.addItem (4, juce::String::fromUTF8 ("Load keyboard map\xe2\x80\xa6"));
    menu.addItem (5, "Equal temperament", true, audioProcessor.getTuningFiles().isEqualTemperament());
    return menu;
}

// The menu can close after the editor is deleted, hence the null test before anything else. A
// dismissed menu gives 0, which matches no branch.
void VeldtoneAudioProcessorEditor::skinMenuChosen (juce::Component::SafePointer<VeldtoneAudioProcessorEditor> editor,
                                                   int result)
{
    if (editor == nullptr)
        return;

    if (result == 1)
        editor->selectSkin (Skins::cosmic, true);
    else if (result == 2)
        editor->selectSkin (Skins::wooden, true);
    else if (result == 3 || result == 4)
        editor->chooseTuningFile (result == 4);
    else if (result == 5)
    {
        editor->audioProcessor.setEqualTemperament();
        editor->showTuningName();
    }
}

void VeldtoneAudioProcessorEditor::chooseTuningFile (bool keyboardMap)
{
    // launchAsync returns at once, so the chooser is kept in a member to outlive this call.
    // Assigning a new one destroys the one before it.
    tuningChooser = std::make_unique<juce::FileChooser> (keyboardMap ? "Load keyboard map" : "Load Scala tuning",
                                                         juce::File(), keyboardMap ? "*.kbm" : "*.scl");

    tuningChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                [safe = juce::Component::SafePointer<VeldtoneAudioProcessorEditor> (this), keyboardMap] (const juce::FileChooser& chooser)
                                {
                                    // A cancelled chooser gives an empty File, which is passed
                                    // over without a message.
                                    if (safe != nullptr && chooser.getResult() != juce::File())
                                        if (const auto error = safe->loadTuningFile (chooser.getResult(), keyboardMap); error.isNotEmpty())
                                            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                                                    "Tuning not loaded", error, {}, safe);
                                });
}

juce::String VeldtoneAudioProcessorEditor::loadTuningFile (const juce::File& file, bool keyboardMap)
{
    // The badge is refreshed whether or not the load succeeded; showTuningName returns early if
    // the change count has not moved.
    const auto error = keyboardMap ? audioProcessor.loadKeyboardMapFile (file) : audioProcessor.loadScaleFile (file);
    showTuningName();
    return error;
}

void VeldtoneAudioProcessorEditor::showSkinMenu (juce::Point<int> position)
{
    // The target is a single pixel in screen coordinates, so the menu opens at the click and not
    // along the editor's edge.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withTargetScreenArea (localAreaToGlobal (juce::Rectangle<int> (position.x, position.y, 1, 1)));

    createSkinMenu().showMenuAsync (options, [safe = juce::Component::SafePointer<VeldtoneAudioProcessorEditor> (this)] (int result)
                                    {
                                        skinMenuChosen (safe, result);
                                    });
}

void VeldtoneAudioProcessorEditor::selectSkin (Skin newSkin, bool makeDefault)
{
    skin = newSkin;
    lookAndFeel.skin = newSkin;
    lookAndFeel.applySkinColours();

    if (makeDefault)
    {
        defaultSkinChoice = newSkin;
        veldtone::saveDefaultSkin (newSkin);
    }

    // A skin change does not alter the component's bounds, so the framework would not call resized
    // by itself.
    resized();
    applyChildColours();
}

//==============================================================================
void VeldtoneAudioProcessorEditor::onDisplayRefresh()
{
    // Refreshes come every 7 to 17 ms and not exactly on time: a few
    // milliseconds of slack keep the polls at every second refresh at 60 Hz
    // and every third at 100 Hz, rather than one refresh later.
    constexpr juce::uint32 slackMs = 4;
    const auto now = juce::Time::getMillisecondCounter();

    // Both times are unsigned, so the difference stays right when the millisecond counter wraps
    // round to zero.
    if (now - lastPollTime + slackMs < pollIntervalMs)
        return;

    lastPollTime = now;
    poll();
}

void VeldtoneAudioProcessorEditor::poll()
{
    ++pollsDone;

    // Preset indices start at 0 but the box's item IDs at 1, as a combo box reserves 0 for no
    // selection. The update goes out without a notification, so it is not taken for a user's
    // choice.
    const int target = audioProcessor.currentPresetIndex.load() + 1;

    if (presetBox.getSelectedId() != target)
        presetBox.setSelectedId (target, juce::dontSendNotification);

    // The countdown runs only while a save is pending, because && skips the decrement otherwise.
    // Starting from 3, the size is saved on the third poll.
    if (sizeSavePending && --sizeSaveCountdown <= 0)
    {
        veldtone::saveWindowSize (pendingSize.width, pendingSize.height);
        savedSize = pendingSize;
        sizeSavePending = false;
    }

    updateValueLabels();

    showTuningName();
    repaintChangedBars();
}

void VeldtoneAudioProcessorEditor::showTuningName()
{
    // A tuning loaded from the menu or restored by the host renames the badge,
    // which lives in the kept picture: the next paint remakes it. The count
    // says cheaply whether there is anything new to look at.
    const auto change = audioProcessor.getTuningChangeCount();
    if (change == shownTuningChange)
        return;

    // Stored before the descriptions are compared, so a change that leaves the text the same is
    // not looked at again on every poll.
    shownTuningChange = change;
    if (const auto tuning = audioProcessor.getTuningDescription(); tuning != shownTuning)
    {
        shownTuning = tuning;
        picture.scene().badgeSubtitle = tuning.isEmpty() ? veldtone::BadgeText::defaultSubtitle() : tuning;
        requestRepaint (getLocalBounds());
    }
}

//==============================================================================
void VeldtoneAudioProcessorEditor::paint (juce::Graphics& g)
{
    picture.paint (g, barsLitNow());
}

// The mask 0xffff covers all 16 MIDI channels, so a bar lights for a note on any of them and not
// just for the mouse's channel.
veldtone::BarLights VeldtoneAudioProcessorEditor::barsLitNow() const
{
    veldtone::BarLights lit {};
    for (size_t i = 0; i < lit.size(); ++i)
        lit[i] = audioProcessor.keyboardState.isNoteOnForChannels (0xffff, veldtone::barNotes[i]);
    return lit;
}

void VeldtoneAudioProcessorEditor::requestRepaint (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;

    if (repaintObserver)
        repaintObserver (area);

    repaint (area);
}

// Asks for the area of each flagged bar alone, so a single note does not make the whole editor
// repaint.
void VeldtoneAudioProcessorEditor::repaintChangedBars()
{
    const auto changed = picture.barsToRepaint (barsLitNow());

    for (size_t i = 0; i < changed.size(); ++i)
        if (changed[i])
            requestRepaint (picture.barRepaintArea ((int) i));
}
