// The offline renderer behind veldtone-render, driven with a probe processor
// whose output is known exactly: where each MIDI event lands in the rendered
// audio, and where the tail ends.
#include "support/MidiFileWriting.h"
#include "cli/render/OfflineRenderer.h"
#include "cli/render/RenderInputs.h"
#include "cli/render/WavOutput.h"
#include "support/SmfBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace RenderTest
{
namespace
{

using namespace veldtone::render;
using veldtone::testing::MidiTrack;
using veldtone::testing::tempo;
using veldtone::testing::writeMidiFile;

namespace
{
// The literal sample positions and lengths in the tests below are seconds times this rate, such as
// 12000 for 0.25 s, so changing it means working them out again.
constexpr double rate = 48000.0;

/** An instrument whose sound is easy to read. Every MIDI event it is given
    becomes one impulse, at the event's sample, whose height is the event's
    arrival number (1/64, 2/64, ...). A note-on may also start a decaying
    sine, with an optional echo of it. */
class ProbeProcessor : public juce::AudioProcessor
{
public:
    // The default Sound has no ring and no constant level, so with it the output is zero except at
    // the impulses. The timing test depends on that to find events by looking for non-zero
    // samples.
    struct Sound
    {
        double decaySeconds = 0.0;    // 0: no ring
        double echoSeconds = 0.0;     // 0: no echo
        float constantLevel = 0.0f;   // a level that never dies away
    };

    ProbeProcessor() : ProbeProcessor (Sound {}) {}

    explicit ProbeProcessor (Sound s)
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          sound (s)
    {
    }

    const juce::String getName() const override { return "Probe"; }
    // Stores what the renderer passed so that tests can compare it. It does not reset elapsed,
    // ringStart or received, so a probe used for a second render carries on counting from the
    // first.
    void prepareToPlay (double sampleRate, int maximumBlockSize) override
    {
        preparedRate = sampleRate;
        preparedBlockSize = maximumBlockSize;
    }
    void releaseResources() override { released = true; }

    // Works in absolute sample positions: elapsed counts the samples of earlier blocks, so the
    // same song gives the same waveform however it is cut into blocks. MIDI is read before the
    // sample loop, so a ring begins in the block that holds its note-on.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        EXPECT_LE (buffer.getNumSamples(), preparedBlockSize);
        buffer.clear();

        for (const auto metadata : midi)
        {
            received.push_back (metadata.getMessage());
            // The message is already stored, so the first event has height 1/64 rather than 0,
            // which could not be told from silence. Multiples of 1/64 are exact in a float, so the
            // arrival number can be recovered from the audio.
            const auto height = (float) received.size() / 64.0f;

            for (int channel = 0; channel < 2; ++channel)
                buffer.addSample (channel, metadata.samplePosition, height);

            // A later note-on moves the start and so restarts the ring. A note-off leaves it
            // alone, so the sound dies away at its own rate after the note has ended.
            if (metadata.getMessage().isNoteOn())
                ringStart = elapsed + metadata.samplePosition;
        }

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto t = elapsed + i;
            auto value = sound.constantLevel;

            if (ringStart >= 0 && sound.decaySeconds > 0.0)
            {
                // In the block with the note-on, t can still lie before ringStart. The time is
                // then negative and ring() returns zero, so nothing sounds early.
                value += ring ((double) (t - ringStart) / preparedRate, 0.5);

                if (sound.echoSeconds > 0.0)
                    value += ring ((double) (t - ringStart) / preparedRate - sound.echoSeconds, 0.25);
            }

            for (int channel = 0; channel < 2; ++channel)
                buffer.addSample (channel, i, value);
        }

        // Must come after both loops, which use elapsed as the position of this block's first
        // sample.
        elapsed += buffer.getNumSamples();
    }
    using juce::AudioProcessor::processBlock;

    // Reports no tail even when a ring or echo follows the last event. A renderer that took its
    // length from this value would fail the ring cases of the tail tests.
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    std::vector<juce::MidiMessage> received;
    double preparedRate = 0.0;
    int preparedBlockSize = 0;
    bool released = false;

private:
    // A 1 kHz sine under an exponential decay, with time counted from the start of the ring. The
    // amplitude falls by a factor of e every decaySeconds, which is what the expected end times in
    // the tail cases are worked out from. Callers check that decaySeconds is above zero before
    // calling, as it is a divisor here.
    float ring (double seconds, double amplitude) const
    {
        if (seconds < 0.0)
            return 0.0f;

        return (float) (amplitude * std::exp (-seconds / sound.decaySeconds) * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * seconds));
    }

    Sound sound;
    juce::int64 elapsed = 0;
    // Negative means that no note-on has arrived yet. Zero cannot serve, as a note may start at
    // the first sample.
    juce::int64 ringStart = -1;
};

struct Rendered
{
    std::vector<float> left, right;
    // The length renderSong returned, kept apart from the collected samples so that tests can
    // check the two against each other.
    juce::int64 length = 0;

    // The highest absolute value on either channel over count samples from start. The range is cut
    // at the end of the audio, and an empty range gives zero.
    float peak (size_t start, size_t count) const
    {
        float result = 0.0f;

        for (auto i = start; i < juce::jmin (start + count, left.size()); ++i)
            result = juce::jmax (result, std::abs (left[i]), std::abs (right[i]));

        return result;
    }
};

// Joins the blocks handed to the callback into one continuous signal per channel. Just the first n
// samples of a block are taken, as the buffer may be larger than the part that belongs to the
// output. The probe is passed by reference so that a test can look at what it recorded afterwards.
Rendered renderWith (ProbeProcessor& probe, const MidiSong& song, RenderSettings settings)
{
    Rendered result;
    result.length = renderSong (probe, song, settings, [&result] (const juce::AudioBuffer<float>& block, int n)
    {
        result.left.insert (result.left.end(), block.getReadPointer (0), block.getReadPointer (0) + n);
        result.right.insert (result.right.end(), block.getReadPointer (1), block.getReadPointer (1) + n);
        return true;
    });
    return result;
}

// Goes through a real file on disk, so the writer and the loader are both exercised before a
// render starts. The checks are EXPECT and not ASSERT because the function returns a value, and a
// fatal assertion needs a void function.
MidiSong songFrom (const std::vector<MidiTrack>& tracks)
{
    const auto file = juce::File::createTempFile (".mid");
    EXPECT_TRUE (writeMidiFile (file, tracks));
    MidiSong song;
    EXPECT_TRUE (loadMidiSong (file, song).wasOk());
    file.deleteFile();
    return song;
}

// There is no tempo event, so the song relies on the default of 120 a minute. Rounding to the
// nearest tick matters because a product such as 0.6 * 960 may come out just under 576, and a
// plain cast would then lose a tick.
MidiSong singleNote (double noteOnSeconds, double noteOffSeconds)
{
    // 120 quarter notes a minute at 480 ticks: 960 ticks a second.
    return songFrom ({ { { (int) std::lround (noteOnSeconds * 960), juce::MidiMessage::noteOn (1, 60, 0.8f) },
                         { (int) std::lround (noteOffSeconds * 960), juce::MidiMessage::noteOff (1, 60) } } });
}
} // namespace

//==============================================================================
class RenderEventTiming : public ::testing::TestWithParam<int>
{
};

TEST_P (RenderEventTiming, EveryTrackAndChannelPlaysAtItsSampleThroughTheTempoMap)
{
    // 480 ticks a quarter; 120 per minute until tick 960 (1.0 s), then 60:
    // from there on a tick lasts 1/480 s.
    const std::vector<MidiTrack> tracks {
        { { 0, tempo (120.0) }, { 960, tempo (60.0) } },
        { { 0, juce::MidiMessage::controllerEvent (1, 64, 127) },
          { 240, juce::MidiMessage::noteOn (1, 60, 0.8f) },
          { 720, juce::MidiMessage::noteOff (1, 60) },
          { 1440, juce::MidiMessage::noteOn (1, 62, 0.8f) },
          { 1920, juce::MidiMessage::noteOff (1, 62) } },
        { { 100, juce::MidiMessage::pitchWheel (2, 12000) },
          { 1200, juce::MidiMessage::noteOn (10, 64, 0.5f) },
          { 1680, juce::MidiMessage::noteOff (10, 64) } },
    };

    // A message and the absolute sample in the rendered audio where its impulse must stand.
    struct Expected
    {
        juce::int64 sample;
        juce::MidiMessage message;
    };

    // In time order across the tracks, since the impulses are later collected from left to right
    // and matched by index. Tick 1200, for example, is 960 ticks at 1/960 s plus 240 at 1/480 s,
    // which makes 1.5 s or sample 72000.
    const std::vector<Expected> expected {
        { 0, juce::MidiMessage::controllerEvent (1, 64, 127) },
        { 5000, juce::MidiMessage::pitchWheel (2, 12000) },          // 100/960 s
        { 12000, juce::MidiMessage::noteOn (1, 60, 0.8f) },          // 0.25 s
        { 36000, juce::MidiMessage::noteOff (1, 60) },               // 0.75 s
        { 72000, juce::MidiMessage::noteOn (10, 64, 0.5f) },         // 1.0 + 240/480 s
        { 96000, juce::MidiMessage::noteOn (1, 62, 0.8f) },          // 1.0 + 480/480 s
        { 120000, juce::MidiMessage::noteOff (10, 64) },             // 1.0 + 720/480 s
        { 144000, juce::MidiMessage::noteOff (1, 62) },              // 1.0 + 960/480 s
    };

    ProbeProcessor probe;
    RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = GetParam();
    settings.tailSeconds = 0.5;

    const auto rendered = renderWith (probe, songFrom (tracks), settings);

    // The renderer has to hand its settings to the processor, put it in non-realtime mode and
    // release it at the end.
    EXPECT_EQ (probe.preparedRate, rate);
    EXPECT_EQ (probe.preparedBlockSize, GetParam());
    EXPECT_TRUE (probe.isNonRealtime());
    EXPECT_TRUE (probe.released);

    ASSERT_EQ (probe.received.size(), expected.size()); // no meta events reach the processor
    // The last event is at sample 144000, so 144001 samples are needed to contain it. The tail of
    // 0.5 s adds 24000 after that.
    ASSERT_EQ (rendered.length, 144001 + 24000);
    ASSERT_EQ ((juce::int64) rendered.left.size(), rendered.length);

    // Each expected event has a sample of its own, so no two impulses add up and the number of
    // non-zero samples must equal the number of events.
    std::vector<juce::int64> impulses;

    for (size_t i = 0; i < rendered.left.size(); ++i)
        if (rendered.left[i] != 0.0f)
            impulses.push_back ((juce::int64) i);

    ASSERT_EQ (impulses.size(), expected.size());

    for (size_t k = 0; k < expected.size(); ++k)
    {
        const auto at = impulses[k];
        // Turns the height back into an index into received: 3/64 times 64 is 3, the third
        // arrival, at index 2. A height that rounds to zero wraps round to a huge unsigned value,
        // which the next check catches before it is used as an index.
        const auto arrival = (size_t) std::lround (rendered.left[(size_t) at] * 64.0f) - 1;
        ASSERT_LT (arrival, probe.received.size());

        const auto& message = probe.received[arrival];
        const auto& want = expected[k].message;
        SCOPED_TRACE (want.getDescription());
        EXPECT_EQ (at, expected[k].sample);
        EXPECT_EQ (message.getRawDataSize(), want.getRawDataSize());
        EXPECT_EQ (0, std::memcmp (message.getRawData(), want.getRawData(), (size_t) want.getRawDataSize()));
    }
}

// The event at sample 5000 falls at offset 392 of a full 512-sample block and at offset 904 of a
// 4096-sample one, while at 1 and 100 each event falls on the start of a block. The 168001 samples
// also leave a remainder of 65 at 512 and 4096, and of 1 at 100, so the end must be cut within a
// block.
INSTANTIATE_TEST_SUITE_P (BlockSizes, RenderEventTiming, ::testing::Values (512, 100, 1, 4096));

//==============================================================================
struct TailCase
{
    const char* name;
    ProbeProcessor::Sound sound;
    double noteOn, noteOff;
    // In RingAndLateEcho the echo starts at 0.5 + 0.75 = 1.25 s and takes about 0.449 s to fade,
    // giving about 1.699 s. For the silent and endless cases this holds the time set by the
    // detector's minimum or maximum tail instead.
    double soundEndsSeconds;  // where the probe's output falls below -90 dBFS for good
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo (const TailCase& c, std::ostream* os) { *os << c.name; }

class RenderTail : public ::testing::TestWithParam<TailCase>
{
};

// Leaves tailSeconds at its default, so the renderer has to find the end from the audio itself.
TEST_P (RenderTail, EndsWhereTheSoundHasDiedAway)
{
    const auto& c = GetParam();
    constexpr int blockSize = 512;
    ProbeProcessor probe (c.sound);
    RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = blockSize;

    const auto rendered = renderWith (probe, singleNote (c.noteOn, c.noteOff), settings);
    // Rounded up so that a sample partly inside the sound counts. For Ring, 0.05 * ln (0.5 /
    // 3.1622777e-5) is about 0.4834 s, so the end is near 0.9834 s, or sample 47205.
    const auto soundEnd = (juce::int64) std::ceil (c.soundEndsSeconds * rate);

    EXPECT_GE (rendered.length, soundEnd);
    // The end may come up to two blocks late, 1024 samples here, but never early.
    EXPECT_LE (rendered.length, soundEnd + 2 * blockSize);
    EXPECT_EQ ((juce::int64) rendered.left.size(), rendered.length);

    // Nothing audible was cut: the last block written still sounds, unless
    // the file ends with the minimum tail.
    const auto lastBlockPeak = rendered.peak ((size_t) rendered.length - blockSize, blockSize);
    // A render no longer than the minimum tail plus one block may rightly end in silence, so the
    // loudness of its last block is checked just for longer ones.
    if (rendered.length > samplePositionOf (c.noteOff + TailDetector::minimumTailSeconds, rate) + blockSize)
    {
        EXPECT_GE (lastBlockPeak, TailDetector::threshold);
    }
}

// A ring of amplitude a and time constant tau falls below -90 dBFS after
// tau * ln (a / 10^-4.5) seconds.
INSTANTIATE_TEST_SUITE_P (
    Cases,
    RenderTail,
    ::testing::Values (
        TailCase { "Ring", { 0.05, 0.0, 0.0f }, 0.5, 0.6, 0.5 + 0.05 * std::log (0.5 / 3.1622777e-5) },
        // The quiet gap before the echo is shorter than the window: the echo is kept.
        TailCase { "RingAndLateEcho", { 0.05, 0.75, 0.0f }, 0.5, 0.6, 1.25 + 0.05 * std::log (0.25 / 3.1622777e-5) },
        // No ring: the minimum tail after the last event.
        TailCase { "Silent", { 0.0, 0.0, 0.0f }, 1.0, 2.0, 2.0 + TailDetector::minimumTailSeconds },
        // A sound that never ends stops a minute after the last event.
        TailCase { "Endless", { 0.0, 0.0, 0.01f }, 0.1, 0.2, 0.2 + TailDetector::maximumTailSeconds }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// A given tail overrides the search for the end: with a tail of zero the ring is cut while still
// well above the threshold. The length is not rounded to whole blocks either.
TEST (RenderTail, AGivenTailIsExact)
{
    // One probe serves the three renders and its sample count runs on between them. That does no
    // harm here, as lengths are compared and not the audio.
    ProbeProcessor probe ({ 0.05, 0.0, 0.0f });
    RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = 512;

    for (const auto tail : { 0.0, 0.3333, 2.5 })
    {
        settings.tailSeconds = tail;
        const auto rendered = renderWith (probe, singleNote (0.25, 0.5), settings);
        // The note-off at 0.5 s is sample 24000, so 24001 samples come before the tail. A tail of
        // 0.3333 s is 15998.4 samples, rounded to 15998, which gives 39999 in total.
        EXPECT_EQ (rendered.length, 24001 + std::llround (tail * rate)) << tail;
        EXPECT_EQ ((juce::int64) rendered.left.size(), rendered.length) << tail;
    }
}

//==============================================================================
// Loading MIDI files.

namespace
{
/** Sixteen tracks of dense, overlapping events (notes struck again before
    their note-off, events of several tracks at the same tick, note-offs and
    note-ons at the same tick), tempo changes and time signatures in several
    tracks, and meta and system-exclusive events that are left out. */
juce::MemoryBlock denseSong (int eventsPerTrack, juce::uint32 seed)
{
    // The song depends on nothing but the seed and the event count, so a failing seed can be run
    // again.
    juce::Random random ((juce::int64) seed);
    juce::MidiFile file;
    file.setTicksPerQuarterNote (96);

    for (int track = 0; track < 16; ++track)
    {
        juce::MidiMessageSequence sequence;
        // Sixteen tracks share four channels, so tracks 0, 4, 8 and 12 strike and release the same
        // notes on channel 1.
        const auto channel = track % 4 + 1;
        int tick = 0;

        for (int i = 0; i < eventsPerTrack; ++i)
        {
            // Steps of 0, 1 or 2 ticks: a zero puts the event on the same tick as the one before
            // it in the track.
            tick += random.nextInt (3);
            // Just six pitches, so a note is often struck again while it still sounds.
            const auto note = 60 + random.nextInt (6);
            // Of twenty values, eight give note-ons and seven note-offs. Tempo changes come from
            // tracks 0, 5, 10 and 15 and time signatures from 0, 7 and 14; on other tracks those
            // values fall through to the system-exclusive branch. Note-on velocities start at 1,
            // since a velocity of 0 would count as a note-off.
            const auto kind = random.nextInt (20);

            if (kind < 8)
                sequence.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + random.nextInt (127))), tick);
            else if (kind < 15)
                sequence.addEvent (juce::MidiMessage::noteOff (channel, note), tick);
            else if (kind == 15)
                sequence.addEvent (juce::MidiMessage::controllerEvent (channel, 64, random.nextInt (128)), tick);
            else if (kind == 16 && track % 5 == 0)
                sequence.addEvent (juce::MidiMessage::tempoMetaEvent (300000 + random.nextInt (400000)), tick);
            else if (kind == 17 && track % 7 == 0)
                sequence.addEvent (juce::MidiMessage::timeSignatureMetaEvent (3 + random.nextInt (3), 4), tick);
            else if (kind == 18)
                sequence.addEvent (juce::MidiMessage::textMetaEvent (1, "mark"), tick);
            else
                sequence.addEvent (juce::MidiMessage::createSysExMessage ("\x7e\x7f\x09\x01", 4), tick);
        }

        file.addTrack (sequence);
    }

    juce::MemoryOutputStream out;
    file.writeTo (out, 1);
    return out.getMemoryBlock();
}

/** What loading gave before it was made linear: the framework's reader and
    conversion to seconds, every event added to one sequence in turn, and
    the sequence's pairing of note-ons with note-offs. */
std::vector<juce::MidiMessage> loadedOneEventAtATime (const juce::MemoryBlock& bytes)
{
    // The stream reads the block in place without copying it, so bytes must outlive the stream.
    juce::MemoryInputStream stream (bytes, false);
    juce::MidiFile file;
    EXPECT_TRUE (file.readFrom (stream));
    // Has to run before the merge, because it needs the tempo events that the filter below drops.
    file.convertTimestampTicksToSeconds();
    juce::MidiMessageSequence merged;

    // addEvent puts an event after those already at the same time, so ties come out in track
    // order, and within a track in file order. This is the order the loader has to reproduce.
    for (int track = 0; track < file.getNumTracks(); ++track)
        for (const auto* holder : *file.getTrack (track))
            if (! holder->message.isMetaEvent() && ! holder->message.isSysEx())
                merged.addEvent (holder->message);

    // Where a note is struck again before its note-off, this inserts a note-off at the time of the
    // second note-on. The list can therefore be longer than what was read from the file.
    merged.updateMatchedPairs();
    std::vector<juce::MidiMessage> events;

    for (const auto* holder : merged)
        events.push_back (holder->message);

    return events;
}

// As a vector, so that one comparison covers both length and content and a failure prints the
// bytes.
std::vector<juce::uint8> rawBytes (const juce::MidiMessage& message)
{
    return { message.getRawData(), message.getRawData() + message.getRawDataSize() };
}
} // namespace

TEST (MidiLoading, ADenseFileLoadsTheEventsInTheOrderOneAtATimeGave)
{
    for (const auto seed : { 1u, 2u, 3u })
    {
        SCOPED_TRACE (seed);
        const auto bytes = denseSong (300, seed);
        const auto expected = loadedOneEventAtATime (bytes);

        MidiSong song;
        ASSERT_TRUE (readMidiSong (bytes.getData(), bytes.getSize(), "dense", song).wasOk());
        // Fatal, because the loop below indexes both lists by the same position.
        ASSERT_EQ (song.events.size(), expected.size());

        int restruck = 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE (i);
            ASSERT_EQ (rawBytes (song.events[i]), rawBytes (expected[i]));
            // Exact equality of doubles: a loader that adds up its tempo segments in another way
            // could differ in the last bits and fail.
            ASSERT_EQ (song.events[i].getTimeStamp(), expected[i].getTimeStamp());
            // Counts a note-off directly followed by a note-on of the same pitch at the same time,
            // the pattern left by a note struck again. Testing i + 1 first keeps the look-ahead
            // inside the list.
            restruck += (i + 1 < expected.size() && expected[i].isNoteOff() && expected[i + 1].isNoteOn()
                         && expected[i].getNoteNumber() == expected[i + 1].getNoteNumber()
                         && expected[i].getTimeStamp() == expected[i + 1].getTimeStamp());
        }

        // The case has what makes the order tricky.
        EXPECT_GT (restruck, 10);
        // With an average step of one tick, 300 events reach about tick 300, a little over three
        // quarter notes at 96 ticks. The check makes sure the song is long enough for its tempo
        // changes to matter.
        EXPECT_GT (song.lastEventSeconds(), 1.0);
    }
}

TEST (MidiLoading, SmpteTimingRunsAtItsFrameRate)
{
    using namespace veldtone::testing;

    struct Case
    {
        // The high byte is the frame rate as a negative number and the low byte the ticks in a
        // frame: 0xe728 is -25 and 40, so 1000 ticks a second.
        std::uint16_t division;
        std::uint32_t ticksInASecond;
        // For drop-frame the true rate is 30000/1001 * 100, about 2997.003 ticks a second, so 2997
        // ticks last 0.999999 s. The tolerance of 1e-12 tells this apart from a rate rounded to
        // 29.97, which would give exactly 1.
        double exactSeconds;
    };

    // 24, 25 and 30 frames a second; 29.97 for drop-frame time code.
    const std::vector<Case> cases {
        { 0xe850, 24 * 80, 1.0 }, { 0xe728, 25 * 40, 1.0 }, { 0xe204, 30 * 4, 1.0 }, { 0xe364, 2997, 2997.0 / (30000.0 / 1001.0 * 100.0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.division);
        // A note-on at tick 0 and its note-off one nominal second later, so the second event's
        // time shows the tick length directly.
        const auto track = trackChunk (join ({ deltaTime (0), { 0x90, 60, 100 }, deltaTime (c.ticksInASecond), { 0x80, 60, 0 } }));
        const auto bytes = standardMidiFile (0, 1, c.division, { track });
        MidiSong song;
        ASSERT_TRUE (readMidiSong (bytes.data(), bytes.size(), "smpte", song).wasOk());
        ASSERT_EQ (song.events.size(), 2u);
        EXPECT_NEAR (song.events[1].getTimeStamp(), c.exactSeconds, 1.0e-12);
    }
}

TEST (WavOutputFile, AnUnfinishedFileLeavesNothingUnderEitherKindOfTemporaryFile)
{
    const auto folder = juce::File::createTempFile ("");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("out.wav");
    ASSERT_TRUE (target.replaceWithText ("an earlier render"));
    juce::AudioBuffer<float> audio (2, 64);
    audio.clear();

    // Both kinds must behave alike from the outside: nothing left behind without a commit, and the
    // target replaced with one.
    for (const auto kind : { TemporaryFile::unnamedWherePossible, TemporaryFile::named })
    {
        SCOPED_TRACE ((int) kind);
        // Counts the folder's entries at the time of each call. One is the target alone, two is
        // the target and a named temporary file beside it.
        const auto entries = [&folder] { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories); };

        {
            // This scope ends without a commit, so the destructor has to discard the temporary
            // file and leave the earlier render as it was.
            std::unique_ptr<WavOutput> output;
            ASSERT_TRUE (WavOutput::open (target.getFullPathName(), rate, 2, SampleFormat::int16, output, kind).wasOk());
            ASSERT_TRUE (output->write (audio, 64));
            // Named only when asked for (ext4 and tmpfs have unnamed files).
            EXPECT_EQ (entries(), kind == TemporaryFile::named ? 2 : 1);
            EXPECT_EQ (output->getNamedTemporaryPath().empty(), kind != TemporaryFile::named);
        }

        EXPECT_EQ (entries(), 1);
        EXPECT_EQ (target.loadFileAsString(), "an earlier render");

        std::unique_ptr<WavOutput> output;
        ASSERT_TRUE (WavOutput::open (target.getFullPathName(), rate, 2, SampleFormat::int16, output, kind).wasOk());
        ASSERT_TRUE (output->write (audio, 64));
        ASSERT_TRUE (output->commit().wasOk());
        EXPECT_EQ (entries(), 1);
        // 64 frames of two 16-bit channels take 256 bytes. With 44 of header and 60 of filler the
        // file has 360.
        EXPECT_EQ (target.getSize(), 44 + 64 * 4 + 60); // header with its filler chunk, 64 stereo 16-bit frames
        // Puts the old text back, since the next kind starts by expecting it to survive an
        // unfinished write.
        ASSERT_TRUE (target.replaceWithText ("an earlier render"));
    }

    folder.deleteRecursively();
}

} // namespace
} // namespace RenderTest
