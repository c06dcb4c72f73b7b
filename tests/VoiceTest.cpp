// The sample voices and the synthesiser, measured on what they render: pitch
// in cents, gains as level ratios, attack and release lengths in samples.

#include "engine/Bars.h"
#include "engine/VeldtoneSynth.h"
#include "support/BlockRender.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace VoiceTest
{
namespace
{

using namespace signal_analysis;

namespace
{
constexpr double rate = 44100.0;

using veldtone::testing::Channels;

/** Renders `total` samples of the synthesiser in blocks; `beforeBlock` may
    play notes at each block's start. */
Channels render (juce::Synthesiser& synth,
                 int total,
                 const std::function<void (int blockStart, juce::MidiBuffer&)>& beforeBlock = {},
                 int blockSize = 512,
                 int numChannels = 2)
{
    return veldtone::testing::renderInBlocks (total, blockSize, numChannels, beforeBlock,
                                              [&] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
                                              { synth.renderNextBlock (buffer, midi, 0, buffer.getNumSamples()); });
}

/** The instrument's synthesiser, at 44.1 kHz, with chosen voice controls. */
struct Instrument
{
    explicit Instrument (float sensitivity = 0.0f, float dynamics = 0.5f, float hardness = 1.0f, float damping = 0.0f)
    {
        synth.setCurrentPlaybackSampleRate (rate);
        synth.setVoiceParameters (sensitivity, dynamics, hardness, damping);
    }

    int activeVoices() const { return veldtone::testing::countActiveVoices (synth); }

    veldtone::VeldtoneSynth synth;
};

/** A synthesiser over a bank of one constant recording, root A4 measured at
    exactly 440 Hz, so note 69 reads it one frame per sample: what comes out
    is the voice's own gain shape. */
struct ConstantBarSynth : juce::Synthesiser
{
    explicit ConstantBarSynth (int frames, float hardness = 1.0f, float damping = 0.0f)
    {
        BarSample sample;
        sample.name = "Constant";
        sample.rootNote = 69;
        sample.fundamentalHz = 440.0;
        sample.sourceSampleRate = rate;
        sample.buffer.setSize (2, frames);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (sample.buffer.getWritePointer (c), 0.5f, frames);
        bank.push_back (std::move (sample));

        parameters.velocitySensitivity = 0.0f;
        parameters.malletHardness = hardness;
        parameters.damping = damping;

        for (int i = 0; i < veldtone::VeldtoneSynth::numVoices; ++i)
            addVoice (new veldtone::VeldtoneVoice (bank, parameters));

        addSound (new veldtone::VeldtoneSound());
        setCurrentPlaybackSampleRate (rate);
    }

    std::vector<BarSample> bank;
    veldtone::VoiceParameters parameters;
};

double equalTempered (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

/** The pitch of a note held from the start, measured past its attack. */
double measuredPitch (int note, int wheelAtStart = 8192)
{
    Instrument instrument;
    const auto out = render (instrument.synth, 12288, [&] (int start, juce::MidiBuffer& midi) {
        if (start == 0)
        {
            midi.addEvent (juce::MidiMessage::pitchWheel (1, wheelAtStart), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        }
    });

    const double bend = wheelAtStart < 8192 ? -2.0 : (wheelAtStart > 8192 ? 2.0 : 0.0);
    return measureFrequency (out[0], rate, equalTempered (note + bend), 2048, 4096);
}
} // namespace

//==============================================================================
class Tuning : public testing::TestWithParam<int>
{
};

TEST_P (Tuning, EveryNoteSoundsAtEqualTemperament)
{
    const auto note = GetParam();
    const auto error = centsBetween (measuredPitch (note), equalTempered (note));
    std::printf ("note %3d: %+.5f cents\n", note, error);
    EXPECT_NEAR (error, 0.0, 1.0) << "note " << note;
}

INSTANTIATE_TEST_SUITE_P (BarsAndFarNotes,
                          Tuning,
                          testing::Values (60, 62, 64, 66, 67, 69, 71, 72, 74, 76, 78, 79, 81, 36, 48, 90, 100));

TEST (Tuning, ThePitchWheelEndsAreExactlyTwoSemitones)
{
    const auto centre = measuredPitch (69);
    EXPECT_NEAR (centsBetween (measuredPitch (69, 16383), centre), 200.0, 0.02);
    EXPECT_NEAR (centsBetween (measuredPitch (69, 0), centre), -200.0, 0.02);

    // The same when the wheel moves while the note sounds.
    for (const auto& [wheel, cents] : { std::pair { 16383, 200.0 }, std::pair { 0, -200.0 } })
    {
        Instrument instrument;
        const auto out = render (instrument.synth, 16384, [&, w = wheel] (int start, juce::MidiBuffer& midi) {
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
            if (start == 4096)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, w), 0);
        });

        const auto bent = measureFrequency (out[0], rate, 440.0 * std::pow (2.0, cents / 1200.0), 4096, 4096);
        EXPECT_NEAR (centsBetween (bent, centre), cents, 0.02) << "wheel " << wheel;
    }
}

TEST (Tuning, A4ReadsItsRecordingFasterByTheRatioOfPitches)
{
    Instrument instrument;
    instrument.synth.noteOn (1, 69, 0.8f);

    const veldtone::VeldtoneVoice* voice = nullptr;
    for (int i = 0; i < instrument.synth.getNumVoices(); ++i)
        if (instrument.synth.getVoice (i)->isVoiceActive())
            voice = dynamic_cast<const veldtone::VeldtoneVoice*> (instrument.synth.getVoice (i));

    ASSERT_NE (voice, nullptr);
    ASSERT_NE (voice->getSample(), nullptr);
    EXPECT_EQ (voice->getSample()->name, juce::String ("A4"));
    EXPECT_NEAR (voice->getIncrement(), 1.0152284, 1.0e-6);
}

//==============================================================================
TEST (Voice, VelocityFollowsTheCurveSetBySensitivityAndDynamics)
{
    struct Case
    {
        float sensitivity, dynamics, velocity;
        double gain;
    };

    const Case cases[] {
        { 0.0f, 0.3f, 0.2f, 1.0 },     { 0.0f, 1.0f, 1.0f, 1.0 },   { 1.0f, 0.0f, 0.5f, 0.277392 },
        { 1.0f, 1.0f, 0.5f, 0.607097 }, { 1.0f, 0.0f, 0.0f, 2.818383e-6 }, { 0.5f, 0.5f, 0.25f, 0.584202 },
        { 1.0f, 0.5f, 1.0f, 1.0 },
    };

    const auto levelOf = [] (float sensitivity, float dynamics, float velocity) {
        Instrument instrument (sensitivity, dynamics);
        instrument.synth.noteOn (1, 69, velocity);
        return rms (render (instrument.synth, 8192)[0], 0, 8192);
    };

    const auto reference = levelOf (0.0f, 0.5f, 1.0f);
    ASSERT_GT (reference, 0.01);

    for (const auto& c : cases)
        EXPECT_NEAR (levelOf (c.sensitivity, c.dynamics, c.velocity) / reference, c.gain, c.gain * 1.0e-4)
            << "sensitivity " << c.sensitivity << " dynamics " << c.dynamics << " velocity " << c.velocity;
}

TEST (Voice, TheAttackRampLengthFollowsMalletHardness)
{
    // 0.7 ms for the hardest mallet up to 32.7 ms for the softest.
    const std::pair<float, double> cases[] { { 1.0f, 30.87 }, { 0.5f, 383.67 }, { 0.0f, 1442.07 } };

    for (const auto& [hardness, attackSamples] : cases)
    {
        ConstantBarSynth synth (20000, hardness);
        synth.noteOn (1, 69, 1.0f);
        const auto left = render (synth, 4096)[0];

        const auto top = peakIndex (left);
        EXPECT_NEAR ((double) top, std::ceil (attackSamples) - 1.0, 2.0) << "hardness " << hardness;

        // A straight ramp: half-way up at half the length.
        const auto half = (size_t) std::lround (attackSamples * 0.5);
        EXPECT_NEAR (left[half - 1] / left[top], 0.5, 0.03) << "hardness " << hardness;
    }
}

TEST (Voice, AReleasedNoteEndsAfterTheTimeSetByDamping)
{
    // 7.13 release time constants: 0.18 s at damping 0 down to 0.035 s at 1.
    const std::pair<float, double> cases[] { { 0.0f, 1.2835 }, { 0.5f, 0.7666 }, { 1.0f, 0.2496 } };
    constexpr int releaseAt = 4410;
    constexpr int blockSize = 441;

    for (const auto& [damping, seconds] : cases)
    {
        ConstantBarSynth synth (200000, 1.0f, damping);
        int activeBeforeLastBlock = -1, activeAfter = -1;
        const auto expectedEnd = releaseAt + (int) std::lround (seconds * rate);

        const auto left = render (synth, 2 * (int) rate, [&] (int start, juce::MidiBuffer&) {
            if (start == 0)
                synth.noteOn (1, 69, 1.0f);
            if (start == releaseAt)
                synth.noteOff (1, 69, 0.0f, true);
            if (start / blockSize == expectedEnd / blockSize - 2)
                activeBeforeLastBlock = synth.getVoice (0)->isVoiceActive() ? 1 : 0;
            if (start / blockSize == expectedEnd / blockSize + 2)
                activeAfter = synth.getVoice (0)->isVoiceActive() ? 1 : 0;
        }, blockSize)[0];

        const auto end = (double) endOfSound (left);
        EXPECT_NEAR ((end - releaseAt) / rate, seconds, 0.003) << "damping " << damping;
        EXPECT_EQ (activeBeforeLastBlock, 1) << "damping " << damping;
        EXPECT_EQ (activeAfter, 0) << "damping " << damping;
    }
}

TEST (Voice, WhereAReleasedNoteEndsDoesNotDependOnTheBlockSize)
{
    // The release falls below its floor on one sample, whichever block that
    // sample is in (the last of a block included), and the voice is free
    // from then on.
    std::vector<size_t> ends;

    for (const int blockSize : { 1, 2, 3, 64, 441, 4096 })
    {
        ConstantBarSynth synth (200000, 1.0f, 0.6f);
        const auto left = render (synth, 44100, [&] (int start, juce::MidiBuffer& midi) {
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 69, 1.0f), 0);
            if (start <= 4410 && 4410 < start + blockSize)
                midi.addEvent (juce::MidiMessage::noteOff (1, 69), 4410 - start);
        }, blockSize)[0];

        ends.push_back (endOfSound (left));
        EXPECT_FALSE (synth.getVoice (0)->isVoiceActive()) << "blocks of " << blockSize;
    }

    for (const auto end : ends)
        EXPECT_EQ (end, ends.front());
    EXPECT_NEAR ((double) ends.front() - 4410.0, 7.13 * (0.18 - 0.145 * 0.6) * rate, 0.002 * rate);
}

TEST (Voice, ChangingDampingBendsTheDecayFromTheLevelItHasReached)
{
    // A note struck at one damping and changed to another half a second
    // later goes on from the level it had reached, without a step, and from
    // then on decays with the time constant of the new damping.
    const struct
    {
        float from, to;
        double newTimeConstantSeconds;
    } cases[] { { 0.0f, 1.0f, 0.1 }, { 1.0f, 0.0f, 4.3 }, { 0.3f, 0.7f, 0.1 + 4.2 * 0.3 * 0.3 } };

    for (const auto& c : cases)
    {
        ConstantBarSynth synth (100000, 1.0f, c.from);
        synth.noteOn (1, 69, 1.0f);

        const auto early = render (synth, 22050)[0];
        synth.parameters.damping = c.to;
        const auto late = render (synth, 22050)[0];

        // The level one sample on is the level reached, within what any
        // decay takes in one sample.
        EXPECT_NEAR (late[0] / early.back(), 1.0f, 2.5e-4f) << c.from << " to " << c.to;

        const auto span = 20000.0;
        const auto measured = -span / rate / std::log ((double) late[20000] / (double) late[0]);
        // (The per-sample factor of a 4.3 s decay is only so exact in single
        // precision: about half a percent.)
        EXPECT_NEAR (measured / c.newTimeConstantSeconds, 1.0, 0.01) << c.from << " to " << c.to;
    }
}

TEST (Voice, ARecordingEndingInsideABlockFreesItsVoiceInThatBlock)
{
    // 1000 frames read one per sample: the last one that can be interpolated
    // is frame 998, so sound stops at output sample 999, in the second block.
    ConstantBarSynth synth (1000);
    std::vector<int> activeAfterBlock;

    const auto left = render (synth, 2048, [&] (int start, juce::MidiBuffer&) {
        if (start == 0)
            synth.noteOn (1, 69, 1.0f);
        else
            activeAfterBlock.push_back (synth.getVoice (0)->isVoiceActive() ? 1 : 0);
    })[0];

    EXPECT_NE (left[998], 0.0f);
    EXPECT_EQ (endOfSound (left), 999u);
    EXPECT_EQ (activeAfterBlock, (std::vector<int> { 1, 0, 0 }));
}

TEST (Voice, TheTwentyFifthNoteStealsAVoiceThatFadesOutWithoutAClick)
{
    // 24 held notes, then a 25th at one of several moments (so at different
    // phases of the stolen note's waveform). Against the same phrase in which
    // the stolen note never played, the difference is the stolen note alone:
    // before the strike its whole sound, after it what is left of it. That
    // rest must fade out within a few milliseconds, never jumping from one
    // sample to the next by more than the note's own sound does, and then be
    // gone.
    constexpr int length = 16384;
    const auto fadeSamples = (int) std::ceil (veldtone::VeldtoneVoice::cutOffFadeSeconds * rate);
    ASSERT_GE (fadeSamples, 44) << "a fade shorter than a millisecond is a click";
    ASSERT_LE (fadeSamples, 441) << "a stolen note must give way within 10 ms";

    std::vector<int> held;
    for (int i = 0; i < 24; ++i)
        held.push_back (40 + i);

    const auto playingNotes = [] (const juce::Synthesiser& s) {
        std::vector<int> notes;
        for (int i = 0; i < s.getNumVoices(); ++i)
            if (s.getVoice (i)->isVoiceActive())
                notes.push_back (s.getVoice (i)->getCurrentlyPlayingNote());
        std::sort (notes.begin(), notes.end());
        return notes;
    };

    for (const int strikeAt : { 2048, 2101, 2160, 2222, 3001 })
    {
        Instrument full;
        std::vector<int> afterSteal;
        const auto withSteal = render (full.synth, length, [&] (int start, juce::MidiBuffer& midi) {
            if (start == 0)
                for (auto note : held)
                    full.synth.noteOn (1, note, 0.9f);
            if (start == strikeAt - strikeAt % 64)
            {
                EXPECT_EQ (full.activeVoices(), 24);
                midi.addEvent (juce::MidiMessage::noteOn (1, 90, 0.9f), strikeAt % 64);
            }
            if (start == strikeAt - strikeAt % 64 + 64)
                afterSteal = playingNotes (full.synth);
        }, 64);

        ASSERT_EQ (afterSteal.size(), 24u);
        std::vector<int> survivors;
        std::set_intersection (held.begin(), held.end(), afterSteal.begin(), afterSteal.end(), std::back_inserter (survivors));
        ASSERT_EQ (survivors.size(), 23u);
        EXPECT_EQ (afterSteal.back(), 90);

        Instrument reference;
        const auto withoutStolen = render (reference.synth, length, [&] (int start, juce::MidiBuffer& midi) {
            if (start == 0)
                for (auto note : survivors)
                    reference.synth.noteOn (1, note, 0.9f);
            if (start == strikeAt - strikeAt % 64)
                midi.addEvent (juce::MidiMessage::noteOn (1, 90, 0.9f), strikeAt % 64);
        }, 64);

        double level = 0.0, ownJump = 0.0, jumpAfter = 0.0, leftAfterFade = 0.0;
        for (size_t c = 0; c < 2; ++c)
        {
            const auto d = [&] (size_t n) { return (double) withSteal[c][n] - (double) withoutStolen[c][n]; };

            // The note's own motion, past its attack.
            for (size_t n = (size_t) strikeAt - 1024; n < (size_t) strikeAt; ++n)
            {
                level = std::max (level, std::abs (d (n)));
                ownJump = std::max (ownJump, std::abs (d (n) - d (n - 1)));
            }

            for (size_t n = (size_t) strikeAt; n < (size_t) (strikeAt + fadeSamples); ++n)
                jumpAfter = std::max (jumpAfter, std::abs (d (n) - d (n - 1)));

            for (size_t n = (size_t) (strikeAt + fadeSamples); n < (size_t) length; ++n)
                leftAfterFade = std::max (leftAfterFade, std::abs (d (n)));
        }

        EXPECT_GT (level, 1.0e-3) << "the stolen note was heard until " << strikeAt;
        EXPECT_LE (jumpAfter, ownJump) << "a click where the note was stolen at " << strikeAt;
        EXPECT_LT (leftAfterFade, 1.0e-5) << "the stolen note rings on after " << strikeAt;
    }
}

TEST (Voice, AMonoOutputGetsTheLeftChannel)
{
    const auto play = [] (int channels) {
        Instrument instrument;
        instrument.synth.noteOn (1, 64, 0.9f);
        return render (instrument.synth, 8192, {}, 512, channels);
    };

    const auto stereo = play (2);
    const auto mono = play (1);

    ASSERT_TRUE (mono[1].empty());
    EXPECT_GT (rms (mono[0], 0, 8192), 0.01);
    EXPECT_EQ (mono[0], stereo[0]);
    EXPECT_NE (mono[0], stereo[1]);
}

TEST (Voice, ControllersOtherThanPedalsChangeNothing)
{
    const auto play = [] (bool withControllers) {
        Instrument instrument;
        return render (instrument.synth, 8192, [&] (int start, juce::MidiBuffer& midi) {
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 90), 0);
            if (withControllers && start > 0 && start < 4096)
                for (int controller : { 1, 2, 7, 10, 11, 71, 74, 91 })
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, (start / 512) * 13 % 128), 100);
        });
    };

    // The controllers split the rendering at their positions, which changes
    // nothing either.
    const auto without = play (false)[0];
    ASSERT_GT (rms (without, 0, without.size()), 0.01);
    EXPECT_EQ (play (true)[0], without);
}

} // namespace
} // namespace VoiceTest
