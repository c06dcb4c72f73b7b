#pragma once

// One picture a painting test looks at: a skin, with its artwork or drawn
// procedurally, at a window size, on a display with scale device pixels to a
// window pixel; and a name for it in the test list.

#include "rendering/Skin.h"

#include <juce_core/juce_core.h>

#include <string>

namespace veldtone::testing
{

struct PaintCase
{
    Skin skin;
    bool procedural;
    int width, height;
    float scale = 1.0f;
};

inline std::string caseName (const PaintCase& c)
{
    return std::string (Skins::isCosmic (c.skin) ? "cosmic" : "wooden") + (c.procedural ? "Procedural" : "Artwork")
           + std::to_string (c.width) + "x" + std::to_string (c.height)
           + (c.scale == 1.0f ? std::string() : "Scale" + std::to_string (juce::roundToInt (c.scale * 10.0f)));
}

} // namespace veldtone::testing
