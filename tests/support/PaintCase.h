#pragma once

// One picture a painting test looks at: a skin, with its artwork or drawn
// procedurally, at a window size; and a name for it in the test list.

#include "rendering/Skin.h"

#include <string>

namespace veldtone::testing
{

struct PaintCase
{
    Skin skin;
    bool procedural;
    int width, height;
};

inline std::string caseName (const PaintCase& c)
{
    return std::string (Skins::isCosmic (c.skin) ? "cosmic" : "wooden") + (c.procedural ? "Procedural" : "Artwork")
           + std::to_string (c.width) + "x" + std::to_string (c.height);
}

} // namespace veldtone::testing
