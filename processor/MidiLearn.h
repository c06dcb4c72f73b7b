#pragma once

#include "engine/PublishedSlot.h"
#include "processor/Parameters.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace veldtone
{

/** Which MIDI controller moves which of the nine parameters, and the learning
    of it: armed for a parameter, the next controller message that moves
    binds its controller to that parameter. One controller may move several
    parameters; each parameter has at most one controller. Controllers 0 to
    119 can be bound, except the sustain pedal (64); 120 to 127 are the
    channel-mode messages.

    The bindings are kept on the message side and published to the audio
    thread as a table from controller to parameters through a PublishedSlot,
    the way the tuning is. Everything but controllerMoved may be called on
    any thread except the audio thread; controllerMoved is the audio
    thread's, lock- and allocation-free.

    A controller moves its parameters over their whole range: 0 to 127, or,
    for a controller n below 32 whose fine part (controller n + 32) has come
    since the processor started, 0 to 16383 from the pair, the coarse part
    first as MIDI sends it (a coarse part alone counts as a fine part of 0). */
class MidiLearn
{
public:
    static constexpr int noController = -1;

    MidiLearn();
    ~MidiLearn();

    /** True for a controller number a parameter can be bound to. */
    static bool isLearnable (int controller) noexcept;

    //==============================================================================
    /** The next learnable controller message binds its controller to this
        parameter (replacing the parameter's binding). An ID that names no
        parameter cancels learning. */
    void arm (const juce::String& parameterID);

    /** Stops learning; nothing is bound. */
    void cancel();

    /** The parameter learning waits for, or an empty string. */
    juce::String getArmedParameter() const;

    /** Binds a parameter to a controller (false, changing nothing, for an
        unknown ID or a controller that cannot be bound). */
    bool bind (const juce::String& parameterID, int controller);

    /** Unbinds a parameter; its controller goes on moving the others bound to it. */
    void forget (const juce::String& parameterID);

    /** The parameter's controller, or noController. */
    int getController (const juce::String& parameterID) const;

    /** Every parameter's controller, in host order. */
    std::array<int, numParameters> getBindings() const;

    /** The binding in words for a tooltip or a screen reader, "CC 74"; empty
        for a parameter without one. */
    juce::String describe (const juce::String& parameterID) const;

    /** Counts the changes of binding and of learning; a reader that saw the
        same count has nothing new to show. */
    unsigned int getChangeCount() const noexcept { return changeCount.load(); }

    /** Puts a binding the audio thread has learned in place (message
        thread; the processor's timer calls it). True when there was one. */
    bool takeLearned();

    //==============================================================================
    /** Adds the bindings to a state as a "MidiLearn" child whose attributes
        are the bound parameters' IDs with their controller numbers. Without
        bindings nothing is added. */
    void saveInto (juce::ValueTree& state) const;

    /** Takes the bindings of a restored state and removes the child from
        it. A state without the child has no bindings. A child naming a
        parameter with something other than a controller that can be bound
        is refused: the bindings stay as they are. Attributes that name no
        parameter are left alone. Returns false when the child was refused. */
    bool restoreFrom (juce::ValueTree& state);

    //==============================================================================
    /** A controller message on the audio thread. When learning is armed and
        the controller can be bound, it is learned (and bound on the message
        side soon after). Then, for each set of parameters the message moves,
        calls move (parameterMask, normalisedValue), bit i of the mask
        standing for parameter i in host order. */
    template <typename Move>
    void controllerMoved (int controller, int value, Move&& move) noexcept
    {
        if (controller < 0 || controller > 127)
            return;

        learnIfArmed (controller);
        value = value < 0 ? 0 : (value > 127 ? 127 : value);

        if (controller < fineOffset)
        {
            coarse[(size_t) controller] = value;
            coarseSeen[(size_t) controller] = true;
            const auto normalised = fine[(size_t) controller] ? (float) (value << 7) / 16383.0f : (float) value / 127.0f;

            if (const auto mask = parametersOf (controller); mask != 0)
                move (mask, normalised);

            return;
        }

        if (controller < 2 * fineOffset)
        {
            const auto pair = controller - fineOffset;

            if (coarseSeen[(size_t) pair])
            {
                fine[(size_t) pair] = true;

                if (const auto mask = parametersOf (pair); mask != 0)
                    move (mask, (float) ((coarse[(size_t) pair] << 7) | value) / 16383.0f);
            }
        }

        if (const auto mask = parametersOf (controller); mask != 0)
            move (mask, (float) value / 127.0f);
    }

    /** True when a controller message would move something or be learned
        (audio thread). */
    bool actsOn (int controller) const noexcept;

private:
    struct Table
    {
        std::array<std::uint16_t, 128> parametersOf {};
    };

    static const Table noBindings;
    static constexpr int fineOffset = 32;

    std::uint16_t parametersOf (int controller) const noexcept;
    void learnIfArmed (int controller) noexcept;

    /** Publishes the table for `bindings` and counts the change; with `lock` held. */
    void publish();

    PublishedSlot<Table> table { noBindings };

    mutable std::mutex lock; // never taken on the audio thread
    std::array<int, numParameters> controllerOf;

    std::atomic<int> armed { -1 };   // parameter index, -1 for none
    std::atomic<int> learned { -1 }; // parameter index * 128 + controller, -1 for none
    std::atomic<unsigned int> changeCount { 0 };

    // The audio thread's own: the last coarse part of each controller below
    // 32, and whether its fine part has ever come.
    std::array<int, fineOffset> coarse {};
    std::array<bool, fineOffset> coarseSeen {};
    std::array<bool, fineOffset> fine {};

    MidiLearn (const MidiLearn&) = delete;
    MidiLearn& operator= (const MidiLearn&) = delete;
};

} // namespace veldtone
