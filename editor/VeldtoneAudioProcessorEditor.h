#pragma once

#include "editor/BarRowInput.h"
#include "editor/ControlPanel.h"
#include "editor/EditorMenus.h"
#include "editor/EditorPoll.h"
#include "editor/MidiLearnMenu.h"
#include "editor/RepaintRequests.h"
#include "editor/UiSettings.h"
#include "editor/WindowEventWake.h"
#include "editor/WindowFit.h"
#include "editor/WindowSizeSaver.h"
#include "processor/VeldtoneAudioProcessor.h"
#include "rendering/Skin.h"
#include "rendering/VeldtoneLookAndFeel.h"
#include "rendering/WindowPicture.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

struct VeldtoneEditorTestAccess;

/** The plug-in's window: the current skin's artwork (WindowPicture) with the
    controls placed on it (ControlPanel), the thirteen bars that play when
    pressed (BarRowInput), the menu behind the logo (EditorMenus), the MIDI
    learn menu of the controls (MidiLearnMenu) and the poll that keeps it all
    in step with the processor (EditorPoll). Everything is laid out on the
    skin's design canvas (EditorLayout) and scaled to the window, whose size
    always has the skin's aspect ratio. This class only puts the parts
    together and hands them the framework's calls.
*/
class VeldtoneAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VeldtoneAudioProcessorEditor (VeldtoneAudioProcessor&);
    ~VeldtoneAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

    // A click on the logo switches the skin (the right button opens the
    // menu); everywhere else the mouse plays the bars.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Tab moves between the program box and the nine sliders, the letter row
    // plays the bars, Escape stops a MIDI learn that waits, everything else
    // goes back to the host.
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    /** Shows another skin, keeping the window's width; with makeDefault it is
        also saved as the skin the next editor opens with. */
    void selectSkin (Skin newSkin, bool makeDefault);

private:
    friend struct VeldtoneEditorTestAccess;

    /** The constrainer and the window manager take the skin's window sizes. */
    void constrainToSkin();

    /** The children take the current skin's colours, and the whole window repaints. */
    void applySkinColours();

    VeldtoneAudioProcessor& audioProcessor;
    VeldtoneLookAndFeel lookAndFeel;
    Skin skin = Skins::cosmic;

    veldtone::RepaintRequests repaints { *this };
    veldtone::WindowPicture picture;
    veldtone::ControlPanel controls { *this, audioProcessor };
    veldtone::MidiLearnMenu learnMenu { *this, audioProcessor.midiLearn, lookAndFeel, controls.sliders() };
    veldtone::BarRowInput barRow { *this, audioProcessor.keyboardState,
                                   audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone };
    veldtone::EditorMenus menus { *this, audioProcessor, lookAndFeel,
                                  { [this] (Skin s, bool makeDefault) { selectSkin (s, makeDefault); },
                                    [this] { poll.showTuningName(); } } };
    veldtone::WindowSizeSaver sizeSaver { veldtone::loadWindowSize() };
    veldtone::WindowFit windowFit { *this };
    veldtone::WindowEventWake eventWake { *this };
    bool logoPressed = false; // the press that is down began on the logo
    bool layoutReady = false; // sizes from here on are the user's, to be saved
    veldtone::EditorPoll poll { *this, audioProcessor, controls, learnMenu, barRow, picture, sizeSaver, repaints }; // last: it goes first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeldtoneAudioProcessorEditor)
};
