// The offline renderer behind veldtone-render, driven with a probe processor
// whose output is known exactly: where each MIDI event lands in the rendered
// audio, and where the tail ends.
#include "support/MidiFileWriting.h"
#include "cli/render/OfflineRenderer.h"
#include "cli/render/RenderInputs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace veldtone::render;
using veldtone::testing::MidiTrack;
using veldtone::testing::tempo;
using veldtone::testing::writeMidiFile;

namespace
{
constexpr double rate = 48000.0;

/** An instrument whose sound is easy to read. Every MIDI event it is given
    becomes one impulse, at the event's sample, whose height is the event's
    arrival number (1/64, 2/64, ...). A note-on may also start a decaying
    sine, with an optional echo of it. */
class ProbeProcessor : public juce::AudioProcessor
{
public:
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
    void prepareToPlay (double sampleRate, int maximumBlockSize) override
    {
        preparedRate = sampleRate;
        preparedBlockSize = maximumBlockSize;
    }
    void releaseResources() override { released = true; }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        EXPECT_LE (buffer.getNumSamples(), preparedBlockSize);
        buffer.clear();

        for (const auto metadata : midi)
        {
            received.push_back (metadata.getMessage());
            const auto height = (float) received.size() / 64.0f;

            for (int channel = 0; channel < 2; ++channel)
                buffer.addSample (channel, metadata.samplePosition, height);

            if (metadata.getMessage().isNoteOn())
                ringStart = elapsed + metadata.samplePosition;
        }

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto t = elapsed + i;
            auto value = sound.constantLevel;

            if (ringStart >= 0 && sound.decaySeconds > 0.0)
            {
                value += ring ((double) (t - ringStart) / preparedRate, 0.5);

                if (sound.echoSeconds > 0.0)
                    value += ring ((double) (t - ringStart) / preparedRate - sound.echoSeconds, 0.25);
            }

            for (int channel = 0; channel < 2; ++channel)
                buffer.addSample (channel, i, value);
        }

        elapsed += buffer.getNumSamples();
    }
    using juce::AudioProcessor::processBlock;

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
    float ring (double seconds, double amplitude) const
    {
        if (seconds < 0.0)
            return 0.0f;

        return (float) (amplitude * std::exp (-seconds / sound.decaySeconds) * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * seconds));
    }

    Sound sound;
    juce::int64 elapsed = 0;
    juce::int64 ringStart = -1;
};

struct Rendered
{
    std::vector<float> left, right;
    juce::int64 length = 0;

    float peak (size_t start, size_t count) const
    {
        float result = 0.0f;

        for (auto i = start; i < juce::jmin (start + count, left.size()); ++i)
            result = juce::jmax (result, std::abs (left[i]), std::abs (right[i]));

        return result;
    }
};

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

MidiSong songFrom (const std::vector<MidiTrack>& tracks)
{
    const auto file = juce::File::createTempFile (".mid");
    EXPECT_TRUE (writeMidiFile (file, tracks));
    MidiSong song;
    EXPECT_TRUE (loadMidiSong (file, song).wasOk());
    file.deleteFile();
    return song;
}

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

    struct Expected
    {
        juce::int64 sample;
        juce::MidiMessage message;
    };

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

    EXPECT_EQ (probe.preparedRate, rate);
    EXPECT_EQ (probe.preparedBlockSize, GetParam());
    EXPECT_TRUE (probe.isNonRealtime());
    EXPECT_TRUE (probe.released);

    ASSERT_EQ (probe.received.size(), expected.size()); // no meta events reach the processor
    ASSERT_EQ (rendered.length, 144001 + 24000);
    ASSERT_EQ ((juce::int64) rendered.left.size(), rendered.length);

    std::vector<juce::int64> impulses;

    for (size_t i = 0; i < rendered.left.size(); ++i)
        if (rendered.left[i] != 0.0f)
            impulses.push_back ((juce::int64) i);

    ASSERT_EQ (impulses.size(), expected.size());

    for (size_t k = 0; k < expected.size(); ++k)
    {
        const auto at = impulses[k];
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

INSTANTIATE_TEST_SUITE_P (BlockSizes, RenderEventTiming, ::testing::Values (512, 100, 1, 4096));

//==============================================================================
struct TailCase
{
    const char* name;
    ProbeProcessor::Sound sound;
    double noteOn, noteOff;
    double soundEndsSeconds;  // where the probe's output falls below -90 dBFS for good
};

void PrintTo (const TailCase& c, std::ostream* os) { *os << c.name; }

class RenderTail : public ::testing::TestWithParam<TailCase>
{
};

TEST_P (RenderTail, EndsWhereTheSoundHasDiedAway)
{
    const auto& c = GetParam();
    constexpr int blockSize = 512;
    ProbeProcessor probe (c.sound);
    RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = blockSize;

    const auto rendered = renderWith (probe, singleNote (c.noteOn, c.noteOff), settings);
    const auto soundEnd = (juce::int64) std::ceil (c.soundEndsSeconds * rate);

    EXPECT_GE (rendered.length, soundEnd);
    EXPECT_LE (rendered.length, soundEnd + 2 * blockSize);
    EXPECT_EQ ((juce::int64) rendered.left.size(), rendered.length);

    // Nothing audible was cut: the last block written still sounds, unless
    // the file ends with the minimum tail.
    const auto lastBlockPeak = rendered.peak ((size_t) rendered.length - blockSize, blockSize);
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

TEST (RenderTail, AGivenTailIsExact)
{
    ProbeProcessor probe ({ 0.05, 0.0, 0.0f });
    RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = 512;

    for (const auto tail : { 0.0, 0.3333, 2.5 })
    {
        settings.tailSeconds = tail;
        const auto rendered = renderWith (probe, singleNote (0.25, 0.5), settings);
        EXPECT_EQ (rendered.length, 24001 + std::llround (tail * rate)) << tail;
        EXPECT_EQ ((juce::int64) rendered.left.size(), rendered.length) << tail;
    }
}
