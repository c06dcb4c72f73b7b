#pragma once

#include "editor/UiSettings.h"
#include "rendering/Skin.h"
#include "rendering/WindowLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace veldtone
{

/** The window's layout for a skin at a window size: every rectangle of the
    skin's design canvas (DesignCanvas.h) scaled to the window, so that the
    controls sit on the places drawn for them in the artwork. x and y have
    their own factors; at the sizes the window takes (SkinWindowSizes) they
    are the same to within half a pixel. Areas and bars stay in floats; the controls' bounds are rounded
    to whole pixels. The read-outs' font is 17 px at design scale, never under
    12 or over 19; the captions' 13 px, never under 9. */
WindowLayout layoutFor (Skin skin, int width, int height);

//==============================================================================
/** The window sizes a skin is shown at: its design canvas's aspect ratio,
    within the window limits (WindowLimits), so that the artwork is never
    stretched out of shape. The width decides, the height follows. */
struct SkinWindowSizes
{
    int aspectWidth = 1, aspectHeight = 1; // the skin's design canvas
    double aspectRatio = 1.0;              // aspectWidth / aspectHeight
    WindowSize minimum, maximum;

    /** The height that goes with a width, for the skin's aspect ratio. */
    int heightFor (int width) const noexcept;

    /** The same width (within the limits) at the skin's aspect ratio: a
        skin change keeps the window's width. */
    WindowSize withWidth (int width) const noexcept;

    /** The largest size of the skin's aspect ratio that fits in the given
        one, but not under the minimum: a saved size on opening. */
    WindowSize fitted (WindowSize size) const noexcept;
};

SkinWindowSizes windowSizesFor (Skin skin) noexcept;

/** Sets a constrainer to a skin's window sizes: its limits and aspect ratio.
    Every resize (the grip, the host, the window manager) then gives a size
    of the skin's shape. */
void constrainToSkin (juce::ComponentBoundsConstrainer& constrainer, Skin skin);

} // namespace veldtone
