#pragma once

#include "rendering/Skin.h"

#include <juce_graphics/juce_graphics.h>

namespace veldtone
{

/** The pictures of the two skins: each skin's full-window artwork and its
    logo, each at its own size and at twice that size, for displays with two
    device pixels to a window pixel. An image that did not decode is null;
    painting then draws that part itself. A twice-size picture is used only
    with its single-size one: without that, the part is drawn procedurally
    whatever the twice-size picture is. The images share their pixels with
    the framework's image cache. */
struct SkinImages
{
    juce::Image cosmicLogo, woodenLogo, cosmicBackground, woodenBackground;
    juce::Image cosmicLogo2x, woodenLogo2x, cosmicBackground2x, woodenBackground2x;

    /** The images decoded from the resources compiled into the program. */
    static SkinImages embedded();

    juce::Image& background (Skin skin) noexcept { return Skins::isCosmic (skin) ? cosmicBackground : woodenBackground; }
    const juce::Image& background (Skin skin) const noexcept { return Skins::isCosmic (skin) ? cosmicBackground : woodenBackground; }
    juce::Image& logo (Skin skin) noexcept { return Skins::isCosmic (skin) ? cosmicLogo : woodenLogo; }
    const juce::Image& logo (Skin skin) const noexcept { return Skins::isCosmic (skin) ? cosmicLogo : woodenLogo; }

    /** The skin's artwork, or its logo, at the size nearer to drawnWidth
        device pixels across: the twice-size picture when drawing it needs
        less stretching or shrinking than the single one (by ratio), it is
        valid and so is the single one; else the single one. */
    const juce::Image& backgroundFor (Skin, float drawnWidth) const noexcept;
    const juce::Image& logoFor (Skin, float drawnWidth) const noexcept;

    /** Of a picture and its twice-size version, the one nearer drawnWidth as above. */
    static const juce::Image& nearer (const juce::Image& single, const juce::Image& twice, float drawnWidth) noexcept;
};

} // namespace veldtone
