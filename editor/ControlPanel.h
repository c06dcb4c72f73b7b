#pragma once

#include "editor/KeyboardPlay.h"
#include "editor/KnobPopUps.h"
#include "editor/MenuClickSlider.h"
#include "processor/VeldtoneAudioProcessor.h"
#include "rendering/Skin.h"
#include "rendering/WindowLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace veldtone
{

/** The controls the user sets: the program box, the nine sliders attached
    to the processor's parameters with their drag pop-ups, and the read-outs
    under the seven knobs; their names and descriptions for screen readers,
    the slider keys and the order Tab takes through them.

    Its components are children of the editor it is made for (made so in the
    framework's child order: the hidden "PRESET" caption, the program box,
    then each slider followed by its label), placed from the window's layout
    and coloured for the skin shown. The pop-ups show over the editor.
*/
class ControlPanel
{
public:
    static constexpr int numSliders = 9, numKnobs = WindowLayout::numKnobs;

    ControlPanel (juce::Component& editor, VeldtoneAudioProcessor& processor);
    ~ControlPanel();

    /** Puts every control where the layout says. */
    void place (const WindowLayout& layout);

    /** Gives the program box and the read-outs the skin's colours and brings
        the read-outs up to date. The editor then tells its children that the
        look-and-feel changed. */
    void applySkinColours (Skin skin);

    /** Writes the knobs' values into their read-outs where a value changed. */
    void updateValueLabels();

    /** Shows the processor's current program in the box, without applying it again. */
    void showCurrentProgram();

    /** The program box and the nine sliders: the order Tab takes. */
    std::array<juce::Component*, 1 + numSliders> focusOrder() noexcept;

    /** Where Tab (forwards) or Shift-Tab goes from focused: from the editor
        itself, or from outside the controls, to the first or the last; from
        the ends around to the other end. */
    juce::Component* nextInFocusOrder (const juce::Component* focused, bool forwards) noexcept;

    juce::ComboBox& programBox() noexcept { return presetBox; }

    /** The nine sliders in parameter order. */
    std::array<juce::Slider*, numSliders> sliders() noexcept;

    /** The seven knobs and their read-outs, timbre first. */
    std::array<juce::Slider*, numKnobs> knobs() noexcept;
    std::array<juce::Label*, numKnobs> valueLabels() noexcept;

    /** The labels that stay hidden: the "PRESET" caption (the artwork shows
        it) and the two beside the horizontal sliders. */
    std::array<juce::Label*, 3> hiddenLabels() noexcept { return { &presetLabel, &velocitySensitivityLabel, &dynamicsLabel }; }

    /** The arrow and page keys on a focused slider. */
    juce::KeyListener& sliderKeyListener() noexcept { return sliderKeys; }

    /** A slider's value shown for a while (its timer running), then hidden again. */
    struct TimedReadout : juce::Label, juce::Timer
    {
        static constexpr int shownMs = 2000; // as long as the knobs' hover pop-up stays

        void show (const juce::String& text);
        void timerCallback() override;
    };

    /** The value shown for a horizontal slider (velocity sensitivity first)
        while keys move it: the knobs have their read-outs and a drag has its
        pop-up, a key step shows this for a while. Hidden otherwise. */
    std::array<TimedReadout*, 2> sliderReadouts() noexcept { return { &velocitySensitivityReadout, &dynamicsReadout }; }

private:
    void setUpLinearSlider (juce::Slider& slider, juce::Label& label);
    void setUpRotaryKnob (juce::Slider& slider, juce::Label& valueLabel);
    void setUpForScreenReaders();
    void showKeyStep (juce::Slider& slider);

    juce::Component& editor;
    VeldtoneAudioProcessor& processor;
    SliderKeys sliderKeys;

    juce::ComboBox presetBox;
    juce::Label presetLabel;

    // The right button is the MIDI learn menu's (MidiLearnMenu).
    MenuClickSlider velocitySensitivitySlider, dynamicsSlider, timbreSlider, brightnessSlider, malletHardnessSlider,
                    dampingSlider, reverbMixSlider, delayTimeSlider, stereoSpreadSlider;

    juce::Label velocitySensitivityLabel, dynamicsLabel;
    juce::Label timbreValueLabel, brightnessValueLabel, malletHardnessValueLabel, dampingValueLabel,
                reverbMixValueLabel, delayTimeValueLabel, stereoSpreadValueLabel;
    TimedReadout velocitySensitivityReadout, dynamicsReadout;

    // After the sliders they attach: they go first.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numSliders> attachments;

    /** The knob values the read-outs were last written from (NaN: not yet). */
    std::array<double, numKnobs> shownKnobValues;

    // Last, so that it stops watching before the knobs go.
    KnobPopUps knobPopUps;

    JUCE_DECLARE_NON_COPYABLE (ControlPanel)
};

} // namespace veldtone
