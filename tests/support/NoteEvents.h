#pragma once

// The note events the editor hands to the audio thread through the
// processor's keyboard state, as the editor tests read them back.

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace veldtone::testing
{
/** A note event as the audio thread receives it from the keyboard state. */
struct NoteEvent
{
    bool on;
    int note;
    int velocity;

    bool operator== (const NoteEvent& o) const { return on == o.on && note == o.note && velocity == o.velocity; }
};

inline std::ostream& operator<< (std::ostream& os, const NoteEvent& e)
{
    return os << (e.on ? "on " : "off ") << e.note << " v" << e.velocity;
}

/** Editor play uses channel 1 and velocity 117. */
inline NoteEvent on (int note) { return { true, note, 117 }; }
inline NoteEvent off (int note) { return { false, note, 0 }; }

/** The note events the next audio block would receive (all on channel 1). */
inline std::vector<NoteEvent> takeNoteEvents (juce::MidiKeyboardState& keyboardState)
{
    juce::MidiBuffer midi;
    keyboardState.processNextMidiBuffer (midi, 0, 512, true);

    std::vector<NoteEvent> events;
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        EXPECT_EQ (message.getChannel(), 1);
        if (message.isNoteOn())
            events.push_back ({ true, message.getNoteNumber(), message.getVelocity() });
        else if (message.isNoteOff())
            events.push_back ({ false, message.getNoteNumber(), message.getVelocity() });
    }
    return events;
}
} // namespace veldtone::testing
