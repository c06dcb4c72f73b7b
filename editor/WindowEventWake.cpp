// The framework's X11 declarations (its window system and the Xlib functions
// it loads at run time) come only with the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/WindowEventWake.h"

#if JUCE_LINUX || JUCE_BSD
 #include <poll.h>
#endif

namespace veldtone
{

WindowEventWake::WindowEventWake (juce::Component& editorToWatch)
    : editor (editorToWatch),
      displayRefresh (&editorToWatch, [this] { wakeIfEventsWait(); })
{
}

bool WindowEventWake::wakeIfEventsWait()
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = editor.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    const auto window = peer != nullptr ? (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()) : (::Window) 0;

    if (display == nullptr || window == 0)
        return false;

    auto& x11 = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // Only what is already in the queue: this reads nothing from the socket.
    if (x11.xEventsQueued (display, QueuedAlready) == 0)
        return false;

    // Something to read: the framework's reader runs next, and takes the
    // queue with it.
    pollfd connection { x11.xConnectionNumber (display), POLLIN, 0 };
    if (::poll (&connection, 1, 0) > 0)
        return false;

    static const auto wakeAtom = x11.xInternAtom (display, "VELDTONE_WAKE", False);

    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = display;
    wake.xclient.window = window;
    wake.xclient.message_type = wakeAtom;
    wake.xclient.format = 32;

    // With no event mask the server sends it to the window's own client: us.
    x11.xSendEvent (display, window, False, NoEventMask, &wake);
    x11.xFlush (display);
    ++wakes;
    return true;
#else
    return false;
#endif
}

} // namespace veldtone
