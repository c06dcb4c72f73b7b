// How long veldtone-render takes to load a dense MIDI file before it starts
// rendering: sixteen tracks of notes one tick apart (running status, so three
// bytes an event), read, put through the tempo map, merged and checked. The
// time should grow in proportion to the events: a 2 MB file loads in well
// under a second, and four times the events take at most five times as long.
// Reported in ms per load, with the file's size and its number of events.

#include "cli/render/RenderInputs.h"

#include <benchmark/benchmark.h>

namespace
{
juce::MemoryBlock denseFile (int eventsPerTrack)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);

    for (int track = 0; track < 16; ++track)
    {
        juce::MidiMessageSequence sequence;

        if (track == 0)
            for (int tick = 0; tick < eventsPerTrack; tick += 4000)
                sequence.addEvent (juce::MidiMessage::tempoMetaEvent (400000 + tick % 200000), tick);

        const auto channel = track + 1;

        for (int i = 0; i < eventsPerTrack; ++i)
        {
            const auto note = 48 + (i / 2 + track) % 40;
            sequence.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100)
                                          : juce::MidiMessage::noteOn (channel, note, (juce::uint8) 0),
                               i);
        }

        file.addTrack (sequence);
    }

    juce::MemoryOutputStream out;
    file.writeTo (out, 1);
    return out.getMemoryBlock();
}

void loadDenseFile (benchmark::State& state)
{
    const auto bytes = denseFile ((int) state.range (0));
    size_t events = 0;

    for (auto _ : state)
    {
        veldtone::render::MidiSong song;
        const auto result = veldtone::render::readMidiSong (bytes.getData(), bytes.getSize(), "dense", song);

        if (result.failed())
            state.SkipWithError (result.getErrorMessage().toRawUTF8());

        events = song.events.size();
        benchmark::DoNotOptimize (song.events.data());
    }

    state.counters["file_MB"] = (double) bytes.getSize() / (1024.0 * 1024.0);
    state.counters["events"] = (double) events;
}
/** The framework's reader alone, the first step of loading: what is left
    of the time above is the tempo map, the merge and the checks. */
void readWithTheFrameworkAlone (benchmark::State& state)
{
    const auto bytes = denseFile ((int) state.range (0));

    for (auto _ : state)
    {
        juce::MemoryInputStream stream (bytes, false);
        juce::MidiFile file;
        benchmark::DoNotOptimize (file.readFrom (stream, false));
    }

    state.counters["file_MB"] = (double) bytes.getSize() / (1024.0 * 1024.0);
}
} // namespace

// Events a track for files of 0.5, 2 and 8 MB: four times the events each.
BENCHMARK (loadDenseFile)->Arg (10923)->Arg (43691)->Arg (174763)->Unit (benchmark::kMillisecond);
BENCHMARK (readWithTheFrameworkAlone)->Arg (10923)->Arg (43691)->Arg (174763)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
