/*
 * Keeps one controller number per parameter under a mutex and turns the set, at each change, into
 * a table from controller to parameter bits that the audio thread reads without that mutex.
 * Learning is handed over through two atomics: arm() sets a parameter index, learnIfArmed() swaps
 * it for a packed parameter and controller, and takeLearned() unpacks that and passes it to
 * bind(). Until takeLearned() runs, the learned controller has no new effect. A restore replaces
 * the whole set or leaves it alone.
 */
#include "processor/MidiLearn.h"

#include <memory>

namespace veldtone
{
namespace
{
const juce::Identifier midiLearnNodeType { "MidiLearn" };

int indexOf (const juce::String& parameterID)
{
    for (size_t i = 0; i < parameterTable.size(); ++i)
        if (parameterID == parameterTable[i].id)
            return (int) i;

    return -1;
}

/** A controller number written as plain decimal digits, or -1. */
int readControllerNumber (const juce::var& value)
{
    const auto text = value.toString();

    // The length limit keeps the number small enough to convert without overflow. "74" gives 74,
    // while "-1", "74.0" and "0074" are refused; "999" passes here and is turned down by
    // isLearnable().
    if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
        return -1;

    return text.getIntValue();
}
} // namespace

const MidiLearn::Table MidiLearn::noBindings {};

MidiLearn::MidiLearn()
{
    controllerOf.fill (noController);
}

MidiLearn::~MidiLearn() = default;

bool MidiLearn::isLearnable (int controller) noexcept
{
    return controller >= 0 && controller <= 119 && controller != 64;
}

//==============================================================================
void MidiLearn::arm (const juce::String& parameterID)
{
    armed.store (indexOf (parameterID));
    changeCount.fetch_add (1);
}

void MidiLearn::cancel()
{
    armed.store (-1);
    changeCount.fetch_add (1);
}

juce::String MidiLearn::getArmedParameter() const
{
    const auto index = armed.load();
    return index >= 0 ? juce::String (parameterTable[(size_t) index].id) : juce::String();
}

bool MidiLearn::bind (const juce::String& parameterID, int controller)
{
    const auto index = indexOf (parameterID);

    if (index < 0 || ! isLearnable (controller))
        return false;

    const std::lock_guard<std::mutex> guard (lock);

    // Binding the same controller again publishes nothing and leaves the change count as it was,
    // but still succeeds.
    if (controllerOf[(size_t) index] != controller)
    {
        controllerOf[(size_t) index] = controller;
        publish();
    }

    return true;
}

void MidiLearn::forget (const juce::String& parameterID)
{
    const auto index = indexOf (parameterID);

    if (index < 0)
        return;

    const std::lock_guard<std::mutex> guard (lock);

    if (controllerOf[(size_t) index] != noController)
    {
        controllerOf[(size_t) index] = noController;
        publish();
    }
}

int MidiLearn::getController (const juce::String& parameterID) const
{
    const auto index = indexOf (parameterID);

    if (index < 0)
        return noController;

    const std::lock_guard<std::mutex> guard (lock);
    return controllerOf[(size_t) index];
}

std::array<int, numParameters> MidiLearn::getBindings() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return controllerOf;
}

juce::String MidiLearn::describe (const juce::String& parameterID) const
{
    const auto controller = getController (parameterID);
    return controller != noController ? "CC " + juce::String (controller) : juce::String();
}

bool MidiLearn::takeLearned()
{
    // The exchange empties the slot as it reads it, so one learned binding is put in place once.
    const auto taken = learned.exchange (-1);

    if (taken < 0)
        return false;

    // Undoes the packing in learnIfArmed(): parameter 5 with controller 74 is stored as 5 * 128 +
    // 74 = 714, and 714 / 128 gives 5, 714 % 128 gives 74.
    bind (parameterTable[(size_t) (taken / 128)].id, taken % 128);
    // bind() counts nothing when the parameter already had this controller, yet learning has ended
    // and readers must notice.
    changeCount.fetch_add (1);
    return true;
}

void MidiLearn::publish()
{
    auto next = std::make_unique<Table>();

    // Inverts the list: if parameters 0 and 3 both use controller 74, entry 74 becomes 1 | 8 = 9.
    // The 16 bits of an entry must hold one bit for each parameter.
    for (size_t i = 0; i < controllerOf.size(); ++i)
        if (controllerOf[i] != noController)
            next->parametersOf[(size_t) controllerOf[i]] |= (std::uint16_t) (1u << i);

    table.publish (std::move (next));
    changeCount.fetch_add (1);
}

//==============================================================================
void MidiLearn::saveInto (juce::ValueTree& state) const
{
    // A copy, so the mutex is not held while the tree is built.
    const auto bindings = getBindings();
    juce::ValueTree child (midiLearnNodeType);

    for (size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i] != noController)
            child.setProperty (parameterTable[i].id, bindings[i], nullptr);

    if (child.getNumProperties() > 0)
        state.appendChild (child, nullptr);
}

bool MidiLearn::restoreFrom (juce::ValueTree& state)
{
    std::array<int, numParameters> restored;
    restored.fill (noController);
    bool usable = true;

    if (const auto child = state.getChildWithName (midiLearnNodeType); child.isValid())
    {
        for (size_t i = 0; i < parameterTable.size(); ++i)
        {
            const juce::Identifier id (parameterTable[i].id);

            if (! child.hasProperty (id))
                continue;

            const auto controller = readControllerNumber (child.getProperty (id));

            if (isLearnable (controller))
                restored[i] = controller;
            else
                usable = false;
        }
    }

    // Removes every child of this type, though only the first was read, and does so before the
    // refusal below, so that a refused child does not stay in the caller's tree either.
    for (auto child = state.getChildWithName (midiLearnNodeType); child.isValid(); child = state.getChildWithName (midiLearnNodeType))
        state.removeChild (child, nullptr);

    if (! usable)
        return false;

    const std::lock_guard<std::mutex> guard (lock);

    // Compares and replaces the whole set under one lock, so a restore publishes at most one
    // table.
    if (restored != controllerOf)
    {
        controllerOf = restored;
        publish();
    }

    return true;
}

//==============================================================================
std::uint16_t MidiLearn::parametersOf (int controller) const noexcept
{
    // The index is not checked here: callers pass 0 to 127, the size of the table.
    return table.read ([controller] (const Table& t) { return t.parametersOf[(size_t) controller]; });
}

bool MidiLearn::actsOn (int controller) const noexcept
{
    if (controller < 0 || controller > 127)
        return false;

    // While learning is armed, even a controller without a binding must get through, or it could
    // never be learned.
    if (isLearnable (controller) && armed.load (std::memory_order_relaxed) >= 0)
        return true;

    // A fine part also acts through its coarse partner: controller 33 counts when controller 1 is
    // bound, since 33 - 32 = 1.
    return parametersOf (controller) != 0
           || (controller >= fineOffset && controller < 2 * fineOffset && parametersOf (controller - fineOffset) != 0);
}

void MidiLearn::learnIfArmed (int controller) noexcept
{
    if (! isLearnable (controller))
        return;

    auto parameter = armed.load();

    // The exchange succeeds only if the armed parameter is still the one just read. A cancel() or
    // another arm() in between wins, and this message is then not learned.
    if (parameter >= 0 && armed.compare_exchange_strong (parameter, -1))
        learned.store (parameter * 128 + controller);
}

} // namespace veldtone
