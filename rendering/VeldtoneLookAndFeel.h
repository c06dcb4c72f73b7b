#pragma once

#include "rendering/Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

/** Draws the instrument's knobs, its two horizontal sliders and the program
    box in the colours of the current skin, and fills the colour table so that
    what the framework draws itself (text boxes, the program box's text and its
    pop-up list) matches the skin.
*/
class VeldtoneLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VeldtoneLookAndFeel();

    /** Sets the colour table for the current skin. Repaints nothing. */
    void applySkinColours();

    /** Stores the skin and applies its colours. */
    void setSkin (Skin newSkin);

    /** Starlight for the cosmic skin, cream for the wooden one. */
    juce::Colour getTextColour() const;

    /** The outline that marks the control holding the keyboard focus. */
    juce::Colour focusColour() const;

    /** a moved towards b by t, with t clamped to 0..1. */
    static juce::Colour blendColours (juce::Colour a, juce::Colour b, float t);

    //==============================================================================
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    int getSliderPopupPlacement (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    //==============================================================================
    /** Where a horizontal slider's thumb and its halo are drawn, for a slider
        area starting at y and this tall, with the value at x = sliderPos. */
    struct ThumbGeometry
    {
        juce::Rectangle<float> body, halo;
        float scale = 1.0f; // 1 at full size
    };

    static ThumbGeometry thumbGeometry (int y, int height, float sliderPos);

    /** Where a knob is drawn inside the area the slider gives it. */
    struct KnobGeometry
    {
        juce::Rectangle<float> knob, face;
        juce::Point<float> centre;
        float pointerWidth = 0.0f, pointerLength = 0.0f;
    };

    static KnobGeometry knobGeometry (int x, int y, int width, int height);

    /** The knob's pointer: standing on the centre, turned to angle (radians clockwise from 12 o'clock). */
    static juce::Path pointerPath (const KnobGeometry&, float angle);

    /** Where the ring that marks a focused knob lies: its bright core, centred
        on coreRadius, and the dark band around the core, each given by the
        radius of its middle and its thickness. */
    struct FocusRingGeometry
    {
        float coreRadius = 0.0f, coreThickness = 0.0f, bandRadius = 0.0f, bandThickness = 0.0f;
    };

    static FocusRingGeometry focusRingGeometry (const KnobGeometry&);

    /** The ring that marks the knob holding the keyboard focus, over the knob's rim. */
    void drawKnobFocusRing (juce::Graphics&, const KnobGeometry&) const;

    /** 0 is cosmic, anything else wooden. */
    std::int32_t skin = Skins::cosmic;

private:
    void drawCosmicKnob (juce::Graphics&, const KnobGeometry&, const juce::Path& pointer, bool hot) const;
    void drawWoodenKnob (juce::Graphics&, const KnobGeometry&, const juce::Path& pointer, bool hot) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeldtoneLookAndFeel)
};
