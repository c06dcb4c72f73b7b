#pragma once

#include "engine/SampleBank.h"
#include "engine/Tuning.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

namespace veldtone
{

/** The four controls that act inside the voices, as raw parameter values
    (0..1). The processor writes them at the start of every block; the voices
    read them when a note starts, on every rendered block and at key release. */
struct VoiceParameters
{
    std::atomic<float> velocitySensitivity { 0.85f };
    std::atomic<float> dynamics { 0.70f };
    std::atomic<float> malletHardness { 0.72f };
    std::atomic<float> damping { 0.22f };

    /** The pitch of each key, read when a note starts or the wheel moves. */
    TuningSlot tuning;
};

/** The voices' per-sample loop is built twice: for processors with AVX2 and
    FMA, which it uses wherever the processor has them, and for any
    processor. Tests and benchmarks may ask for the second on every machine,
    to hold both builds to the same sound. */
enum class VoiceLoopBuild
{
    fastestAvailable,
    generic
};

void setVoiceLoopBuild (VoiceLoopBuild build) noexcept;

/** True when the voices run the AVX2/FMA build now. */
bool isVoiceLoopVectorised() noexcept;

/** The one sound of the instrument: every note on every channel. */
class VeldtoneSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int midiNoteNumber) override;
    bool appliesToChannel (int midiChannel) override;
};

/** Plays the bank recording nearest to where its note sounds in the tuning,
    pitched by linear interpolation, through a one-pole low-pass per side,
    with a mallet attack ramp, an exponential decay and an exponential
    release. It reads the bank
    and the parameters of the synthesiser that owns it, and owns neither. */
class VeldtoneVoice : public juce::SynthesiserVoice
{
public:
    VeldtoneVoice (const std::vector<BarSample>& sampleBank, const VoiceParameters& voiceParameters);
    ~VeldtoneVoice() override;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;
    void setCurrentPlaybackSampleRate (double newRate) override;

    /** Source frames advanced per output sample (for inspection). */
    double getIncrement() const noexcept { return increment; }

    /** The recording being played, or nullptr when idle. */
    const BarSample* getSample() const noexcept { return sample; }

    /** The note's state as the per-sample loop carries it from sample to
        sample and block to block. */
    struct Playhead
    {
        double position = 0.0;
        float filterLeft = 0.0f;
        float filterRight = 0.0f;
        float envelope = 1.0f;
        float releaseLevel = 1.0f;
        juce::int64 samplesRendered = 0;
    };

    /** Tells the voice that the synthesiser is about to take it for a new
        note: the note it is playing, cut off without a release, then goes on
        sounding for a few milliseconds, fading to silence, under the new
        one. Any other stop without a release is immediate. */
    void prepareToBeStolen() noexcept { stealPending = true; }

    /** What is left of a stolen note while it fades out. */
    struct FadingNote
    {
        const BarSample* sample = nullptr;
        double position = 0.0;
        double increment = 1.0;
        float filterLeft = 0.0f;
        float filterRight = 0.0f;
        float gain = 0.0f;
        float gainStep = 0.0f;
        int samplesLeft = 0;
    };

    /** How long a stolen note takes to fade out. */
    static constexpr double cutOffFadeSeconds = 0.004;

private:
    /** The frequency the played note sounds at, in Hz, with the pitch wheel:
        the tuning's pitch for the note (equal temperament on A4 = 440 Hz
        unless a tuning table is loaded), the wheel two semitones each way. */
    double playedFrequency() const;
    void updateIncrement();
    void finishNote();
    void startFadingOut();
    void renderFadingNote (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples);

    const std::vector<BarSample>* bank;
    const VoiceParameters* parameters;
    const BarSample* sample = nullptr;
    double increment = 1.0;
    int noteNumber = 60;
    int pitchWheel = 8192;
    float velocityGain = 1.0f;
    float releaseMultiplier = 0.999f;
    bool releasing = false;

    // Where the note is; its decay envelope is where the last block left it.
    Playhead playhead;

    // The attack ramp's step and the low-pass pole of the last block.
    float lastAttackStep = 1.0f;
    float lastLowPassPole = 0.0f;

    /** A block's coefficients and what they were worked out from (a rate of
        -1 has never been seen: the first block works them out). */
    struct BlockCoefficients
    {
        float hardness = 0.0f;
        float damping = 0.0f;
        float rate = -1.0f;
        float attackStep = 1.0f;
        float lowPassPole = 0.0f;
        float decayMultiplier = 1.0f;
    };

    BlockCoefficients coefficients;

    FadingNote fading;
    bool stealPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeldtoneVoice)
};

} // namespace veldtone
