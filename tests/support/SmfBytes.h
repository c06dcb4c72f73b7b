#pragma once

// Standard MIDI Files byte by byte, for the odd and broken files that the
// framework's writer would never produce.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace veldtone::testing
{

using Bytes = std::vector<std::uint8_t>;

/** A variable-length quantity as a delta time is stored. */
inline Bytes deltaTime (std::uint32_t value)
{
    Bytes bytes { (std::uint8_t) (value & 0x7f) };

    while ((value >>= 7) != 0)
        bytes.insert (bytes.begin(), (std::uint8_t) ((value & 0x7f) | 0x80));

    return bytes;
}

/** Delta times and event bytes in one list, e.g. join ({ deltaTime (0), { 0x90, 60, 100 } }). */
inline Bytes join (std::initializer_list<Bytes> parts)
{
    Bytes all;

    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());

    return all;
}

inline void appendBigEndian (Bytes& bytes, std::uint32_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.push_back ((std::uint8_t) (value >> shift));
}

/** An MTrk chunk around the events (an end-of-track event is added). */
inline Bytes trackChunk (const Bytes& events)
{
    Bytes chunk { 'M', 'T', 'r', 'k' };
    appendBigEndian (chunk, (std::uint32_t) events.size() + 4, 4);
    chunk.insert (chunk.end(), events.begin(), events.end());
    chunk.insert (chunk.end(), { 0x00, 0xff, 0x2f, 0x00 });
    return chunk;
}

/** The header (with the given fields, however odd) followed by the chunks. */
inline Bytes standardMidiFile (int format, int numTracks, std::uint16_t division, const std::vector<Bytes>& chunks)
{
    Bytes file { 'M', 'T', 'h', 'd', 0, 0, 0, 6 };
    appendBigEndian (file, (std::uint32_t) format, 2);
    appendBigEndian (file, (std::uint32_t) numTracks, 2);
    appendBigEndian (file, division, 2);

    for (const auto& chunk : chunks)
        file.insert (file.end(), chunk.begin(), chunk.end());

    return file;
}

/** One note on middle C, a beat long at 480 ticks a quarter note. */
inline Bytes oneNoteTrack()
{
    return trackChunk (join ({ deltaTime (0), { 0x90, 60, 100 }, deltaTime (480), { 0x80, 60, 0 } }));
}

inline bool writeBytesTo (const juce::File& file, const Bytes& bytes)
{
    return file.replaceWithData (bytes.data(), bytes.size());
}

} // namespace veldtone::testing
