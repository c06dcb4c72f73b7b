#pragma once

// The one way tests reach inside the editor: the parts it is made of. What a
// test does with a part goes through the part's own interface. EditorProbe
// puts the parts' pieces that the editor tests look at most under short names.

#include "editor/VeldtoneAudioProcessorEditor.h"

#include "HeadlessDisplay.h"

#include <functional>

struct VeldtoneEditorTestAccess
{
    using Editor = VeldtoneAudioProcessorEditor;

    static veldtone::ControlPanel& controls (Editor& e)          { return e.controls; }
    static veldtone::BarRowInput& barRow (Editor& e)             { return e.barRow; }
    static const veldtone::BarRowInput& barRow (const Editor& e) { return e.barRow; }
    static veldtone::EditorMenus& menus (Editor& e)              { return e.menus; }
    static const veldtone::EditorMenus& menus (const Editor& e)  { return e.menus; }
    static veldtone::MidiLearnMenu& learnMenu (Editor& e)        { return e.learnMenu; }
    static veldtone::EditorPoll& poll (Editor& e)                { return e.poll; }
    static const veldtone::EditorPoll& poll (const Editor& e)    { return e.poll; }
    static veldtone::WindowPicture& picture (Editor& e)             { return e.picture; }
    static const veldtone::WindowPicture& picture (const Editor& e) { return e.picture; }
    static const veldtone::WindowSizeSaver& sizeSaver (const Editor& e) { return e.sizeSaver; }
    static veldtone::RepaintRequests& repaints (Editor& e)       { return e.repaints; }
    static const VeldtoneLookAndFeel& lookAndFeel (const Editor& e) { return e.lookAndFeel; }

    static Skin skin (const Editor& e)        { return e.skin; }
    static bool logoPressed (const Editor& e) { return e.logoPressed; }
};

namespace veldtone::testing
{

struct EditorProbe : VeldtoneEditorTestAccess
{
    static const WindowLayout& layout (const Editor& e) { return picture (e).scene().layout; }

    static juce::Rectangle<float> headerArea (const Editor& e)      { return layout (e).headerArea; }
    static juce::Rectangle<float> logoArea (const Editor& e)        { return layout (e).logoArea; }
    static juce::Rectangle<float> performanceArea (const Editor& e) { return layout (e).performanceArea; }
    static juce::Rectangle<float> toneArea (const Editor& e)        { return layout (e).toneArea; }
    static juce::Rectangle<float> ambienceArea (const Editor& e)    { return layout (e).ambienceArea; }
    static juce::Rectangle<float> malletArea (const Editor& e)      { return layout (e).malletArea; }
    static juce::Rectangle<float> barArea (const Editor& e)         { return layout (e).barArea; }
    static juce::Rectangle<float> versionArea (const Editor& e)     { return layout (e).versionArea; }
    static juce::Rectangle<float> barBounds (const Editor& e, int i) { return layout (e).barBounds[(size_t) i]; }

    static Skin defaultSkinChoice (const Editor& e) { return menus (e).defaultSkin(); }

    static juce::ComboBox& presetBox (Editor& e) { return controls (e).programBox(); }
    static juce::Label& presetLabel (Editor& e)  { return *controls (e).hiddenLabels()[0]; }

    /** The nine sliders in parameter order. */
    static std::array<juce::Slider*, 9> sliders (Editor& e) { return controls (e).sliders(); }
    /** The seven knobs and their read-outs, timbre first. */
    static std::array<juce::Slider*, 7> knobs (Editor& e)      { return controls (e).knobs(); }
    static std::array<juce::Label*, 7> valueLabels (Editor& e) { return controls (e).valueLabels(); }
    static juce::Label& velocitySensitivityLabel (Editor& e)   { return *controls (e).hiddenLabels()[1]; }
    static juce::Label& dynamicsLabel (Editor& e)              { return *controls (e).hiddenLabels()[2]; }

    static int heldNote (const Editor& e)           { return barRow (e).heldNote(); }
    static bool sizeSavePending (const Editor& e)   { return sizeSaver (e).isSavePending(); }
    static int sizeSaveCountdown (const Editor& e)  { return sizeSaver (e).pollsUntilSave(); }
    static WindowSize savedSize (const Editor& e)   { return sizeSaver (e).savedSize(); }
    static WindowSize pendingSize (const Editor& e) { return sizeSaver (e).pendingSize(); }

    static KeyboardPlay& keyboardPlay (Editor& e) { return barRow (e).keyboard(); }
    static juce::KeyListener& sliderKeys (Editor& e) { return controls (e).sliderKeyListener(); }
    static juce::Component* nextInFocusOrder (Editor& e, const juce::Component* focused, bool forwards)
    {
        return controls (e).nextInFocusOrder (focused, forwards);
    }
    static BarButton& barButton (Editor& e, int i) { return barRow (e).button (i); }

    /** One of the editor's polls (about every 33 ms on screen). */
    static void tick (Editor& e) { poll (e).poll(); }
    static unsigned int pollsDone (const Editor& e) { return poll (e).pollsDone(); }

    /** Lets observer see every area the editor asks to have repainted. */
    static void observeRepaints (Editor& e, std::function<void (juce::Rectangle<int>)> observer)
    {
        repaints (e).setObserver (std::move (observer));
    }
    static juce::Rectangle<int> barRepaintArea (const Editor& e, int i) { return picture (e).barRepaintArea (i); }

    static juce::PopupMenu skinMenu (Editor& e) { return menus (e).createMenu(); }
    /** What the open menu calls with its result; it outlives the editor and then does nothing. */
    static std::function<void (int)> skinMenuHandler (Editor& e) { return menus (e).resultHandler(); }
    /** The MIDI learn menu of the control with this index (parameter order), and what it calls when closed. */
    static juce::PopupMenu learnMenuOf (Editor& e, int control) { return learnMenu (e).createMenu (control); }
    static std::function<void (int)> learnMenuHandler (Editor& e, int control) { return learnMenu (e).resultHandler (control); }

    static juce::String loadTuningFile (Editor& e, const juce::File& file, bool keyboardMap)
    {
        return menus (e).loadTuningFile (file, keyboardMap);
    }
};

} // namespace veldtone::testing
