/*
 * Builds, places and colours the editor's controls and keeps what they show in step with the
 * processor. Slider values travel through the parameter attachments, while the program box calls
 * the processor directly and is refreshed without notification, so showing a program does not
 * apply it. The arrays from sliders(), knobs() and valueLabels() tie the parts together by index,
 * so their order has to match the parameter table, the descriptions and the layout. Knob read-outs
 * are rewritten when a value differs from the one last shown; the horizontal sliders' read-outs
 * appear only after a key step.
 */
#include "editor/ControlPanel.h"

#include "processor/Parameters.h"
#include "rendering/JuceCompat.h"
#include "rendering/Palette.h"

#include <algorithm>
#include <limits>

namespace veldtone
{
namespace
{
/** What each of the nine controls does to the sound, in parameter order. */
constexpr std::array<const char*, numParameters> controlDescriptions {
    "How much the strength of a note changes its loudness; at zero every note sounds equally loud",
    "The shape of the response to note strength, from a steep curve to a gentle one; also raises the output level",
    "Level of the upper partials above about 1.7 kHz, from subdued to ringing",
    "Corner of the low-pass filter after the bars, from dark (700 Hz) to open (17.5 kHz)",
    "Hardness of the mallet: harder strikes have a quicker attack and a brighter tone",
    "How quickly the bars stop ringing, and how soon a released note fades; also damps the reverb",
    "Amount of reverb mixed in with the dry sound",
    "Time of the stereo echo in milliseconds; zero turns the echo off",
    "Width of the stereo image, from mono through normal (1) to extra wide (2)",
};
} // namespace

ControlPanel::ControlPanel (juce::Component& editorComponent, VeldtoneAudioProcessor& processorToControl)
    : editor (editorComponent), processor (processorToControl),
      knobPopUps (editorComponent, { &timbreSlider, &brightnessSlider, &malletHardnessSlider, &dampingSlider,
                                     &reverbMixSlider, &delayTimeSlider, &stereoSpreadSlider })
{
    // NaN compares unequal to every number, so the first updateValueLabels() writes all the
    // read-outs, even for a knob that stands at 0.
    shownKnobValues.fill (std::numeric_limits<double>::quiet_NaN());

    presetLabel.setText ("PRESET", juce::dontSendNotification);
    presetLabel.setFont (makeFont (13.0f, juce::Font::bold));
    editor.addAndMakeVisible (presetLabel);

    // Item ids start at 1 because a ComboBox uses 0 for "nothing selected": program index 0 has id
    // 1, and the handler below subtracts 1 again.
    presetBox.addItemList (VeldtoneAudioProcessor::getFactoryPresetNames(), 1);
    presetBox.setJustificationType (juce::Justification::centredLeft);
    // Selected silently and before onChange is set: opening the editor must not apply the program
    // over parameter values that have been changed since it was chosen.
    presetBox.setSelectedId (processor.currentPresetIndex.load() + 1, juce::dontSendNotification);
    presetBox.onChange = [this]
    {
        const auto id = presetBox.getSelectedId();

        if (id > 0)
            processor.applyFactoryPreset (id - 1);
    };
    presetBox.setTitle ("Preset");
    editor.addAndMakeVisible (presetBox);

    setUpLinearSlider (velocitySensitivitySlider, velocitySensitivityLabel);
    setUpLinearSlider (dynamicsSlider, dynamicsLabel);

    const auto rotary = knobs();
    const auto labels = valueLabels();

    for (size_t i = 0; i < rotary.size(); ++i)
        setUpRotaryKnob (*rotary[i], *labels[i]);

    // This has to follow the loop above, since setUpRotaryKnob() gives every knob three decimals.
    delayTimeSlider.setNumDecimalPlacesToDisplay (0);
    delayTimeSlider.setTextValueSuffix (" ms");

    const auto all = sliders();

    for (size_t i = 0; i < all.size(); ++i)
    {
        const auto& info = parameterTable[i];
        // Index i picks both the table row and the slider, so a different order in sliders() would
        // attach a slider to the wrong parameter. The attachment also gives the slider its
        // parameter's range and current value.
        attachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameterState, info.id, *all[i]);
        // setUpForScreenReaders() builds the read-outs' names from these titles, so they must be
        // set before it runs.
        all[i]->setTitle (info.name);
    }

    // The "PRESET" caption was made visible when it was added above, and this hides it again.
    for (auto* label : hiddenLabels())
        label->setVisible (false);

    for (auto* label : labels)
    {
        label->setVisible (true);
        label->setInterceptsMouseClicks (false, false); // clicks fall through to the editor
        label->setOpaque (true);
    }

    for (auto* readout : sliderReadouts())
    {
        readout->setJustificationType (juce::Justification::centred);
        readout->setInterceptsMouseClicks (false, false);
        readout->setOpaque (true);
        // Added without being made visible: it stays hidden until show() is called.
        editor.addChildComponent (*readout);
    }
    sliderKeys.onMoved = [this] (juce::Slider& slider) { showKeyStep (slider); };

    setUpForScreenReaders();
}

ControlPanel::~ControlPanel() = default;

std::array<juce::Slider*, ControlPanel::numSliders> ControlPanel::sliders() noexcept
{
    return { &velocitySensitivitySlider, &dynamicsSlider, &timbreSlider, &brightnessSlider, &malletHardnessSlider,
             &dampingSlider, &reverbMixSlider, &delayTimeSlider, &stereoSpreadSlider };
}

// The same sliders as sliders() from index 2 on, without the two horizontal ones.
std::array<juce::Slider*, ControlPanel::numKnobs> ControlPanel::knobs() noexcept
{
    return { &timbreSlider, &brightnessSlider, &malletHardnessSlider, &dampingSlider,
             &reverbMixSlider, &delayTimeSlider, &stereoSpreadSlider };
}

std::array<juce::Label*, ControlPanel::numKnobs> ControlPanel::valueLabels() noexcept
{
    return { &timbreValueLabel, &brightnessValueLabel, &malletHardnessValueLabel, &dampingValueLabel,
             &reverbMixValueLabel, &delayTimeValueLabel, &stereoSpreadValueLabel };
}

void ControlPanel::setUpLinearSlider (juce::Slider& slider, juce::Label& label)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The pop-up shows on a drag but not on hover. With the editor as its parent it is a child
    // component there, not a desktop window of its own.
    slider.setPopupDisplayEnabled (true, false, &editor, 2000);
    editor.addAndMakeVisible (slider);
    editor.addChildComponent (label);
}

void ControlPanel::setUpRotaryKnob (juce::Slider& slider, juce::Label& valueLabel)
{
    constexpr float pi = juce::MathConstants<float>::pi;

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // Angles run clockwise from the top: 1.25 pi is 225 degrees, at the lower left, and 2.75 pi is
    // 495 degrees, at the lower right. The sweep is 270 degrees with its middle, 2 pi, pointing
    // straight up; the last argument stops a drag at the ends instead of wrapping round.
    slider.setRotaryParameters (1.25f * pi, 2.75f * pi, true);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setNumDecimalPlacesToDisplay (3);
    slider.setMouseDragSensitivity (180);
    slider.setPopupDisplayEnabled (true, true, &editor, 2000);
    editor.addAndMakeVisible (slider);

    valueLabel.setText ({}, juce::dontSendNotification);
    valueLabel.setJustificationType (juce::Justification::centred);
    editor.addAndMakeVisible (valueLabel);
}

void ControlPanel::setUpForScreenReaders()
{
    const auto order = focusOrder();

    for (size_t i = 0; i < order.size(); ++i)
    {
        order[i]->setWantsKeyboardFocus (true);
        // JUCE reads 0 as "no explicit order", so the numbers start at 1: the program box gets 1
        // and the last slider 10.
        order[i]->setExplicitFocusOrder ((int) i + 1);
    }

    presetBox.setDescription ("Factory program: choosing one sets all nine controls");

    const auto all = sliders();

    for (size_t i = 0; i < all.size(); ++i)
    {
        all[i]->setDescription (controlDescriptions[i]);
        // The slider does not own its listener. sliderKeys is declared before the sliders, so it
        // is destroyed after them.
        all[i]->addKeyListener (&sliderKeys);
    }

    const auto rotary = knobs();
    const auto labels = valueLabels();

    for (size_t i = 0; i < rotary.size(); ++i)
    {
        labels[i]->setTitle (rotary[i]->getTitle() + " value");
        labels[i]->setDescription ("Current value of " + rotary[i]->getTitle());
    }
}

//==============================================================================
void ControlPanel::place (const WindowLayout& layout)
{
    presetBox.setBounds (layout.presetBox);
    velocitySensitivitySlider.setBounds (layout.velocitySensitivitySlider);
    dynamicsSlider.setBounds (layout.dynamicsSlider);

    const auto rotary = knobs();
    const auto labels = valueLabels();

    for (size_t i = 0; i < rotary.size(); ++i)
    {
        rotary[i]->setBounds (layout.knobs[i]);
        labels[i]->setBounds (layout.valueLabels[i]);
        // The font height comes from the layout, so it is set anew with every placement, along
        // with the bounds.
        labels[i]->setFont (makeFont (layout.valueFontHeight));
    }

    for (auto* label : hiddenLabels())
        label->setBounds (0, 0, 0, 0);

    velocitySensitivityReadout.setBounds (layout.velocitySensitivityReadout);
    dynamicsReadout.setBounds (layout.dynamicsReadout);
    for (auto* readout : sliderReadouts())
        readout->setFont (makeFont (layout.valueFontHeight));
}

void ControlPanel::showKeyStep (juce::Slider& slider)
{
    // The knobs show their values all the time; the horizontal sliders only
    // in a pop-up while dragged, so a key step shows theirs here.
    auto* readout = &slider == &velocitySensitivitySlider ? &velocitySensitivityReadout
                  : &slider == &dynamicsSlider            ? &dynamicsReadout
                                                          : nullptr;
    // A knob leaves this null, and its key step shows nothing extra.
    if (readout != nullptr)
        readout->show (slider.getTextFromValue (slider.getValue()));
}

void ControlPanel::TimedReadout::show (const juce::String& text)
{
    setText (text, juce::dontSendNotification);
    setVisible (true);
    // Brought forward without taking the keyboard focus, which has to stay on the slider for the
    // next key step to reach it.
    toFront (false);
    // Starting a running timer again restarts its interval, so during a run of key steps the
    // read-out stays and goes 2 seconds after the last one.
    startTimer (shownMs);
}

void ControlPanel::TimedReadout::timerCallback()
{
    // Stopping here makes the repeating timer fire once per show().
    stopTimer();
    setVisible (false);
}

void ControlPanel::applySkinColours (Skin skin)
{
    const bool cosmic = Skins::isCosmic (skin);

    const auto text = cosmic ? Palette::starlight : Palette::cream;
    // Both backgrounds have full alpha (0xFF). The read-outs are set opaque, so JUCE does not
    // paint what lies behind them, and a translucent colour would leave their background
    // undefined.
    const auto labelBackground = juce::Colour (cosmic ? 0xFF08071Fu : 0xFF261D15u);
    const auto labelOutline = cosmic ? Palette::violet.withAlpha ((juce::uint8) 0xE0) : Palette::brass.withAlpha ((juce::uint8) 0xB8);

    const auto colourReadout = [&] (juce::Label& label)
    {
        label.setColour (juce::Label::textColourId, text);
        label.setColour (juce::Label::backgroundColourId, labelBackground);
        label.setColour (juce::Label::outlineColourId, labelOutline);
    };

    for (auto* label : valueLabels())
        colourReadout (*label);
    for (auto* readout : sliderReadouts())
        colourReadout (*readout);

    presetBox.setColour (juce::ComboBox::textColourId, text);
    presetBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (cosmic ? 0xFF0A082Au : 0xFF2A261Fu));
    presetBox.setColour (juce::ComboBox::outlineColourId,
                         cosmic ? Palette::violet.withAlpha ((juce::uint8) 0xE6) : Palette::brass.withAlpha ((juce::uint8) 0xB8));

    updateValueLabels();
}

void ControlPanel::updateValueLabels()
{
    const auto rotary = knobs();
    const auto labels = valueLabels();

    for (size_t i = 0; i < rotary.size(); ++i)
    {
        // A read-out's text follows from its knob's value alone: an unchanged
        // value keeps its text, without formatting it again.
        const auto value = rotary[i]->getValue();
        if (value == shownKnobValues[i])
            continue;

        shownKnobValues[i] = value;
        // A delay time of 249.6 reads "250 ms", while another knob at 0.25 reads "0.250".
        const auto text = rotary[i] == &delayTimeSlider ? juce::String (juce::roundToInt (value)) + " ms"
                                                        : juce::String (value, 3);
        labels[i]->setText (text, juce::dontSendNotification);
    }
}

void ControlPanel::showCurrentProgram()
{
    const int target = processor.currentPresetIndex.load() + 1;

    if (presetBox.getSelectedId() != target)
        presetBox.setSelectedId (target, juce::dontSendNotification);
}

//==============================================================================
std::array<juce::Component*, 1 + ControlPanel::numSliders> ControlPanel::focusOrder() noexcept
{
    const auto all = sliders();
    std::array<juce::Component*, 1 + numSliders> order {};
    order[0] = &presetBox;

    for (size_t i = 0; i < all.size(); ++i)
        order[i + 1] = all[i];

    return order;
}

juce::Component* ControlPanel::nextInFocusOrder (const juce::Component* focused, bool forwards) noexcept
{
    const auto order = focusOrder();
    const auto found = std::find (order.begin(), order.end(), focused);
    const auto count = (int) order.size();

    // Used when focused is not one of the controls, null included: forwards starts at the program
    // box, backwards at the last slider.
    int next = forwards ? 0 : count - 1;

    // Going back adds count - 1 instead of subtracting 1, because % on a negative number gives a
    // negative result in C++. With 10 entries, back from 0 is (0 + 9) % 10 = 9, back from 3 is 12
    // % 10 = 2, and forwards from 9 is 10 % 10 = 0.
    if (found != order.end())
        next = ((int) (found - order.begin()) + (forwards ? 1 : count - 1)) % count;

    return order[(size_t) next];
}

} // namespace veldtone
