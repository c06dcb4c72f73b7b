// Feeds arbitrary bytes through what veldtone-render does with a MIDI file:
// reading it, the tempo map, merging the tracks, the checks that refuse what
// cannot be played, the length check, and the sample at which each event is
// played. Whatever the bytes, a song that is accepted has a note-on, and
// times that are finite, not negative and in order, at samples that are in
// order too and inside the render's length.
#include "cli/render/OfflineRenderer.h"
#include "cli/render/RenderInputs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
void fail (const char* what)
{
    std::fprintf (stderr, "MIDI file fuzzer: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace veldtone::render;

    MidiSong song;
    const auto result = readMidiSong (data, size, "\"fuzz.mid\"", song);

    if (result.failed())
    {
        if (! song.events.empty())
            fail ("a refused file left events behind");

        if (result.getErrorMessage().isEmpty())
            fail ("a refusal without a reason");

        return 0;
    }

    bool anyNoteOn = false;
    double previous = 0.0;

    for (const auto& message : song.events)
    {
        const auto seconds = message.getTimeStamp();

        if (! std::isfinite (seconds))
            fail ("an event time that is not finite");

        if (seconds < 0.0)
            fail ("an event time before the start");

        if (seconds < previous)
            fail ("event times out of order");

        if (message.isMetaEvent() || message.isSysEx())
            fail ("a meta or system-exclusive event in the song");

        anyNoteOn = anyNoteOn || message.isNoteOn();
        previous = seconds;
    }

    if (! anyNoteOn)
        fail ("an accepted song without a note-on");

    if (song.lastEventSeconds() != previous)
        fail ("the song's length is not its last event's time");

    // As the program does: a render that could last longer than the longest
    // allowed is refused before anything is written.
    const RenderSettings settings;
    const auto longest = longestRenderSeconds (song, settings);

    if (! std::isfinite (longest) || longest > 3600.0)
        return 0;

    for (const auto rate : { 8000.0, 44100.0, 384000.0 })
    {
        juce::int64 previousSample = 0;
        const auto end = samplePositionOf (longest, rate);

        for (const auto& message : song.events)
        {
            const auto sample = samplePositionOf (message.getTimeStamp(), rate);

            if (sample < previousSample)
                fail ("sample positions out of order");

            if (sample > end)
                fail ("an event after the end of the render");

            previousSample = sample;
        }
    }

    return 0;
}
