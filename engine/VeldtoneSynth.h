#pragma once

#include "engine/SampleBank.h"
#include "engine/VeldtoneVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace veldtone
{

/** The instrument's 24-voice sampler. It holds the decoded bank of thirteen
    bar recordings (shared with every other synthesiser of the process:
    sharedSampleBank) and owns the voice parameters that its voices read; note
    handling, pedals and voice allocation are the framework's, and so is the
    choice of which voice to steal, made here without allocating. */
class VeldtoneSynth : public juce::Synthesiser
{
public:
    static constexpr int numVoices = 24;

    /** Takes the decoded recordings, decoding them when no other synthesiser
        holds them; throws std::runtime_error when one of them cannot be
        decoded. */
    VeldtoneSynth();
    ~VeldtoneSynth() override;

    /** Hands the voices the four controls they use, once per block. */
    void setVoiceParameters (float velocitySensitivity, float dynamics, float malletHardness, float damping);

    /** Makes `table` the tuning of every note started from now on (nullptr:
        equal temperament at A4 = 440 Hz). Never on the audio thread. */
    void setTuning (std::unique_ptr<TuningTable> table);

    /** Renders the voices over numSamples samples from startSample and
        handles the block's MIDI events that fall there (with lastOfBlock,
        also every event after the span, once it is rendered, as the
        framework does with events past the end of a block).

        Every message that starts or releases notes (note-on and note-off,
        the sustain and sostenuto pedals, all notes or all sound off) acts at
        its own sample, whatever the block size. Pitch-wheel and other
        controller messages keep the framework's grain: one that comes less
        than controllerGrain samples after the last place the block was split
        acts at that place, so that a dense stream of them does not split the
        block into ever smaller pieces. Events before startSample are taken
        to have been handled by an earlier span. */
    void renderMidiSpan (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, int startSample, int numSamples, bool lastOfBlock);

    /** The framework's minimum sub-block: the grain of controller messages. */
    static constexpr int controllerGrain = 32;

    /** True for a message that starts or releases notes. */
    static bool startsOrReleasesNotes (const juce::uint8* data, int numBytes) noexcept;

    /** Keys the tuning leaves silent start no voice; everything else is the
        framework's note handling. */
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;

    const TuningSlot& getTuning() const noexcept { return voiceParameters.tuning; }

    const std::vector<BarSample>& getSampleBank() const noexcept { return *sampleBank; }
    const VoiceParameters& getVoiceParameters() const noexcept { return voiceParameters; }

protected:
    /** The framework's stealing policy (the oldest voice playing the note;
        else the oldest released one; else the oldest without a key down;
        else the oldest; the lowest and highest held notes kept to the last),
        chosen in a few passes over the voices instead of a sorted copy. The
        chosen voice is warned, so that it fades its note out. */
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel, int midiNoteNumber) const override;

private:
    juce::SynthesiserVoice* chooseVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel, int midiNoteNumber) const;

    std::shared_ptr<const std::vector<BarSample>> sampleBank;
    VoiceParameters voiceParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeldtoneSynth)
};

} // namespace veldtone
