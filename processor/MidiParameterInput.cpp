/*
 * Splits a MIDI-driven parameter change in two: handle() writes the values on the audio thread and
 * leaves a note in an atomic, and deliverPendingChanges() later collects the notes and tells the
 * listeners. Notes are written after the values they announce and say only what changed, so a
 * delivery reads the current value from the parameter itself. The gesture state belongs to the
 * delivering side and is guarded by its lock. The timer drives deliveries and quickens its pace
 * while there is something to tell or a gesture is open.
 */
#include "processor/MidiParameterInput.h"

namespace veldtone
{
namespace
{
// The timer's pace while something moves, and while nothing does.
constexpr int activeIntervalMs = 25;
constexpr int restingIntervalMs = 100;

bool isProgramChange (const juce::uint8* data, int numBytes) noexcept
{
    // The low four bits of the status byte are the channel and are masked off, so 0xc0 and 0xc5
    // both match: messages on all channels are accepted.
    return numBytes >= 2 && (data[0] & 0xf0) == 0xc0;
}

bool isController (const juce::uint8* data, int numBytes) noexcept
{
    return numBytes >= 3 && (data[0] & 0xf0) == 0xb0;
}
} // namespace

MidiParameterInput::MidiParameterInput (juce::AudioProcessor& processorToTell,
                                        juce::AudioProcessorValueTreeState& state,
                                        std::atomic<int>& presetIndex,
                                        MidiLearn& midiLearn)
    : processor (processorToTell), currentPresetIndex (presetIndex), learn (midiLearn)
{
    // Looked up once here, so that the audio thread needs no search by ID. An ID the tree does not
    // know leaves a null pointer, which the loops below skip.
    for (size_t i = 0; i < parameterTable.size(); ++i)
        parameters[i] = state.getParameter (parameterTable[i].id);

    startTimer (restingIntervalMs);
}

MidiParameterInput::~MidiParameterInput()
{
    stopTimer();

    // A delivery under way on the message thread (the processor may be
    // destroyed on another one) finishes before the members go.
    const juce::ScopedLock sl (delivering);
}

//==============================================================================
MidiParameterInput::Kind MidiParameterInput::kindOf (const juce::uint8* data, int numBytes) const noexcept
{
    if (isProgramChange (data, numBytes))
        return data[1] < numFactoryPresets ? Kind::programChange : Kind::none;

    if (isController (data, numBytes))
        return learn.actsOn (data[1]) ? Kind::controller : Kind::none;

    return Kind::none;
}

void MidiParameterInput::handle (const juce::uint8* data, int numBytes) noexcept
{
    if (isProgramChange (data, numBytes))
    {
        const auto program = (int) data[1];

        // Checked again although kindOf() filters such programs, because the number indexes the
        // preset array.
        if (program >= numFactoryPresets)
            return;

        const auto& preset = factoryPresets[(size_t) program];

        // Presets hold plain values while setValue takes 0 to 1: a delay time of 375 in the range
        // 0 to 750 is written as 0.5.
        for (size_t i = 0; i < parameters.size(); ++i)
            if (auto* parameter = parameters[i])
                parameter->setValue (parameter->convertTo0to1 (preset.values[i]));

        // A second program before the next delivery replaces the first, so only the latest is
        // announced.
        pendingProgram.store (program);
        return;
    }

    if (isController (data, numBytes))
        learn.controllerMoved (data[1], data[2], [this] (std::uint32_t mask, float value) { moveParameters (mask, value); });
}

void MidiParameterInput::moveParameters (std::uint32_t mask, float normalisedValue) noexcept
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if ((mask & (1u << i)) != 0 && parameters[i] != nullptr)
            parameters[i]->setValue (normalisedValue);

    // Bits are added, not replaced, so several controllers moving between two deliveries are all
    // reported, and many moves of one parameter become a single notification.
    pendingMoves.fetch_or (mask);
}

//==============================================================================
void MidiParameterInput::deliverPendingChanges()
{
    const juce::ScopedLock sl (delivering);

    learn.takeLearned();

    // A program first: a controller moved after it in the same stretch of
    // time is told afterwards, with the value it left.
    if (const auto program = pendingProgram.exchange (-1); program >= 0)
    {
        for (auto* parameter : parameters)
            if (parameter != nullptr)
                parameter->sendValueChangedMessageToListeners (parameter->getValue());

        currentPresetIndex.store (program);
        processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
    }

    // Reads and clears in one step: a move that arrives during the loop sets its bit again and is
    // told at the next delivery.
    const auto moves = pendingMoves.exchange (0);

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters[i];

        if (parameter == nullptr)
            continue;

        if ((moves & (1u << i)) != 0)
        {
            // The flag pairs each begin with one end, however many moves come in between.
            if (! inGesture[i])
            {
                parameter->beginChangeGesture();
                inGesture[i] = true;
            }

            // The value as it is now, which may already be a later one than
            // the move that was counted: it is the value the audio plays.
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
            // The count must run without a break: a move after eleven quiet deliveries starts it
            // from zero again.
            restingDeliveries[i] = 0;
        }
        else if (inGesture[i] && ++restingDeliveries[i] >= gestureRestDeliveries)
        {
            parameter->endChangeGesture();
            inGesture[i] = false;
        }
    }
}

bool MidiParameterInput::isInGesture (const juce::String& parameterID) const
{
    const juce::ScopedLock sl (delivering);

    for (size_t i = 0; i < parameterTable.size(); ++i)
        if (parameterID == parameterTable[i].id)
            return inGesture[i];

    return false;
}

void MidiParameterInput::timerCallback()
{
    // The lock is re-entrant, so deliverPendingChanges() can take it again on this thread. Holding
    // it throughout also covers the reading of inGesture below.
    const juce::ScopedLock sl (delivering);
    // Must be read before the delivery, which empties both.
    const auto busy = pendingMoves.load() != 0 || pendingProgram.load() >= 0;
    deliverPendingChanges();

    bool gestureOpen = false;
    for (auto open : inGesture)
        gestureOpen = gestureOpen || open;

    const auto interval = busy || gestureOpen ? activeIntervalMs : restingIntervalMs;

    // Starting the timer again restarts its countdown, so it is left alone while the pace stays
    // the same.
    if (getTimerInterval() != interval)
        startTimer (interval);
}

} // namespace veldtone
