#pragma once

#include "engine/Bars.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace veldtone
{

/** Where everything sits in the window, in window pixels: the areas the
    painting draws into, the thirteen bars, the captions the artwork prints
    beside the controls, and the bounds of the controls placed over it all.

    A plain value: the editor works it out from the current skin's design
    canvas whenever the size or the skin changes, and hands copies to the
    painting and to the controls. A test may make one by hand.
*/
struct WindowLayout
{
    static constexpr int numKnobs = 7;

    /** A caption as the artwork prints it: its text in its box. */
    struct Caption
    {
        juce::String text;
        juce::Rectangle<float> box;
        juce::Justification justification = juce::Justification::centred;
    };

    int width = 0, height = 0;

    juce::Rectangle<float> headerArea, logoArea, performanceArea, toneArea, ambienceArea, malletArea, barArea, versionArea;

    /** The bars in barNotes order. */
    std::array<juce::Rectangle<float>, numBars> barBounds;

    /** The controls' captions, in the order the design canvas lists them,
        all in one bold font of this height. */
    std::vector<Caption> captions;
    float captionFontHeight = 13.0f;

    /** The controls: the program box, the two horizontal sliders, the seven
        knobs in parameter order and the read-out under each, whose font is
        valueFontHeight high. */
    juce::Rectangle<int> presetBox, velocitySensitivitySlider, dynamicsSlider;
    std::array<juce::Rectangle<int>, numKnobs> knobs, valueLabels;
    float valueFontHeight = 17.0f;

    /** Where each horizontal slider shows its value while keys move it: at
        the right end of its caption's row, in the read-outs' font. */
    juce::Rectangle<int> velocitySensitivityReadout, dynamicsReadout;

    juce::Rectangle<int> bounds() const noexcept { return { width, height }; }
};

} // namespace veldtone
