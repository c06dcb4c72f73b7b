#pragma once

#include "editor/WindowManagerHints.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace veldtone
{

/** Keeps the window the editor is shown in (the standalone application's,
    or any window whose content holds the editor) at a size the editor takes,
    and tells the window manager which sizes those are.

    A window can be given a size by others: the window manager (a drag on the
    frame, an Alt-drag, a request from another program). The window lays out
    its content, and the editor takes the nearest size its constrainer allows;
    where that does not fill the window, the window is set back to fit the
    editor. The window manager is given the window's limits (the editor's
    plus what the window has around it: title bar, borders) and the skin's
    aspect ratio, so that most resizes already land on a size the editor
    takes. In a host's window the host decides: nothing is done here.
*/
class WindowFit : private juce::ComponentListener, private juce::AsyncUpdater
{
public:
    explicit WindowFit (juce::AudioProcessorEditor& editor);
    ~WindowFit() override;

    /** The editor's place in the component tree changed: follow its window. */
    void hierarchyChanged();

    /** The editor has painted (cheap: checks for a new window). */
    void painted();

    /** The editor's limits or shape changed (aspectWidth : aspectHeight, or 0
        for any): the window manager hears of it. */
    void limitsChanged (int aspectWidth, int aspectHeight);

    /** The window holding the editor as (part of) its content, or null. */
    juce::ResizableWindow* window() const noexcept;

    /** What the window has around the editor, in its own pixels. */
    juce::Point<int> windowExtras() const noexcept;

    /** The hints for the window manager now, when there is a window. */
    std::optional<WindowSizeHints> hints() const;

private:
    void watch (juce::Component* newParent, juce::Component* newWindow);
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;
    void handleAsyncUpdate() override;

    void publishHints();
    void fitWindowToEditor();

    juce::AudioProcessorEditor& editor;
    juce::Component* watchedParent = nullptr;
    juce::Component* watchedWindow = nullptr;
    int aspectWidth = 0, aspectHeight = 0;
    const juce::ComponentPeer* paintedPeer = nullptr;

    // A window manager that keeps refusing a size is not asked for it forever.
    juce::Point<int> askedFor;
    int timesAsked = 0;

    JUCE_DECLARE_NON_COPYABLE (WindowFit)
};

} // namespace veldtone
