#pragma once

#include "rendering/Skin.h"

#include <juce_graphics/juce_graphics.h>

namespace veldtone
{

/** The four pictures of the two skins: each skin's full-window artwork and
    its logo. An image that did not decode is null; painting then draws that
    part itself. The images share their pixels with the framework's image cache. */
struct SkinImages
{
    juce::Image cosmicLogo, woodenLogo, cosmicBackground, woodenBackground;

    /** The four images decoded from the resources compiled into the program. */
    static SkinImages embedded();

    juce::Image& background (Skin skin) noexcept { return Skins::isCosmic (skin) ? cosmicBackground : woodenBackground; }
    const juce::Image& background (Skin skin) const noexcept { return Skins::isCosmic (skin) ? cosmicBackground : woodenBackground; }
    juce::Image& logo (Skin skin) noexcept { return Skins::isCosmic (skin) ? cosmicLogo : woodenLogo; }
    const juce::Image& logo (Skin skin) const noexcept { return Skins::isCosmic (skin) ? cosmicLogo : woodenLogo; }
};

} // namespace veldtone
