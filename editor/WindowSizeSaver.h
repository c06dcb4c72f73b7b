#pragma once

#include "editor/UiSettings.h"

namespace veldtone
{

/** Remembers the window's size in the UI settings file once the user has
    stopped resizing: a new size is written a number of polls after the last
    change, at once when the editor closes with a save still waiting, and not
    at all when the size comes back to the one on file. */
class WindowSizeSaver
{
public:
    /** How many polls (of about 33 ms) a size must stay before it is written. */
    static constexpr int quietPolls = 15;

    /** savedSize: the size on file, which needs no writing. */
    explicit WindowSizeSaver (WindowSize savedSize) noexcept : saved (savedSize), pending (savedSize) {}

    /** The window now has this size. */
    void sizeChanged (WindowSize size) noexcept;

    /** One poll: writes the waiting size when its time has come. */
    void poll();

    /** Writes a waiting size at once (when the editor closes). */
    void flush();

    bool isSavePending() const noexcept { return savePending; }
    int pollsUntilSave() const noexcept { return countdown; }
    WindowSize savedSize() const noexcept { return saved; }
    WindowSize pendingSize() const noexcept { return pending; }

private:
    WindowSize saved, pending;
    bool savePending = false;
    int countdown = 0;
};

} // namespace veldtone
