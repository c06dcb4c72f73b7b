#pragma once

#include "rendering/Skin.h"
#include "rendering/WindowLayout.h"

namespace veldtone
{

/** The window's layout for a skin at a window size: every rectangle of the
    skin's design canvas (DesignCanvas.h) scaled to the window, x and y
    separately, so that the controls sit on the places drawn for them in the
    artwork. Areas and bars stay in floats; the controls' bounds are rounded
    to whole pixels. The read-outs' font is 17 px at design scale, never under
    12 or over 19; the captions' 13 px, never under 9. */
WindowLayout layoutFor (Skin skin, int width, int height);

} // namespace veldtone
