#pragma once

#include "processor/FactoryPresets.h"
#include "processor/MidiLearn.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace veldtone
{

/** The MIDI messages that change parameters: program changes, which choose
    factory program 0 to 6 (higher numbers and bank select do nothing), and
    the controllers bound by MIDI learn.

    On the audio thread the message acts at once: the parameters' values are
    written with setValue, the way a plug-in wrapper writes a host's
    automation on the audio thread, and the audio path, which reads those
    values, follows from the message's own place in the block. Nothing there
    locks, allocates or calls into the host. What the host, the parameter
    tree and the editor are told is left to the message thread:
    deliverPendingChanges, called by a timer, sends the changed values to the
    parameters' listeners (the host among them), a learned controller's moves
    inside a change gesture that stays open while it keeps moving, and a
    program change's as choosing the program in the editor does. */
class MidiParameterInput : private juce::Timer
{
public:
    MidiParameterInput (juce::AudioProcessor& processor,
                        juce::AudioProcessorValueTreeState& state,
                        std::atomic<int>& currentPresetIndex,
                        MidiLearn& midiLearn);
    ~MidiParameterInput() override;

    enum class Kind
    {
        none,
        programChange, // acts at its own sample
        controller     // a learned controller: acts on the controller grain
    };

    /** What a message means here (audio thread). */
    Kind kindOf (const juce::uint8* data, int numBytes) const noexcept;

    /** Acts on a message of kind programChange or controller (audio thread). */
    void handle (const juce::uint8* data, int numBytes) noexcept;

    /** Tells the listeners of the parameters (the tree, the editor, the host)
        what MIDI changed since the last call, closes the gestures of
        controllers that have come to rest, and binds what was learned. Any
        thread but the audio thread; called before a state is restored or a
        program chosen, so that those come after what MIDI did before them. */
    void deliverPendingChanges();

    /** How many deliveries a learned controller must rest before its
        gesture ends (with the timer's pace, some 300 ms). */
    static constexpr int gestureRestDeliveries = 12;

    /** True while a learned controller's gesture is open on the parameter. */
    bool isInGesture (const juce::String& parameterID) const;

private:
    void timerCallback() override;
    void moveParameters (std::uint32_t mask, float normalisedValue) noexcept;

    juce::AudioProcessor& processor;
    std::atomic<int>& currentPresetIndex;
    MidiLearn& learn;
    std::array<juce::RangedAudioParameter*, numParameters> parameters {};

    // From the audio thread to the message thread.
    std::atomic<int> pendingProgram { -1 };
    std::atomic<std::uint32_t> pendingMoves { 0 };

    // The message side's own, under `delivering`.
    mutable juce::CriticalSection delivering;
    std::array<bool, numParameters> inGesture {};
    std::array<int, numParameters> restingDeliveries {};
};

} // namespace veldtone
