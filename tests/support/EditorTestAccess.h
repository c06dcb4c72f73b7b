#pragma once

// Lets the editor tests reach the editor's private layout and state, and
// drive its polling by hand.

#include "editor/VeldtoneAudioProcessorEditor.h"

#include "support/HeadlessDisplay.h"

struct VeldtoneEditorTestAccess
{
    using Editor = VeldtoneAudioProcessorEditor;

    static Skin skin (const Editor& e)                 { return e.skin; }
    static Skin defaultSkinChoice (const Editor& e)    { return e.defaultSkinChoice; }
    static const VeldtoneLookAndFeel& lookAndFeel (const Editor& e) { return e.lookAndFeel; }

    static juce::Rectangle<float> headerArea (const Editor& e)      { return e.layout().headerArea; }
    static juce::Rectangle<float> logoArea (const Editor& e)        { return e.layout().logoArea; }
    static juce::Rectangle<float> performanceArea (const Editor& e) { return e.layout().performanceArea; }
    static juce::Rectangle<float> toneArea (const Editor& e)        { return e.layout().toneArea; }
    static juce::Rectangle<float> ambienceArea (const Editor& e)    { return e.layout().ambienceArea; }
    static juce::Rectangle<float> malletArea (const Editor& e)      { return e.layout().malletArea; }
    static juce::Rectangle<float> barArea (const Editor& e)         { return e.layout().barArea; }
    static juce::Rectangle<float> versionArea (const Editor& e)     { return e.layout().versionArea; }
    static juce::Rectangle<float> barBounds (const Editor& e, int i) { return e.layout().barBounds[(size_t) i]; }

    static juce::ComboBox& presetBox (Editor& e) { return e.presetBox; }
    static juce::Label& presetLabel (Editor& e)  { return e.presetLabel; }

    /** The nine sliders in parameter order. */
    static std::array<juce::Slider*, 9> sliders (Editor& e) { return e.parameterSliders(); }
    /** The seven knobs and their read-outs, timbre first. */
    static std::array<juce::Slider*, 7> knobs (Editor& e)      { return e.rotaryKnobs(); }
    static std::array<juce::Label*, 7> valueLabels (Editor& e) { return e.valueLabels(); }
    static juce::Label& velocitySensitivityLabel (Editor& e)   { return e.velocitySensitivityLabel; }
    static juce::Label& dynamicsLabel (Editor& e)              { return e.dynamicsLabel; }

    static int heldNote (const Editor& e)        { return e.heldNote; }
    static bool logoPressed (const Editor& e)    { return e.logoPressed; }
    static bool sizeSavePending (const Editor& e) { return e.sizeSavePending; }
    static int sizeSaveCountdown (const Editor& e) { return e.sizeSaveCountdown; }
    static veldtone::WindowSize savedSize (const Editor& e)   { return e.savedSize; }
    static veldtone::WindowSize pendingSize (const Editor& e) { return e.pendingSize; }

    static veldtone::KeyboardPlay& keyboardPlay (Editor& e) { return e.keyboardPlay; }
    static juce::KeyListener& sliderKeys (Editor& e)         { return e.sliderKeys; }
    static juce::Component* nextInFocusOrder (Editor& e, const juce::Component* focused, bool forwards)
    {
        return e.nextInFocusOrder (focused, forwards);
    }
    static veldtone::BarButton& barButton (Editor& e, int i) { return e.barButtons[(size_t) i]; }

    static void tick (Editor& e) { e.poll(); }
    static unsigned int pollsDone (const Editor& e) { return e.pollsDone; }
    static void observeRepaints (Editor& e, std::function<void (juce::Rectangle<int>)> observer)
    {
        e.repaintObserver = std::move (observer);
    }
    static juce::Rectangle<int> barRepaintArea (const Editor& e, int i) { return e.picture.barRepaintArea (i); }
    static juce::PopupMenu skinMenu (Editor& e) { return e.createSkinMenu(); }
    static void chooseFromSkinMenu (juce::Component::SafePointer<Editor> e, int result) { Editor::skinMenuChosen (e, result); }
    static juce::String loadTuningFile (Editor& e, const juce::File& file, bool keyboardMap) { return e.loadTuningFile (file, keyboardMap); }
};
