#include "editor/WindowSizeSaver.h"

namespace veldtone
{

void WindowSizeSaver::sizeChanged (WindowSize size) noexcept
{
    if (size != saved)
    {
        pending = size;
        savePending = true;
        countdown = quietPolls;
        return;
    }

    // Back at the size already on file: a save still waiting for an
    // intermediate size would remember the wrong one.
    savePending = false;
}

void WindowSizeSaver::poll()
{
    if (savePending && --countdown <= 0)
        flush();
}

void WindowSizeSaver::flush()
{
    if (! savePending)
        return;

    saveWindowSize (pending.width, pending.height);
    saved = pending;
    savePending = false;
}

} // namespace veldtone
