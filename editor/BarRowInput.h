#pragma once

#include "editor/BarButtons.h"
#include "editor/KeyboardPlay.h"
#include "engine/Bars.h"
#include "rendering/BarDisplay.h"
#include "rendering/WindowLayout.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace veldtone
{

/** The bar row as the player plays it: the mouse on the drawn bars, the
    letter row of the computer keyboard (KeyboardPlay), and the thirteen
    screen-reader buttons over the bars (BarButtons, children of the editor).
    Every note goes into the processor's keyboard state on channel 1; the
    row also reads back from it which bars are lit.

    The mouse holds at most one bar: pressing a bar plays it, dragging onto
    another bar releases the first and plays the next, dragging into a gap or
    off the row releases it, and letting go releases it.
*/
class BarRowInput
{
public:
    /** standalone: in the standalone window the editor takes the keyboard
        focus as soon as the window is activated, so the keyboard plays at once. */
    BarRowInput (juce::Component& editor, juce::MidiKeyboardState& keyboardState, bool standalone);

    /** Releases whatever the mouse and the keyboard hold: closing the editor
        leaves no note sounding. */
    ~BarRowInput();

    /** Takes the bars' places from the layout. */
    void place (const WindowLayout& layout);

    /** The MIDI note of the bar under the point (left and top edges included,
        right and bottom not), or -1. */
    int noteAtPosition (juce::Point<int> position) const noexcept;

    /** A left press at position: plays the bar there, if any. */
    void press (juce::Point<int> position);

    /** The held button moved to position. */
    void drag (juce::Point<int> position);

    /** The mouse button came up: releases the bar it held. */
    void release();

    /** The note the mouse holds, or -1. */
    int heldNote() const noexcept { return held; }

    KeyboardPlay& keyboard() noexcept { return keyboardPlay; }
    BarButton& button (int index) noexcept { return barButtons[(size_t) index]; }

    /** Which bars are lit now: from their note-on to their note-off on any
        MIDI channel, whoever played them. */
    BarLights litNow() const;

private:
    void hold (int note);

    juce::MidiKeyboardState& keyboardState;
    std::array<juce::Rectangle<float>, numBars> bars;
    int held = -1;

    KeyboardPlay keyboardPlay;
    BarButtons barButtons;
    std::unique_ptr<StandaloneFocus> standaloneFocus;

    JUCE_DECLARE_NON_COPYABLE (BarRowInput)
};

} // namespace veldtone
