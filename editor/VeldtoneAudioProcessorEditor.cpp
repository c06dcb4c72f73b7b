#include "editor/VeldtoneAudioProcessorEditor.h"

#include "processor/Parameters.h"
#include "rendering/JuceCompat.h"
#include "rendering/Palette.h"

#include <BinaryData.h>

namespace
{
juce::Image loadImage (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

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

    cosmicLogo       = loadImage (BinaryData::cosmic_logo_png, BinaryData::cosmic_logo_pngSize);
    woodenLogo       = loadImage (BinaryData::wooden_logo_jpg, BinaryData::wooden_logo_jpgSize);
    cosmicBackground = loadImage (BinaryData::cosmic_interface_bg_png, BinaryData::cosmic_interface_bg_pngSize);
    woodenBackground = loadImage (BinaryData::wooden_interface_bg_png, BinaryData::wooden_interface_bg_pngSize);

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

    litAtLastTick = barsLitNow();
    shownTuningChange = audioProcessor.getTuningChangeCount();
    shownTuning = audioProcessor.getTuningDescription();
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
void VeldtoneAudioProcessorEditor::placeValueLabel (juce::Label& label, const veldtone::design::Rect& r,
                                                    float sx, float sy, float fontScale)
{
    label.setBounds (juce::roundToInt ((float) r.x * sx), juce::roundToInt ((float) r.y * sy),
                     juce::roundToInt ((float) r.w * sx), juce::roundToInt ((float) r.h * sy));
    label.setFont (veldtone::makeFont (juce::jlimit (12.0f, 19.0f, fontScale * 17.0f)));
}

void VeldtoneAudioProcessorEditor::resized()
{
    const auto& canvas = veldtone::design::canvasFor (skin);
    const int width = getWidth();
    const int height = getHeight();
    const float sx = (float) width / (float) canvas.width;
    const float sy = (float) height / (float) canvas.height;
    const float fontScale = juce::jmin (sx, sy);

    const auto area = [sx, sy] (const veldtone::design::Rect& r)
    {
        return juce::Rectangle<float> ((float) r.x * sx, (float) r.y * sy, (float) r.w * sx, (float) r.h * sy);
    };
    const auto place = [sx, sy] (juce::Component& component, const veldtone::design::Rect& r)
    {
        component.setBounds (juce::roundToInt ((float) r.x * sx), juce::roundToInt ((float) r.y * sy),
                             juce::roundToInt ((float) r.w * sx), juce::roundToInt ((float) r.h * sy));
    };

    headerArea      = area (canvas.headerArea);
    logoArea        = area (canvas.logoArea);
    performanceArea = area (canvas.performanceArea);
    toneArea        = area (canvas.toneArea);
    ambienceArea    = area (canvas.ambienceArea);
    malletArea      = area (canvas.malletArea);
    barArea         = area (canvas.barArea);
    versionArea     = area (canvas.versionArea);

    place (presetBox, canvas.presetBox);
    place (velocitySensitivitySlider, canvas.velocitySensitivitySlider);
    place (dynamicsSlider, canvas.dynamicsSlider);

    const auto knobs = rotaryKnobs();
    const auto labels = valueLabels();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        place (*knobs[i], canvas.knobs[i]);
        placeValueLabel (*labels[i], canvas.valueLabels[i], sx, sy, fontScale);
    }

    for (int i = 0; i < veldtone::numBars; ++i)
        barBounds[(size_t) i] = area (canvas.bar (i));

    barButtons.setBounds (barBounds);

    presetLabel.setBounds (0, 0, 0, 0);
    velocitySensitivityLabel.setBounds (0, 0, 0, 0);
    dynamicsLabel.setBounds (0, 0, 0, 0);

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
