#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace veldtone::render
{

/** A Standard MIDI File flattened for playing: every track's channel events
    merged into one list in time order, with timestamps in seconds from the
    start of the song (through the file's tempo map). Among events at the same
    time, earlier tracks come first and each track keeps its own order (a
    track's note-offs before its note-ons at the same tick). A note-on struck
    again on its channel without a note-off in between gets a note-off just
    before the new strike. Meta events (tempo, names, end of track) and
    system-exclusive messages are left out: they mean nothing to the
    instrument. Every time is finite, not negative, and none is earlier than
    the one before. */
struct MidiSong
{
    std::vector<juce::MidiMessage> events;

    /** Time of the last event, 0 for a song without events. */
    double lastEventSeconds() const;
};

/** Reads a Standard MIDI File. Fails with a one-line reason when the file is
    missing, cannot be read, or is not a MIDI file the instrument can play:
    no tracks, a time division of 0, SMPTE timing at an undefined frame rate
    or with 0 ticks per frame, format 2 (independent patterns), or no note-on
    at all. Loading takes time in proportion to the size of the file. */
juce::Result loadMidiSong (const juce::File& file, MidiSong& song);

/** The same for a file's bytes already in memory; `name` is how the
    messages name the file. */
juce::Result readMidiSong (const void* data, size_t size, const juce::String& name, MidiSong& song);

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
