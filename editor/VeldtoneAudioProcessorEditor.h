#pragma once

#include "editor/BarButtons.h"
#include "editor/DesignCanvas.h"
#include "editor/KeyboardPlay.h"
#include "editor/UiSettings.h"
#include "engine/Bars.h"
#include "processor/VeldtoneAudioProcessor.h"
#include "rendering/WindowPicture.h"
#include "rendering/Skin.h"
#include "rendering/VeldtoneLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

struct VeldtoneEditorTestAccess;

/** The plug-in's window: the current skin's artwork with the program box,
    nine sliders and seven value read-outs placed on it, and the thirteen bars
    that play notes when pressed. Everything is laid out on the skin's design
    canvas and stretched to the window in x and y separately.
*/
class VeldtoneAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VeldtoneAudioProcessorEditor (VeldtoneAudioProcessor&);
    ~VeldtoneAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Keyboard: Tab moves between the program box and the nine sliders, the
    // letter row plays the bars, everything else goes back to the host.
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    //==============================================================================
    /** Shows another skin; with makeDefault it is also saved as the skin the next editor opens with. */
    void selectSkin (Skin newSkin, bool makeDefault);

    /** Opens the menu that makes a skin the default, at a point in editor coordinates. */
    void showSkinMenu (juce::Point<int> position);

    /** The MIDI note of the bar under the point (left and top edges included, right and bottom not), or -1. */
    int noteAtPosition (juce::Point<int> position) const;

    /** Gives the program box and the read-outs the current skin's colours, refreshes the read-outs and repaints. */
    void applyChildColours();

    /** Writes the rotary knobs' values into their read-outs. */
    void updateValueLabels();

private:
    friend struct VeldtoneEditorTestAccess;
    friend struct VeldtonePaintingTestAccess;

    /** What the editor looks at about 30 times a second: the program box,
        the read-outs, a deferred save of the window's size, the tuning's name
        and the bars that light while their notes sound. */
    void poll();

    /** Called at each refresh of the display the editor is on; polls at the
        first refresh at least pollIntervalMs after the last poll. Riding the
        refresh the window runs anyway costs no wake-up of its own, and what a
        poll asks to repaint is painted in the same refresh. */
    void onDisplayRefresh();
    static constexpr juce::uint32 pollIntervalMs = 33;

    /** Asks for area (editor coordinates) to be repainted; every repaint the
        editor asks for itself goes through here. */
    void requestRepaint (juce::Rectangle<int> area);

    /** Repaints the bars whose lit state changed since the last tick, or whose
        area was painted meanwhile in a state other than the one the last tick saw. */
    void repaintChangedBars();

    /** The bars lit now: a bar is lit from its note-on to its note-off on any MIDI channel. */
    veldtone::BarLights barsLitNow() const;

    /** Repaints when the processor's tuning is no longer the one the badge names. */
    void showTuningName();

    const veldtone::WindowLayout& layout() const noexcept { return picture.scene().layout; }

    void releaseHeldNote();
    void setUpKeyboardAndScreenReader();
    void moveFocus (bool forwards);
    juce::Component* nextInFocusOrder (const juce::Component* focused, bool forwards) noexcept;
    std::array<juce::Component*, 10> focusOrder() noexcept;
    void setupLinearSlider (juce::Slider& slider, juce::Label& label);
    void setupRotaryKnob (juce::Slider& slider, juce::Label& valueLabel);
    juce::PopupMenu createSkinMenu();
    static void skinMenuChosen (juce::Component::SafePointer<VeldtoneAudioProcessorEditor> editor, int result);

    /** Asks for a .scl (or .kbm) file with the framework's asynchronous
        chooser and loads it; a refused file is reported in a message box. */
    void chooseTuningFile (bool keyboardMap);
    juce::String loadTuningFile (const juce::File& file, bool keyboardMap);
    std::unique_ptr<juce::FileChooser> tuningChooser;

    std::array<juce::Slider*, 9> parameterSliders() noexcept;
    std::array<juce::Slider*, veldtone::design::numKnobs> rotaryKnobs() noexcept;
    std::array<juce::Label*, veldtone::design::numKnobs> valueLabels() noexcept;

    //==============================================================================
    VeldtoneAudioProcessor& audioProcessor;
    VeldtoneLookAndFeel lookAndFeel;

    Skin skin = Skins::cosmic;
    Skin defaultSkinChoice = Skins::cosmic;

    juce::ComboBox presetBox;
    juce::Label presetLabel;

    juce::Slider velocitySensitivitySlider, dynamicsSlider, timbreSlider, brightnessSlider, malletHardnessSlider,
                 dampingSlider, reverbMixSlider, delayTimeSlider, stereoSpreadSlider;

    juce::Label velocitySensitivityLabel, dynamicsLabel;
    juce::Label timbreValueLabel, brightnessValueLabel, malletHardnessValueLabel, dampingValueLabel,
                reverbMixValueLabel, delayTimeValueLabel, stereoSpreadValueLabel;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    std::unique_ptr<SliderAttachment> velocitySensitivityAttachment, dynamicsAttachment, timbreAttachment,
                                      brightnessAttachment, malletHardnessAttachment, dampingAttachment,
                                      reverbMixAttachment, delayTimeAttachment, stereoSpreadAttachment;

    veldtone::KeyboardPlay keyboardPlay { audioProcessor.keyboardState };
    veldtone::SliderKeys sliderKeys;
    std::unique_ptr<veldtone::StandaloneFocus> standaloneFocus;
    veldtone::BarButtons barButtons { audioProcessor.keyboardState };

    int heldNote = -1;
    bool logoPressed = false;
    bool layoutReady = false;
    bool sizeSavePending = false;
    int sizeSaveCountdown = 0;
    veldtone::WindowSize pendingSize { 1280, 768 };
    veldtone::WindowSize savedSize { 1280, 768 };

    // Sees every area the editor asks to repaint (for checking that the
    // partial repaints build up the full picture).
    std::function<void (juce::Rectangle<int>)> repaintObserver;

    // The picture behind the controls, and the tuning the badge names (empty
    // for equal temperament) as the last poll saw it.
    veldtone::WindowPicture picture;
    juce::String shownTuning;
    unsigned int shownTuningChange = 0;

    /** The knob values the read-outs were last written from (NaN: not yet). */
    std::array<double, veldtone::design::numKnobs> shownKnobValues = []
    {
        std::array<double, veldtone::design::numKnobs> values;
        values.fill (std::numeric_limits<double>::quiet_NaN());
        return values;
    }();
    juce::uint32 lastPollTime = 0;
    unsigned int pollsDone = 0; // read by tests
    juce::VBlankAttachment displayRefresh; // last: it goes first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeldtoneAudioProcessorEditor)
};
