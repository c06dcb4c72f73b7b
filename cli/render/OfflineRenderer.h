#pragma once

#include "cli/render/RenderInputs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

namespace veldtone::render
{

struct RenderSettings
{
    double sampleRate = 44100.0;
    int blockSize = 512;

    /** Length of audio after the last MIDI event. Without it the render runs
        on until the output has gone quiet (see TailDetector). */
    std::optional<double> tailSeconds;
};

/** Where a render without a fixed tail stops.

    After the last MIDI event the output must have stayed below -90 dBFS on
    both channels for a whole window of blocks before the render stops, and
    the file then ends where that quiet run began (but never earlier than a
    short minimum after the last event). The window is longer than the
    longest delay time, so a gap between one echo and the next does not end
    the render while echoes are still to come. A render that never goes quiet
    stops a minute after the last event. */
struct TailDetector
{
    static constexpr float threshold = 3.1622777e-5f; // -90 dBFS
    static constexpr double minimumTailSeconds = 0.25;
    static constexpr double quietWindowSeconds = 1.0;
    static constexpr double maximumTailSeconds = 60.0;
};

/** Receives the rendered audio in order: the first numSamples of the buffer.
    Returns false when the audio could not be stored (the render then stops). */
using AudioSink = std::function<bool (const juce::AudioBuffer<float>& audio, int numSamples)>;

/** Told after every block: samples rendered so far and the expected total
    (an estimate while the length of the tail is not yet known). */
using ProgressListener = std::function<void (juce::int64 samplesDone, juce::int64 samplesExpected)>;

/** Plays the song through the processor the way a host bounces a track:
    prepares it at the given rate and block size in non-realtime mode, warms
    it up with a few silent blocks (so parameter glides such as the delay
    time are settled before the first note), then renders block by block with
    every MIDI event at its own sample within its block, and finally the tail.
    The processor must have a stereo output. Returns the number of samples
    handed to the sink, or -1 when the sink refused a block. */
juce::int64 renderSong (juce::AudioProcessor& processor,
                        const MidiSong& song,
                        const RenderSettings& settings,
                        const AudioSink& sink,
                        const ProgressListener& progress = {});

/** The sample at which an event at the given time is played. */
juce::int64 samplePositionOf (double seconds, double sampleRate);

} // namespace veldtone::render
