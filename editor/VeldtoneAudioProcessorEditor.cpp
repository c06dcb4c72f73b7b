#include "editor/VeldtoneAudioProcessorEditor.h"

#include "editor/EditorLayout.h"
#include "processor/Parameters.h"
#include "rendering/JuceCompat.h"
#include "rendering/Palette.h"

//==============================================================================
VeldtoneAudioProcessorEditor::VeldtoneAudioProcessorEditor (VeldtoneAudioProcessor& p)
    : juce::AudioProcessorEditor (&p),
      audioProcessor (p)
{
    skin = defaultSkinChoice = veldtone::loadDefaultSkin();
    lookAndFeel.skin = skin;
    lookAndFeel.applySkinColours();

    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
    setResizable (true, true);
    setResizeLimits (veldtone::WindowLimits::minWidth, veldtone::WindowLimits::minHeight,
                     veldtone::WindowLimits::maxWidth, veldtone::WindowLimits::maxHeight);

    const auto size = veldtone::loadWindowSize();
    setSize (size.width, size.height);
    pendingSize = savedSize = size;

    picture.scene().images = veldtone::SkinImages::embedded();

    presetLabel.setText ("PRESET", juce::dontSendNotification);
    presetLabel.setFont (veldtone::makeFont (13.0f, juce::Font::bold));
    addAndMakeVisible (presetLabel);

    presetBox.addItemList (VeldtoneAudioProcessor::getFactoryPresetNames(), 1);
    presetBox.setJustificationType (juce::Justification::centredLeft);
    presetBox.setSelectedId (audioProcessor.currentPresetIndex.load() + 1, juce::dontSendNotification);
    presetBox.onChange = [this]
    {
        const auto id = presetBox.getSelectedId();

        if (id > 0)
            audioProcessor.applyFactoryPreset (id - 1);
    };
    presetBox.setTitle ("Preset");
    addAndMakeVisible (presetBox);

    setupLinearSlider (velocitySensitivitySlider, velocitySensitivityLabel);
    setupLinearSlider (dynamicsSlider, dynamicsLabel);

    const auto knobs = rotaryKnobs();
    const auto labels = valueLabels();

    for (size_t i = 0; i < knobs.size(); ++i)
        setupRotaryKnob (*knobs[i], *labels[i]);

    delayTimeSlider.setNumDecimalPlacesToDisplay (0);
    delayTimeSlider.setTextValueSuffix (" ms");

    std::array<std::unique_ptr<SliderAttachment>*, veldtone::numParameters> attachments {
        &velocitySensitivityAttachment, &dynamicsAttachment, &timbreAttachment, &brightnessAttachment,
        &malletHardnessAttachment, &dampingAttachment, &reverbMixAttachment, &delayTimeAttachment,
        &stereoSpreadAttachment
    };
    const auto sliders = parameterSliders();

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const auto& info = veldtone::parameterTable[i];
        *attachments[i] = std::make_unique<SliderAttachment> (audioProcessor.parameterState, info.id, *sliders[i]);
        sliders[i]->setTitle (info.name);
    }

    presetLabel.setVisible (false);
    velocitySensitivityLabel.setVisible (false);
    dynamicsLabel.setVisible (false);

    for (auto* label : labels)
    {
        label->setVisible (true);
        label->setInterceptsMouseClicks (false, false);
        label->setOpaque (true);
    }

    setUpKeyboardAndScreenReader();
    applyChildColours();

    picture.setLitBarsShown (barsLitNow());
    shownTuningChange = audioProcessor.getTuningChangeCount();
    shownTuning = audioProcessor.getTuningDescription();
    picture.scene().badgeSubtitle = shownTuning.isEmpty() ? veldtone::BadgeText::defaultSubtitle() : shownTuning;
    layoutReady = true;
    pendingSize = savedSize = { getWidth(), getHeight() };

    lastPollTime = juce::Time::getMillisecondCounter();
    displayRefresh = juce::VBlankAttachment (this, [this] { onDisplayRefresh(); });
}

VeldtoneAudioProcessorEditor::~VeldtoneAudioProcessorEditor()
{
    if (sizeSavePending)
        veldtone::saveWindowSize (pendingSize.width, pendingSize.height);

    // The component may go while the mouse still holds a bar down; its note
    // must not be left sounding.
    releaseHeldNote();
    keyboardPlay.releaseAll();
    standaloneFocus.reset();

    setLookAndFeel (nullptr);

    stereoSpreadAttachment.reset();
    delayTimeAttachment.reset();
    reverbMixAttachment.reset();
    dampingAttachment.reset();
    malletHardnessAttachment.reset();
    brightnessAttachment.reset();
    timbreAttachment.reset();
    dynamicsAttachment.reset();
    velocitySensitivityAttachment.reset();
}

//==============================================================================
std::array<juce::Slider*, 9> VeldtoneAudioProcessorEditor::parameterSliders() noexcept
{
    return { &velocitySensitivitySlider, &dynamicsSlider, &timbreSlider, &brightnessSlider, &malletHardnessSlider,
             &dampingSlider, &reverbMixSlider, &delayTimeSlider, &stereoSpreadSlider };
}

std::array<juce::Slider*, veldtone::design::numKnobs> VeldtoneAudioProcessorEditor::rotaryKnobs() noexcept
{
    return { &timbreSlider, &brightnessSlider, &malletHardnessSlider, &dampingSlider,
             &reverbMixSlider, &delayTimeSlider, &stereoSpreadSlider };
}

std::array<juce::Label*, veldtone::design::numKnobs> VeldtoneAudioProcessorEditor::valueLabels() noexcept
{
    return { &timbreValueLabel, &brightnessValueLabel, &malletHardnessValueLabel, &dampingValueLabel,
             &reverbMixValueLabel, &delayTimeValueLabel, &stereoSpreadValueLabel };
}

void VeldtoneAudioProcessorEditor::setupLinearSlider (juce::Slider& slider, juce::Label& label)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setPopupDisplayEnabled (true, false, this, 2000);
    addAndMakeVisible (slider);
    addChildComponent (label);
}

void VeldtoneAudioProcessorEditor::setupRotaryKnob (juce::Slider& slider, juce::Label& valueLabel)
{
    constexpr float pi = juce::MathConstants<float>::pi;

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setRotaryParameters (1.25f * pi, 2.75f * pi, true);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setNumDecimalPlacesToDisplay (3);
    slider.setMouseDragSensitivity (180);
    slider.setPopupDisplayEnabled (true, true, this, 2000);
    addAndMakeVisible (slider);

    valueLabel.setText ({}, juce::dontSendNotification);
    valueLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (valueLabel);
}

//==============================================================================
void VeldtoneAudioProcessorEditor::applyChildColours()
{
    const bool cosmic = Skins::isCosmic (skin);

    const auto text = cosmic ? Palette::starlight : Palette::cream;
    const auto labelBackground = juce::Colour (cosmic ? 0xFF08071Fu : 0xFF261D15u);
    const auto labelOutline = cosmic ? Palette::violet.withAlpha ((juce::uint8) 0xE0) : Palette::brass.withAlpha ((juce::uint8) 0xB8);

    for (auto* label : valueLabels())
    {
        label->setColour (juce::Label::textColourId, text);
        label->setColour (juce::Label::backgroundColourId, labelBackground);
        label->setColour (juce::Label::outlineColourId, labelOutline);
    }

    presetBox.setColour (juce::ComboBox::textColourId, text);
    presetBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (cosmic ? 0xFF0A082Au : 0xFF2A261Fu));
    presetBox.setColour (juce::ComboBox::outlineColourId,
                         cosmic ? Palette::violet.withAlpha ((juce::uint8) 0xE6) : Palette::brass.withAlpha ((juce::uint8) 0xB8));

    updateValueLabels();
    sendLookAndFeelChange();
    requestRepaint (getLocalBounds());
}

void VeldtoneAudioProcessorEditor::updateValueLabels()
{
    const auto knobs = rotaryKnobs();
    const auto labels = valueLabels();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        // A read-out's text follows from its knob's value alone: an unchanged
        // value keeps its text, without formatting it again.
        const auto value = knobs[i]->getValue();
        if (value == shownKnobValues[i])
            continue;

        shownKnobValues[i] = value;
        const auto text = knobs[i] == &delayTimeSlider ? juce::String (juce::roundToInt (value)) + " ms"
                                                       : juce::String (value, 3);
        labels[i]->setText (text, juce::dontSendNotification);
    }
}

//==============================================================================
void VeldtoneAudioProcessorEditor::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const auto layout = veldtone::layoutFor (skin, width, height);

    presetBox.setBounds (layout.presetBox);
    velocitySensitivitySlider.setBounds (layout.velocitySensitivitySlider);
    dynamicsSlider.setBounds (layout.dynamicsSlider);

    const auto knobs = rotaryKnobs();
    const auto labels = valueLabels();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i]->setBounds (layout.knobs[i]);
        labels[i]->setBounds (layout.valueLabels[i]);
        labels[i]->setFont (veldtone::makeFont (layout.valueFontHeight));
    }

    barButtons.setBounds (layout.barBounds);

    presetLabel.setBounds (0, 0, 0, 0);
    velocitySensitivityLabel.setBounds (0, 0, 0, 0);
    dynamicsLabel.setBounds (0, 0, 0, 0);

    auto& scene = picture.scene();
    scene.skin = skin;
    scene.layout = layout;

    // Every area moved: the whole picture is new.
    requestRepaint (getLocalBounds());

    if (! layoutReady)
        return;

    const veldtone::WindowSize current { width, height };

    if (current != savedSize)
    {
        pendingSize = current;
        sizeSavePending = true;
        sizeSaveCountdown = 15;
    }
    else
    {
        // Back at the size already on file: a save still waiting for an
        // intermediate size would remember the wrong one.
        sizeSavePending = false;
    }
}
