#pragma once

#include "engine/SampleBank.h"
#include "engine/VeldtoneVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace veldtone
{

/** The instrument's 24-voice sampler. It owns the decoded bank of thirteen
    bar recordings and the voice parameters that its voices read; note
    handling, pedals and voice allocation are the framework's, and so is the
    choice of which voice to steal, made here without allocating. */
class VeldtoneSynth : public juce::Synthesiser
{
public:
    static constexpr int numVoices = 24;

    /** Decodes the embedded recordings; throws std::runtime_error when one of
        them cannot be decoded. */
    VeldtoneSynth();
    ~VeldtoneSynth() override;

    /** Hands the voices the four controls they use, once per block. */
    void setVoiceParameters (float velocitySensitivity, float dynamics, float malletHardness, float damping);

    /** Makes `table` the tuning of every note started from now on (nullptr:
        equal temperament at A4 = 440 Hz). Never on the audio thread. */
    void setTuning (std::unique_ptr<TuningTable> table);

    /** Keys the tuning leaves silent start no voice; everything else is the
        framework's note handling. */
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;

    const TuningSlot& getTuning() const noexcept { return voiceParameters.tuning; }

    const std::vector<BarSample>& getSampleBank() const noexcept { return sampleBank; }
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

    std::vector<BarSample> sampleBank;
    VoiceParameters voiceParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeldtoneSynth)
};

} // namespace veldtone
