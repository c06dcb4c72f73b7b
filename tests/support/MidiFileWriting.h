#pragma once

// Writes small Standard MIDI Files for tests that play songs.

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace veldtone::testing
{

struct TimedMidi
{
    int tick;
    juce::MidiMessage message;
};

using MidiTrack = std::vector<TimedMidi>;

/** Writes a type-1 file with the given tracks (tempo events go in any of them;
    without one the tempo is 120 quarter notes a minute). Returns false when
    the file could not be written. */
inline bool writeMidiFile (const juce::File& file, const std::vector<MidiTrack>& tracks, int ticksPerQuarterNote = 480)
{
    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (ticksPerQuarterNote);

    for (const auto& track : tracks)
    {
        juce::MidiMessageSequence sequence;

        for (const auto& event : track)
            sequence.addEvent (event.message, (double) event.tick);

        sequence.updateMatchedPairs();
        midiFile.addTrack (sequence);
    }

    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && midiFile.writeTo (stream, 1);
}

inline juce::MidiMessage tempo (double quarterNotesPerMinute)
{
    return juce::MidiMessage::tempoMetaEvent ((int) std::lround (60.0e6 / quarterNotesPerMinute));
}

} // namespace veldtone::testing
