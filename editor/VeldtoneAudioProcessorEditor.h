#pragma once

#include "editor/BarButtons.h"
#include "editor/DesignCanvas.h"
#include "editor/KeyboardPlay.h"
#include "editor/UiSettings.h"
#include "engine/Bars.h"
#include "processor/VeldtoneAudioProcessor.h"
#include "rendering/Skin.h"
#include "rendering/VeldtoneLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

struct VeldtoneEditorTestAccess;

/** The plug-in's window: the current skin's artwork with the program box,
    nine sliders and seven value read-outs placed on it, and the thirteen bars
    that play notes when pressed. Everything is laid out on the skin's design
    canvas and stretched to the window in x and y separately.
*/
class VeldtoneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Timer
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

    void timerCallback() override;

    void releaseHeldNote();
    void setUpKeyboardAndScreenReader();
    void moveFocus (bool forwards);
    juce::Component* nextInFocusOrder (const juce::Component* focused, bool forwards) noexcept;
    std::array<juce::Component*, 10> focusOrder() noexcept;
    void setupLinearSlider (juce::Slider& slider, juce::Label& label);
    void setupRotaryKnob (juce::Slider& slider, juce::Label& valueLabel);
    void placeValueLabel (juce::Label& label, const veldtone::design::Rect& designBounds, float sx, float sy, float fontScale);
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
    // Painting
    void drawBackground (juce::Graphics&) const;
    void drawHeader (juce::Graphics&) const;
    void drawSectionPanel (juce::Graphics&, juce::Rectangle<float> area, const juce::String& title) const;
    void drawMalletEmblem (juce::Graphics&) const;
    void drawVersionBadge (juce::Graphics&) const;
    void drawBars (juce::Graphics&) const;
    void drawBarRow (juce::Graphics&) const; // the thirteen bars alone, without frame and rails
    void drawCrystalBar (juce::Graphics&, juce::Rectangle<float> bounds, int index, bool lit) const;
    void drawWoodBar (juce::Graphics&, juce::Rectangle<float> bounds, int index, bool lit) const;
    void drawBarHighlights (juce::Graphics&) const;

    //==============================================================================
    VeldtoneAudioProcessor& audioProcessor;
    VeldtoneLookAndFeel lookAndFeel;

    Skin skin = Skins::cosmic;
    Skin defaultSkinChoice = Skins::cosmic;

    juce::Image cosmicLogo, woodenLogo, cosmicBackground, woodenBackground;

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

    juce::Rectangle<float> headerArea, logoArea, performanceArea, toneArea, ambienceArea, malletArea, barArea, versionArea;
    std::array<juce::Rectangle<float>, veldtone::numBars> barBounds;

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

    // The current skin's artwork already stretched to the window, remade when
    // the size, the skin or the image changes, so a repaint is one plain copy.
    juce::Image scaledArtwork, scaledArtworkSource;

    // Without artwork: the procedural picture's still part (everything but the
    // bars), kept the same way and remade when the size, the skin or the logo changes.
    juce::Image proceduralBackdrop, proceduralBackdropLogo;
    Skin proceduralBackdropSkin = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeldtoneAudioProcessorEditor)
};
