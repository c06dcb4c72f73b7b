#pragma once

#include "engine/ScalaFiles.h"
#include "engine/VeldtoneSynth.h"
#include "processor/BlockReverb.h"
#include "processor/FactoryPresets.h"
#include "processor/MessageThreadLock.h"
#include "processor/MidiLearn.h"
#include "processor/MidiParameterInput.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

/** The plug-in object the host talks to: an instrument with MIDI in and one
    stereo output. It owns the parameter tree, the keyboard state the editor
    plays into, and the factory-program index that the saved state carries.
*/
class VeldtoneAudioProcessor : public juce::AudioProcessor
{
    /** Hosts build, restore and destroy instances on threads of their own,
        while the plug-in's message thread runs the parameter tree's timer.
        Off the message thread this parks that thread while the tree is
        built and while the members are destroyed. Declared first, so that
        it is released after every other member has gone. */
    veldtone::MessageThreadLock lifecycleLock;

public:
    VeldtoneAudioProcessor();
    ~VeldtoneAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** The nine parameters, in host order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** The plain value of a parameter, or 0 for an ID that is not in the table. */
    static float getParameterValue (const juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    /** Writes a plain value (snapped to the step, clamped) and tells the host.
        Does nothing for an ID that is not in the table. */
    static void setParameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, float plainValue);

    //==============================================================================
    static int getNumFactoryPresets();
    static const veldtone::FactoryPreset& getFactoryPreset (int index);
    static juce::StringArray getFactoryPresetNames();

    /** Writes the program's nine values (clamping the index to 0..6), then
        records the index in currentPresetIndex. */
    void applyFactoryPreset (int index);

    //==============================================================================
    // The tuning: a Scala scale, a keyboard map, both or neither (equal
    // temperament). Each call returns an empty string, or the message that
    // refused the files (naming the file and line); a refused file leaves the
    // tuning as it was. Safe on any thread but the audio thread.

    juce::String loadScaleFile (const juce::File& file);
    juce::String loadKeyboardMapFile (const juce::File& file);
    juce::String setTuningFiles (const veldtone::TuningFiles& files);
    void setEqualTemperament();

    veldtone::TuningFiles getTuningFiles() const;

    /** The loaded scale's description (its file name when it has none), and
        the map's name; empty for equal temperament. */
    juce::String getTuningDescription() const;

    /** Counts the tunings put in place; a reader that saw the same count has
        nothing new to fetch (read without taking the tuning's lock). */
    unsigned int getTuningChangeCount() const noexcept { return tuningChangeCount.load (std::memory_order_acquire); }

    //==============================================================================
    juce::AudioProcessorValueTreeState parameterState;

private:
    // The tree's timer has its adapters to walk once the tree is built, so
    // the message thread may go on from here.
    veldtone::MessageThreadLock::ReleaseWhenBuilt parameterStateBuilt { lifecycleLock };

public:
    juce::MidiKeyboardState keyboardState;

    //==============================================================================
    // The audio path: the voices, then tone, delay, reverb, width and output.
    // Everything below belongs to the audio thread once audio runs.

    /** The nine parameters, looked up once when the processor is built, so
        that no block searches the tree by name. The audio path reads their
        own values, which a host's automation and MIDI (program changes,
        learned controllers) write on the audio thread before the tree hears
        of them. */
    struct ParameterValues
    {
        explicit ParameterValues (const juce::AudioProcessorValueTreeState& state);

        using Parameter = const juce::AudioParameterFloat*;

        Parameter velocitySensitivity;
        Parameter dynamics;
        Parameter timbre;
        Parameter brightness;
        Parameter malletHardness;
        Parameter damping;
        Parameter reverbMix;
        Parameter delayTime;
        Parameter stereoSpread;
    };

    const ParameterValues parameterValues { parameterState };

    /** Clears the tone filters, the delay lines (keeping their length), the
        delay's write position and the reverb. */
    void resetEffects();

    /** Brightness low-pass and timbre gain above 1700 Hz, on channels 0 and 1.
        The gain glides to a new timbre. */
    void applyTone (juce::AudioBuffer<float>& buffer);

    /** Cross-feedback stereo delay: each side's line is fed by the other
        side's echo, so repeats alternate. A one-channel buffer runs it as the
        left side of a stereo pair whose right input is silent. Switching the
        echo on or off fades it in or out. */
    void processDelay (juce::AudioBuffer<float>& buffer);

    /** The reverb, in stereo, or in mono on a one-channel buffer. */
    void applyReverb (juce::AudioBuffer<float>& buffer);

    /** Mid/side width: 0 mono, 1 unchanged, 2 twice the side signal. Needs
        two channels; a one-channel buffer is left alone. The width glides. */
    void applyStereoSpread (juce::AudioBuffer<float>& buffer);

    /** Output gain from dynamics (gliding) and a soft saturation that never
        exceeds 0.94. */
    void applyOutputStage (juce::AudioBuffer<float>& buffer);

    /** How long a gain takes to glide to a new value. */
    static constexpr double gainGlideSeconds = 0.02;

    veldtone::VeldtoneSynth synth;
    veldtone::BlockReverb reverb;

    /** Tone filter states: the low-pass of channels 0 and 1, then the 1700 Hz
        split of channels 0 and 1. */
    std::array<float, 4> toneState {};

    /** Left and right delay lines, sized by prepareToPlay. */
    std::array<std::vector<float>, 2> delayLines;
    int delayWritePosition = 0;
    juce::SmoothedValue<float> smoothedDelaySamples;
    double currentSampleRate = 44100.0;

    /** The gains that glide when their parameter moves: the tone stage's
        upper band, the echo's level, the width and the output drive. */
    juce::SmoothedValue<float> smoothedUpperGain { 1.2f }, smoothedDelayWet, smoothedSpread { 1.08f }, smoothedDrive { 1.0f };

    /** Index of the program last applied or restored; a label only. */
    std::atomic<int> currentPresetIndex { 0 };

    /** MIDI learn: which controller moves which parameter (the editor's
        learn menu and tooltips work through it). */
    veldtone::MidiLearn midiLearn;

    /** Program changes and learned controllers from the block's MIDI. */
    veldtone::MidiParameterInput midiInput { *this, parameterState, currentPresetIndex, midiLearn };

private:
    /** Called by processBlock first: after a restore that came before the
        host had heard of a program chosen on one of its own threads, tells
        it the restored values and, once it has handed that program back,
        the restored program (see setStateInformation). */
    void announceRestoreOverEarlierProgram();

    // A program chosen on a thread other than the message thread reaches a
    // VST3 host with the next block, through the wrapper's queue of changes
    // for the host. A state restored before that block must win over them.
    std::atomic<bool> programAnnouncementQueued { false };
    std::atomic<int> queuedProgram { -1 };
    std::atomic<bool> restoredOverQueuedProgram { false };
    /** The queued program, when the host is still to bring it back to us
        after a restore; -1 otherwise. */
    std::atomic<int> programToIgnoreOnce { -1 };

    /** Set when that program came back and was ignored: the next block
        tells the host again which program is current. */
    std::atomic<bool> hostProgramOutOfDate { false };

    /** True where no other thread runs the framework's messages. */
    static bool isOnMessageThread();

    mutable std::mutex tuningLock; // never taken on the audio thread
    veldtone::TuningFiles tuningFiles;
    juce::String tuningDescription;
    std::atomic<unsigned int> tuningChangeCount { 0 };

    /** The parameters' reverb settings for this block. */
    veldtone::BlockReverb::Parameters reverbParameters() const;

    /** The voices over a stretch of the block, with the MIDI events that
        fall in it, then the effects over the same stretch. */
    void renderSpan (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int startSample, int numSamples, bool lastOfBlock);

    /** Tone, delay, reverb, width and output, in that order. */
    void applyEffects (juce::AudioBuffer<float>& buffer);

    /** Every glide at the value its parameter now asks for. */
    void settleGlides();

    /** The reverb's parameters first, so that its gains start where the
        parameters are, then the rate. */
    void prepareReverb (double sampleRate);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeldtoneAudioProcessor)
};
