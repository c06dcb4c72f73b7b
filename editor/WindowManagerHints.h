#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veldtone
{

/** The sizes a top-level window may take, for the window manager: in the
    window's own (logical) pixels, with the aspect ratio that applies to the
    window's size less its base size (the part around the content). */
struct WindowSizeHints
{
    juce::Rectangle<int> minimum, maximum, base;
    int aspectWidth = 0, aspectHeight = 0; // 0: any shape
};

/** Gives the window manager the size hints of a window on the desktop (on
    X11 its WM_NORMAL_HINTS: minimum and maximum size, base size and aspect
    ratio, in physical pixels). Does nothing where there is no such thing. */
void publishSizeHints (juce::ComponentPeer& peer, const WindowSizeHints& hints);

} // namespace veldtone
