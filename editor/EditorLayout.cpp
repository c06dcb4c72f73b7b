/*
 * Scales a skin's design canvas to a window size, and derives from the same canvas the window
 * sizes that skin may take. layoutFor does the first and keeps no state between calls.
 * windowSizesFor does the second; its result feeds withWidth and fitted, which pick one size, and
 * constrainToSkin, which holds later resizes to the same limits.
 */
#include "editor/EditorLayout.h"

#include "editor/DesignCanvas.h"

#include <cmath>

namespace veldtone
{

WindowLayout layoutFor (Skin skin, int width, int height)
{
    const auto& canvas = design::canvasFor (skin);
    const float sx = (float) width / (float) canvas.width;
    const float sy = (float) height / (float) canvas.height;
    // Text follows the smaller factor, so it does not outgrow its box in the tighter direction.
    const float fontScale = juce::jmin (sx, sy);

    const auto area = [sx, sy] (const design::Rect& r)
    {
        return juce::Rectangle<float> ((float) r.x * sx, (float) r.y * sy, (float) r.w * sx, (float) r.h * sy);
    };
    const auto place = [sx, sy] (const design::Rect& r)
    {
        // Position and size are rounded separately, so a right edge may miss its own rounded place
        // by a pixel: at a scale of 1.1, x = 4 and w = 4 both give 4 and end at 8, though 8.8
        // would round to 9.
        return juce::Rectangle<int> (juce::roundToInt ((float) r.x * sx), juce::roundToInt ((float) r.y * sy),
                                     juce::roundToInt ((float) r.w * sx), juce::roundToInt ((float) r.h * sy));
    };

    WindowLayout layout;
    layout.width = width;
    layout.height = height;

    layout.headerArea      = area (canvas.headerArea);
    layout.logoArea        = area (canvas.logoArea);
    layout.performanceArea = area (canvas.performanceArea);
    layout.toneArea        = area (canvas.toneArea);
    layout.ambienceArea    = area (canvas.ambienceArea);
    layout.malletArea      = area (canvas.malletArea);
    layout.barArea         = area (canvas.barArea);
    layout.versionArea     = area (canvas.versionArea);

    for (int i = 0; i < numBars; ++i)
        layout.barBounds[(size_t) i] = area (canvas.bar (i));

    // Captions shrink with the window but do not grow past their design size: a scale of 0.8 gives
    // 10.4, 0.5 stops at 9 and 1.5 stays at 13.
    layout.captionFontHeight = juce::jlimit (9.0f, 13.0f, 13.0f * fontScale);
    for (const auto& caption : design::captionsFor (skin))
    {
        const auto justification = caption.alignment == design::CaptionAlignment::left    ? juce::Justification::centredLeft
                                 : caption.alignment == design::CaptionAlignment::right   ? juce::Justification::centredRight
                                                                                           : juce::Justification::centred;
        layout.captions.push_back ({ caption.text, area (caption.box), justification });
    }

    layout.presetBox = place (canvas.presetBox);
    layout.velocitySensitivitySlider = place (canvas.velocitySensitivitySlider);
    layout.dynamicsSlider = place (canvas.dynamicsSlider);

    // Right-aligned in the caption's row above the slider (the caption is set
    // left and ends well before), clear of the slider itself.
    const auto readoutFor = [&place] (const design::Rect& slider)
    {
        // These are design units, scaled by place. For a slider with right edge 300 and y 100, the
        // read-out runs from x 201 to 293 and from y 74 to 98, two units above the slider.
        constexpr int readoutWidth = 92, readoutHeight = 24;
        return place ({ slider.right() - 7 - readoutWidth, slider.y - 26, readoutWidth, readoutHeight });
    };
    layout.velocitySensitivityReadout = readoutFor (canvas.velocitySensitivitySlider);
    layout.dynamicsReadout = readoutFor (canvas.dynamicsSlider);

    // The loop below fills the layout's arrays using the canvas's count, so the two counts must be
    // equal.
    static_assert (WindowLayout::numKnobs == design::numKnobs);
    for (size_t i = 0; i < (size_t) design::numKnobs; ++i)
    {
        layout.knobs[i] = place (canvas.knobs[i]);
        layout.valueLabels[i] = place (canvas.valueLabels[i]);
    }
    layout.valueFontHeight = juce::jlimit (12.0f, 19.0f, fontScale * 17.0f);

    return layout;
}

//==============================================================================
int SkinWindowSizes::heightFor (int width) const noexcept
{
    // As the framework's constrainer rounds it, so that both agree.
    return juce::roundToInt (width / aspectRatio);
}

// The width is limited before the height is worked out from it, so the pair keeps the skin's shape
// even when the request was out of range.
WindowSize SkinWindowSizes::withWidth (int width) const noexcept
{
    const int w = juce::jlimit (minimum.width, maximum.width, width);
    return { w, heightFor (w) };
}

// Turns the height into the width it allows and takes the smaller. At a ratio of 1.5, 900 by 500
// allows a width of 750, giving 750 by 500 if that is within the limits.
WindowSize SkinWindowSizes::fitted (WindowSize size) const noexcept
{
    return withWidth (juce::jmin (size.width, juce::roundToInt (size.height * aspectRatio)));
}

SkinWindowSizes windowSizesFor (Skin skin) noexcept
{
    const auto& canvas = design::canvasFor (skin);

    SkinWindowSizes sizes;
    sizes.aspectWidth = canvas.width;
    sizes.aspectHeight = canvas.height;
    sizes.aspectRatio = (double) canvas.width / (double) canvas.height;

    // The narrowest width whose height reaches the minimum height, the widest
    // whose height stays within the maximum.
    const int minWidth = juce::jmax (WindowLimits::minWidth, (int) std::ceil (WindowLimits::minHeight * sizes.aspectRatio - 1.0e-9));
    // The tiny offset absorbs floating-point error: a product of 1199.9999999999 that stands for
    // 1200 would otherwise lose a whole pixel to floor. The ceil above needs the opposite sign.
    const int maxWidth = juce::jmin (WindowLimits::maxWidth, (int) std::floor (WindowLimits::maxHeight * sizes.aspectRatio + 1.0e-9));
    // The height comes from the chosen width, as either limit may decide. With a ratio of 1.5 and
    // minimums of 600 and 300, the width is 600 and the height 400, not 300.
    sizes.minimum = { minWidth, juce::jmax (WindowLimits::minHeight, sizes.heightFor (minWidth)) };
    sizes.maximum = { maxWidth, juce::jmin (WindowLimits::maxHeight, sizes.heightFor (maxWidth)) };
    return sizes;
}

void constrainToSkin (juce::ComponentBoundsConstrainer& constrainer, Skin skin)
{
    const auto sizes = windowSizesFor (skin);
    constrainer.setFixedAspectRatio (sizes.aspectRatio);
    constrainer.setSizeLimits (sizes.minimum.width, sizes.minimum.height, sizes.maximum.width, sizes.maximum.height);
}

} // namespace veldtone
