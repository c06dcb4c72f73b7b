#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veldtone
{

/** Sees that the window system's events for the editor's window are handled
    when they arrive, not when the next one does.

    On X11 the framework reads its connection's events when the connection's
    socket has something to read. But any request that waits for a reply,
    made on the message thread between those reads (the repaint's check that
    its shared-memory blits are done, a query of the pointer or of a window's
    geometry), takes in whatever events have come with the reply and leaves
    them in the client library's queue; the socket is then empty, and they
    wait there until something else arrives. A ConfigureNotify from the
    window manager can wait for good: the window keeps its old size while the
    X server has it at the new one, and the editor no longer fills it (more
    often the busier the machine, as the paints and the events interleave
    differently). At every refresh of the display this looks whether events
    wait in the queue with nothing to read on the socket; when they do, it
    sends the window a message of its own (a client message nobody acts on),
    and its arrival on the socket has the framework read the whole queue.

    The editor owns one; it does nothing where there is no X connection.
*/
class WindowEventWake
{
public:
    explicit WindowEventWake (juce::Component& editor);

    /** Wakes the framework's reader if events wait unread; true if it did. */
    bool wakeIfEventsWait();

    /** How many times it has had to (for tests and diagnostics). */
    unsigned int wakesSent() const noexcept { return wakes; }

private:
    juce::Component& editor;
    unsigned int wakes = 0;
    juce::VBlankAttachment displayRefresh;

    JUCE_DECLARE_NON_COPYABLE (WindowEventWake)
};

} // namespace veldtone
