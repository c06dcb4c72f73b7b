// Every note starts and ends on the sample it was sent for, at every block
// size and rate: a note-on at sample k of a block is heard from sample k of
// that block, and a note-off (or the pedal, or all notes off) at k starts the
// release at k, also when other events come just before it in the same block
// (where the framework's own block splitting would move it up to 31 samples
// earlier).
#include "processor/VeldtoneAudioProcessor.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <vector>

namespace NoteTimingTest
{
namespace
{

namespace
{
struct TimingCase
{
    double sampleRate;
    int blockSize;
};

std::ostream& operator<< (std::ostream& os, const TimingCase& c)
{
    return os << c.sampleRate << " Hz, blocks of " << c.blockSize;
}

constexpr int testedNote = 72;
constexpr int otherNote = 64;

/** A wheel message at rest: it splits the block where it comes (the first
    event of a block always does) without changing anything in the sound. */
juce::MidiMessage wheelAtRest() { return juce::MidiMessage::pitchWheel (1, 8192); }

class NoteTiming : public ::testing::TestWithParam<TimingCase>
{
protected:
    void SetUp() override
    {
        processor.setPlayConfigDetails (0, 2, GetParam().sampleRate, GetParam().blockSize);
        processor.prepareToPlay (GetParam().sampleRate, GetParam().blockSize);
    }

    /** Silence everywhere: no note sounding, the effects emptied. */
    void startFromSilence()
    {
        stopEveryNote();
        processor.prepareToPlay (GetParam().sampleRate, GetParam().blockSize);
    }

    /** Silence from the voices. Enough where they are heard alone: preparing
        again at the same rate would only empty the effects (the framework
        leaves the voices alone unless the rate changes). Anything a voice
        kept from the note before would also be in the recording it is
        compared with, and show there before the event under test. */
    void stopEveryNote() { processor.synth.allNotesOff (0, false); }

    /** Renders numBlocks blocks through the whole instrument, or through
        its voices alone; `fill` puts the MIDI of each block in. Stops early
        after a block for which `answered (recording so far)` holds: a check
        whose answer no later sample can change needs none of them. */
    template <typename Fill, typename Answered>
    std::vector<float> render (int numBlocks, Fill&& fill, bool voicesAlone, Answered&& answered)
    {
        const auto blockSize = GetParam().blockSize;
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            buffer.clear();
            midi.clear();
            fill (block, midi);
            if (voicesAlone)
                processor.synth.renderMidiSpan (buffer, midi, 0, blockSize, true);
            else
                processor.processBlock (buffer, midi);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);

            if (answered (left))
                break;
        }

        return left;
    }

    template <typename Fill>
    std::vector<float> render (int numBlocks, Fill&& fill, bool voicesAlone = false)
    {
        return render (numBlocks, fill, voicesAlone, [] (const std::vector<float>&) { return false; });
    }

    VeldtoneAudioProcessor processor;
};

using signal_analysis::firstDifference;
using signal_analysis::firstNonZero;

/** The first sound is found: later samples cannot move it. */
bool soundHeard (const std::vector<float>& soFar) { return firstNonZero (soFar) >= 0; }
} // namespace

TEST_P (NoteTiming, ANoteOnIsHeardFromItsOwnSample)
{
    const auto blockSize = GetParam().blockSize;
    const auto numBlocks = 3 + 64 / blockSize; // the second block, and a little after it

    const auto strikeInSecondBlock = [&] (int offset, bool withWheel)
    {
        return [=] (int block, juce::MidiBuffer& midi)
        {
            if (block != 1)
                return;

            if (withWheel)
                midi.addEvent (wheelAtRest(), offset / 2);

            midi.addEvent (juce::MidiMessage::noteOn (1, testedNote, (juce::uint8) 100), offset);
        };
    };

    // The recording starts from silence: its first sound comes a fixed few
    // samples after the note starts. Measured once, struck alone at the
    // start of a block, where it has always started on time.
    startFromSilence();
    const auto onsetAtBlockStart = firstNonZero (render (numBlocks, strikeInSecondBlock (0, false), false, soundHeard));
    ASSERT_GE (onsetAtBlockStart, blockSize);
    const auto soundDelay = onsetAtBlockStart - blockSize;
    EXPECT_LE (soundDelay, 2);

    // The note at every offset, with a message half way before it that
    // splits the block there.
    for (int offset = 0; offset < blockSize; ++offset)
    {
        startFromSilence();
        const auto out = render (numBlocks, strikeInSecondBlock (offset, true), false, soundHeard);
        ASSERT_EQ (firstNonZero (out), blockSize + offset + soundDelay) << "note-on at offset " << offset;
    }
}

TEST_P (NoteTiming, ANoteOffStartsTheReleaseAtItsOwnSample)
{
    const auto blockSize = GetParam().blockSize;
    const auto numBlocks = 3 + 64 / blockSize;

    // Released by its key, by the pedal that held it after its key went up,
    // or by all notes off.
    struct Release
    {
        const char* what;
        bool underThePedal;
        juce::MidiMessage message;
    };

    const Release releases[] {
        { "note-off", false, juce::MidiMessage::noteOff (1, otherNote) },
        { "pedal up", true, juce::MidiMessage::controllerEvent (1, 64, 0) },
        { "all notes off", false, juce::MidiMessage::allNotesOff (1) },
    };

    for (const auto& release : releases)
    {
        // Held from the first block; the release leaves the sample where it
        // comes at full level and is lower from the next one on. Heard from
        // the voices themselves: after the effects, a sample near a zero
        // crossing can round to the same value either way.
        const auto holding = [&] (int block, juce::MidiBuffer& midi)
        {
            if (block != 0)
                return;

            if (release.underThePedal)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 0);

            midi.addEvent (juce::MidiMessage::noteOn (1, otherNote, (juce::uint8) 100), 0);

            if (release.underThePedal)
                midi.addEvent (juce::MidiMessage::noteOff (1, otherNote), blockSize - 1);
        };

        stopEveryNote();
        const auto held = render (numBlocks, holding, true);
        ASSERT_GT (firstNonZero (held), -1);

        for (int offset = 0; offset < blockSize; ++offset)
        {
            stopEveryNote();
            const auto released = render (numBlocks, [&] (int block, juce::MidiBuffer& midi)
            {
                holding (block, midi);

                if (block == 1)
                {
                    midi.addEvent (wheelAtRest(), offset / 2);
                    midi.addEvent (release.message, offset);
                }
            }, true, [&] (const std::vector<float>& soFar) { return firstDifference (held, soFar) >= 0; });

            ASSERT_EQ (firstDifference (held, released), blockSize + offset + 1) << release.what << " at offset " << offset;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (BlockSizesAndRates,
                          NoteTiming,
                          ::testing::Values (TimingCase { 44100.0, 1 },
                                             TimingCase { 44100.0, 31 },
                                             TimingCase { 44100.0, 32 },
                                             TimingCase { 44100.0, 33 },
                                             TimingCase { 44100.0, 512 },
                                             TimingCase { 44100.0, 4096 },
                                             TimingCase { 22050.0, 33 },
                                             TimingCase { 48000.0, 31 },
                                             TimingCase { 96000.0, 32 },
                                             TimingCase { 96000.0, 512 },
                                             TimingCase { 192000.0, 33 }));

} // namespace
} // namespace NoteTimingTest
