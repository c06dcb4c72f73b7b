#pragma once

#include "editor/BarRowInput.h"
#include "editor/ControlPanel.h"
#include "editor/MidiLearnMenu.h"
#include "editor/RepaintRequests.h"
#include "editor/WindowSizeSaver.h"
#include "processor/VeldtoneAudioProcessor.h"
#include "rendering/WindowPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace veldtone
{

/** What keeps the editor in step with the processor, about 30 times a
    second: the program box, the read-outs, the controls' MIDI bindings in
    their tooltips, the badge's tuning and the bars that light while their
    notes sound; and the deferred save of the window's size. Nothing is pushed from the processor: it is all looked at here.

    It polls at each refresh of the display the editor is on, at the first
    refresh at least intervalMs after the last poll. Riding the refresh the
    window runs anyway costs no wake-up of its own, and what a poll asks to
    repaint is painted in the same refresh. Only what changed is repainted.
*/
class EditorPoll
{
public:
    static constexpr juce::uint32 intervalMs = 33;

    EditorPoll (juce::Component& editor, VeldtoneAudioProcessor& processor, ControlPanel& controls, MidiLearnMenu& learnMenu,
                BarRowInput& barRow, WindowPicture& picture, WindowSizeSaver& sizeSaver, RepaintRequests& repaints);

    /** Takes the processor's state as what the editor shows now, and starts
        polling at the display's refresh. */
    void start();

    /** One poll. */
    void poll();

    /** Looks at the processor's tuning at once and renames the badge when it changed. */
    void showTuningName();

    unsigned int pollsDone() const noexcept { return polls; }

private:
    void onDisplayRefresh();
    void repaintChangedBars();
    void nameTuning (const juce::String& tuning);

    juce::Component& editor;
    VeldtoneAudioProcessor& processor;
    ControlPanel& controls;
    MidiLearnMenu& learnMenu;
    BarRowInput& barRow;
    WindowPicture& picture;
    WindowSizeSaver& sizeSaver;
    RepaintRequests& repaints;

    // The tuning the badge names (empty for equal temperament) as the last
    // poll saw it, and the processor's count of tuning changes then.
    juce::String shownTuning;
    unsigned int shownTuningChange = 0;

    juce::uint32 lastPollTime = 0;
    unsigned int polls = 0;
    juce::VBlankAttachment displayRefresh; // last: it goes first

    JUCE_DECLARE_NON_COPYABLE (EditorPoll)
};

} // namespace veldtone
