#include "processor/VeldtoneAudioProcessor.h"

#include "editor/VeldtoneAudioProcessorEditor.h"
#include "engine/TextDecoding.h"
#include "processor/XmlTextChecks.h"

#include <cmath>
#include <limits>

namespace
{
const juce::Identifier stateType { "VeldtoneState" };
const juce::Identifier factoryPresetProperty { "factoryPreset" };
const juce::Identifier parameterNodeType { "PARAM" };
const juce::Identifier parameterIdProperty { "id" };
const juce::Identifier parameterValueProperty { "value" };

// The tuning's files, kept whole so that a project restores its tuning
// without them; absent for equal temperament.
const juce::Identifier tuningNodeType { "Tuning" };
const juce::Identifier scaleProperty { "scale" };
const juce::Identifier scaleFileProperty { "scaleFile" };
const juce::Identifier keyboardMapProperty { "keyboardMap" };
const juce::Identifier keyboardMapFileProperty { "keyboardMapFile" };

/** Reads a property as a signed decimal integer from its leading digits, 0
    when it does not start with a number. Saturates instead of overflowing:
    the text comes from a state block we did not write. */
int readLeadingInteger (const juce::var& value)
{
    const auto text = value.toString().trimStart();
    auto p = text.getCharPointer();
    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    juce::int64 magnitude = 0;

    while (p.isDigit())
    {
        magnitude = juce::jmin<juce::int64> (magnitude * 10 + (p.getAndAdvance() - '0'), (juce::int64) 1 << 32);
    }

    const auto signedValue = negative ? -magnitude : magnitude;
    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), signedValue);
}

/** False when the block's XML text, as the framework would read it, is not
    strictly UTF-8 (the framework would keep it in a String that is not safe
    to take apart) or is text its XML reader cannot be trusted with (see
    isReadableXmlText). */
bool holdsValidText (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return true;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return true;

    const auto text = veldtone::utf8Text (juce::addBytesToPointer (data, 8), (size_t) juce::jmin (sizeInBytes - 8, length));
    return text.has_value() && veldtone::isReadableXmlText (*text);
}

/** The framework's XML reader keeps an attribute written twice, and the tree
    then holds the name twice: a parameter would take the first value while
    later saves wrote the other. Only the first of each name is kept. */
void keepFirstOfEachProperty (juce::ValueTree tree)
{
    juce::NamedValueSet first;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto name = tree.getPropertyName (i); ! first.contains (name))
            first.set (name, tree.getProperty (name));

    if (first.size() == tree.getNumProperties())
        return;

    tree.removeAllProperties (nullptr);

    for (const auto& property : first)
        tree.setProperty (property.name, property.value, nullptr);
}
} // namespace

//==============================================================================
VeldtoneAudioProcessor::VeldtoneAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterState (*this, nullptr, stateType, createParameterLayout())
{
}

VeldtoneAudioProcessor::~VeldtoneAudioProcessor()
{
    // Members go in reverse order, the lock last: the parameter tree and its
    // timer are gone before the message thread moves on. A callback of the
    // timer that had begun has finished before the lock is granted.
    lifecycleLock.acquire();
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout VeldtoneAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& info : veldtone::parameterTable)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { info.id, 1 },
            info.name,
            juce::NormalisableRange<float> (info.minimum, info.maximum, info.step),
            info.defaultValue,
            juce::AudioParameterFloatAttributes().withLabel (info.label)));
    }

    return layout;
}

float VeldtoneAudioProcessor::getParameterValue (const juce::AudioProcessorValueTreeState& state,
                                                 const juce::String& parameterID)
{
    if (auto* value = state.getRawParameterValue (parameterID))
        return value->load();

    return 0.0f;
}

void VeldtoneAudioProcessor::setParameterValue (juce::AudioProcessorValueTreeState& state,
                                                const juce::String& parameterID,
                                                float plainValue)
{
    if (auto* parameter = state.getParameter (parameterID))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

//==============================================================================
int VeldtoneAudioProcessor::getNumFactoryPresets() { return veldtone::numFactoryPresets; }

const veldtone::FactoryPreset& VeldtoneAudioProcessor::getFactoryPreset (int index)
{
    return veldtone::factoryPresets[(size_t) index];
}

juce::StringArray VeldtoneAudioProcessor::getFactoryPresetNames()
{
    juce::StringArray names;

    for (const auto& preset : veldtone::factoryPresets)
        names.add (preset.name);

    return names;
}

void VeldtoneAudioProcessor::applyFactoryPreset (int index)
{
    midiInput.deliverPendingChanges(); // what MIDI did before comes first
    const auto clamped = juce::jlimit (0, getNumFactoryPresets() - 1, index);
    const auto& preset = getFactoryPreset (clamped);

    for (size_t i = 0; i < veldtone::parameterTable.size(); ++i)
        setParameterValue (parameterState, veldtone::parameterTable[i].id, preset.values[i]);

    currentPresetIndex.store (clamped);
    programToIgnoreOnce.store (-1);

    if (! isOnMessageThread())
    {
        queuedProgram.store (clamped);
        programAnnouncementQueued.store (true);
    }

    // Lets a host's own program display follow a choice made in the editor.
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

bool VeldtoneAudioProcessor::isOnMessageThread()
{
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->isThisTheMessageThread();
}

void VeldtoneAudioProcessor::announceRestoreOverEarlierProgram()
{
    // The wrapper sends what it queued for the host once this block is done:
    // the program's values are replaced there by the restored ones, and the
    // program the host shows by the restored one. (Rare, and through the
    // framework's listeners, as host automation on this thread is.)
    programAnnouncementQueued.store (false);

    if (hostProgramOutOfDate.exchange (false))
        updateHostDisplay (ChangeDetails().withProgramChanged (true));

    if (restoredOverQueuedProgram.exchange (false))
        for (auto* parameter : getParameters())
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

//==============================================================================
juce::String VeldtoneAudioProcessor::setTuningFiles (const veldtone::TuningFiles& files)
{
    const std::lock_guard<std::mutex> guard (tuningLock);

    if (files == tuningFiles)
        return {};

    auto build = veldtone::buildTuning (files);

    if (build.error.isNotEmpty())
        return build.error;

    synth.setTuning (std::move (build.table));
    tuningFiles = files;
    tuningDescription = build.description;
    tuningChangeCount.fetch_add (1, std::memory_order_release);
    return {};
}

juce::String VeldtoneAudioProcessor::loadScaleFile (const juce::File& file)
{
    auto files = getTuningFiles();

    if (const auto error = veldtone::readTuningFile (file, files.scaleText); error.isNotEmpty())
        return error;

    files.hasScale = true;
    files.scaleFileName = file.getFileName();
    return setTuningFiles (files);
}

juce::String VeldtoneAudioProcessor::loadKeyboardMapFile (const juce::File& file)
{
    auto files = getTuningFiles();

    if (const auto error = veldtone::readTuningFile (file, files.keyboardMapText); error.isNotEmpty())
        return error;

    files.hasKeyboardMap = true;
    files.keyboardMapFileName = file.getFileName();
    return setTuningFiles (files);
}

void VeldtoneAudioProcessor::setEqualTemperament()
{
    setTuningFiles ({});
}

veldtone::TuningFiles VeldtoneAudioProcessor::getTuningFiles() const
{
    const std::lock_guard<std::mutex> guard (tuningLock);
    return tuningFiles;
}

juce::String VeldtoneAudioProcessor::getTuningDescription() const
{
    const std::lock_guard<std::mutex> guard (tuningLock);
    return tuningDescription;
}

//==============================================================================
const juce::String VeldtoneAudioProcessor::getName() const { return "Veldtone"; }

double VeldtoneAudioProcessor::getTailLengthSeconds() const { return 5.0; }
bool VeldtoneAudioProcessor::acceptsMidi() const { return true; }
bool VeldtoneAudioProcessor::producesMidi() const { return false; }
bool VeldtoneAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* VeldtoneAudioProcessor::createEditor()
{
    return new VeldtoneAudioProcessorEditor (*this);
}

bool VeldtoneAudioProcessor::hasEditor() const { return true; }

// The host's program list is the factory programs.
int VeldtoneAudioProcessor::getNumPrograms() { return getNumFactoryPresets(); }
// A restored foreign state may carry an index outside the list; hosts are
// only ever told about one inside it (the nearest). Otherwise a host that
// brings its program control in line with the restored one would find them
// different and choose a program, overwriting the restored values.
int VeldtoneAudioProcessor::getCurrentProgram()
{
    return juce::jlimit (0, getNumFactoryPresets() - 1, currentPresetIndex.load());
}

void VeldtoneAudioProcessor::setCurrentProgram (int index)
{
    // The program chosen before the last restore, coming back from the host
    // after it: the restored state wins.
    if (auto expected = index; expected >= 0 && programToIgnoreOnce.compare_exchange_strong (expected, -1))
    {
        hostProgramOutOfDate.store (true);
        return;
    }

    // Hosts often set the program again right after restoring a saved
    // state; choosing the program that is already current keeps whatever
    // was tweaked since it was applied. An index the host was never offered
    // changes nothing.
    if (index >= 0 && index < getNumFactoryPresets() && index != getCurrentProgram())
        applyFactoryPreset (index);
}

const juce::String VeldtoneAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= getNumFactoryPresets())
        return {};

    return getFactoryPreset (index).name;
}

void VeldtoneAudioProcessor::changeProgramName (int, const juce::String&) {}

bool VeldtoneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
void VeldtoneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameterState.copyState();
    state.setProperty (factoryPresetProperty, currentPresetIndex.load(), nullptr);

    if (const auto files = getTuningFiles(); ! files.isEqualTemperament())
    {
        juce::ValueTree tuning (tuningNodeType);

        if (files.hasScale)
        {
            tuning.setProperty (scaleProperty, files.scaleText, nullptr);
            tuning.setProperty (scaleFileProperty, files.scaleFileName, nullptr);
        }

        if (files.hasKeyboardMap)
        {
            tuning.setProperty (keyboardMapProperty, files.keyboardMapText, nullptr);
            tuning.setProperty (keyboardMapFileProperty, files.keyboardMapFileName, nullptr);
        }

        state.appendChild (tuning, nullptr);
    }

    midiLearn.saveInto (state);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VeldtoneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! holdsValidText (data, sizeInBytes))
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid())
        return;

    keepFirstOfEachProperty (tree);
    for (auto child : tree)
        keepFirstOfEachProperty (child);

    // A restore on a host's thread does not park the message thread: the
    // tree is replaced under the tree's own lock, which its timer takes too,
    // and the editor reads only atomic values. (A host may well hold its own
    // message thread, which can be the plug-in's, while it restores.)
    midiInput.deliverPendingChanges(); // what MIDI did before comes first

    currentPresetIndex.store (readLeadingInteger (tree.getProperty (factoryPresetProperty)));

    // The tuning travels beside the parameters, not in their tree. A state
    // without one is equal temperament; one whose files do not read keeps
    // the tuning that plays now.
    veldtone::TuningFiles files;

    if (const auto tuning = tree.getChildWithName (tuningNodeType); tuning.isValid())
    {
        files.hasScale = tuning.hasProperty (scaleProperty);
        files.scaleText = tuning.getProperty (scaleProperty).toString();
        files.scaleFileName = tuning.getProperty (scaleFileProperty, "saved scale").toString();
        files.hasKeyboardMap = tuning.hasProperty (keyboardMapProperty);
        files.keyboardMapText = tuning.getProperty (keyboardMapProperty).toString();
        files.keyboardMapFileName = tuning.getProperty (keyboardMapFileProperty, "saved keyboard map").toString();
    }

    for (auto tuning = tree.getChildWithName (tuningNodeType); tuning.isValid(); tuning = tree.getChildWithName (tuningNodeType))
        tree.removeChild (tuning, nullptr);

    setTuningFiles (files);
    midiLearn.restoreFrom (tree);

    // A parameter the document does not name keeps its current value. Older
    // framework versions would reset it to its default while wiring up the
    // new tree, so name it explicitly with the value it has now.
    for (const auto& info : veldtone::parameterTable)
    {
        if (! tree.getChildWithProperty (parameterIdProperty, info.id).isValid())
        {
            juce::ValueTree child (parameterNodeType);
            child.setProperty (parameterIdProperty, info.id, nullptr);
            child.setProperty (parameterValueProperty, getParameterValue (parameterState, info.id), nullptr);
            tree.appendChild (child, nullptr);
        }
    }

    // A value that is not a number cannot be clamped into range: that
    // parameter keeps its current value.
    for (auto child : tree)
        if (child.hasProperty (parameterValueProperty) && std::isnan ((double) child.getProperty (parameterValueProperty)))
            child.setProperty (parameterValueProperty, getParameterValue (parameterState, child.getProperty (parameterIdProperty).toString()), nullptr);

    parameterState.replaceState (tree);

    // A program chosen on a host's thread since the last block has not reached
    // the host yet; the wrapper would tell it that program and its values
    // after this restore, and the host would choose it again.
    if (programAnnouncementQueued.exchange (false))
    {
        if (const auto program = queuedProgram.load(); program != currentPresetIndex.load())
            programToIgnoreOnce.store (program);

        restoredOverQueuedProgram.store (true);
    }
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeldtoneAudioProcessor();
}
