// The framework's X11 declarations (its window system and the Xlib functions
// it loads at run time) come only with the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/WindowManagerHints.h"

namespace veldtone
{

void publishSizeHints (juce::ComponentPeer& peer, const WindowSizeHints& hints)
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    const auto window = (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle());

    if (display == nullptr || window == 0)
        return;

    // In physical pixels, less the native frame where the window system puts
    // one around the window (the framework's bounds include it).
    const auto scale = peer.getPlatformScaleFactor();
    const auto frameIfPresent = peer.getFrameSizeIfPresent();
    const auto frame = frameIfPresent ? *frameIfPresent : juce::BorderSize<int>();
    const auto physical = [scale] (int logical) { return juce::jmax (1, juce::roundToInt (logical * scale)); };

    auto& x11 = *juce::X11Symbols::getInstance();
    XSizeHints sizeHints {};
    sizeHints.flags = PMinSize | PMaxSize | PBaseSize;
    sizeHints.min_width = physical (hints.minimum.getWidth()) - frame.getLeftAndRight();
    sizeHints.min_height = physical (hints.minimum.getHeight()) - frame.getTopAndBottom();
    sizeHints.max_width = physical (hints.maximum.getWidth()) - frame.getLeftAndRight();
    sizeHints.max_height = physical (hints.maximum.getHeight()) - frame.getTopAndBottom();
    sizeHints.base_width = juce::jmax (0, juce::roundToInt (hints.base.getWidth() * scale) - frame.getLeftAndRight());
    sizeHints.base_height = juce::jmax (0, juce::roundToInt (hints.base.getHeight() * scale) - frame.getTopAndBottom());

    if (hints.aspectWidth > 0 && hints.aspectHeight > 0)
    {
        sizeHints.flags |= PAspect;
        // Within a two-thousandth, under half a pixel of height at any size
        // the window takes: the window manager rounds one way, the editor's
        // constrainer another.
        sizeHints.min_aspect.x = hints.aspectWidth * 1999;
        sizeHints.max_aspect.x = hints.aspectWidth * 2001;
        sizeHints.min_aspect.y = sizeHints.max_aspect.y = hints.aspectHeight * 2000;
    }

    juce::XWindowSystemUtilities::ScopedXLock lock;
    x11.xSetWMNormalHints (display, window, &sizeHints);
    x11.xFlush (display);
#else
    juce::ignoreUnused (peer, hints);
#endif
}

} // namespace veldtone
