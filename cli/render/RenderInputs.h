#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace veldtone::render
{

/** A Standard MIDI File flattened for playing: every track's channel events
    merged into one sequence in time order, with timestamps in seconds from the
    start of the song (through the file's tempo map). Meta events (tempo, names,
    end of track) and system-exclusive messages are left out: they mean nothing
    to the instrument. */
struct MidiSong
{
    juce::MidiMessageSequence events;

    /** Time of the last event, 0 for a song without events. */
    double lastEventSeconds() const;
};

/** Reads a Standard MIDI File. Fails with a one-line reason when the file is
    missing, cannot be read, or is not a MIDI file. */
juce::Result loadMidiSong (const juce::File& file, MidiSong& song);

/** Checks that a block has the layout of a saved instrument state: the magic
    number 0x21324356, a positive text length, and UTF-8 text that parses as
    an XML document. The processor ignores anything else without a word, so this is
    how a render can tell the user that their state file did nothing. */
juce::Result validateStateBlock (const juce::MemoryBlock& block);

/** Reads and validates a state file saved by a host or the standalone window. */
juce::Result loadStateFile (const juce::File& file, juce::MemoryBlock& block);

/** The index of a factory program given by name (case-insensitive) or by its
    index 0..6; -1 when there is no such program. */
int findFactoryProgram (const juce::String& nameOrIndex);

/** The seven program names as one line: 0 "Natural Field", 1 "...", ... */
juce::String describeFactoryPrograms();

} // namespace veldtone::render
