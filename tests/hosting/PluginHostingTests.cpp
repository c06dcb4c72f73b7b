// The built VST3 and LV2 plug-ins as a host sees them. This program does not
// link the instrument's code: it loads the binaries through the framework's
// own plug-in hosting, exactly as a DAW built on it would, and talks to them
// only through the host interface (buses, parameters, state, audio, editor).
#include "hosting/HostedInstances.h"
#include "support/SignalAnalysis.h"
#include "support/WindowManagerAtoms.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace
{
//==============================================================================
/** What a host should find for each of the nine parameters, in host order. */
struct ExpectedParameter
{
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
    const char* label;
};

constexpr ExpectedParameter expectedParameters[] = {
    { "Velocity Sensitivity", 0.0f, 1.0f,   0.86f, "" },
    { "Dynamics",             0.0f, 1.0f,   0.72f, "" },
    { "Timbre",               0.0f, 1.0f,   0.5f,  "" },
    { "Brightness",           0.0f, 1.0f,   0.74f, "" },
    { "Mallet Hardness",      0.0f, 1.0f,   0.74f, "" },
    { "Damping",              0.0f, 1.0f,   0.18f, "" },
    { "Reverb Mix",           0.0f, 0.75f,  0.12f, "" },
    { "Delay Time",           0.0f, 750.0f, 0.0f,  "ms" },
    { "Stereo Spread",        0.0f, 2.0f,   1.08f, "" },
};

constexpr int numExpectedParameters = (int) std::size (expectedParameters);

/** The seven factory programs a host should offer, with the plain values
    each sets, in the order of expectedParameters. */
struct ExpectedProgram
{
    const char* name;
    float values[numExpectedParameters];
};

constexpr ExpectedProgram expectedPrograms[] = {
    { "Natural Field",   { 0.86f, 0.72f, 0.50f, 0.74f, 0.74f, 0.18f, 0.12f, 0.0f,   1.08f } },
    { "Ghostly Bells",   { 0.92f, 0.80f, 0.63f, 0.82f, 0.86f, 0.08f, 0.46f, 318.0f, 1.55f } },
    { "Hollow Temple",   { 0.78f, 0.63f, 0.34f, 0.51f, 0.42f, 0.42f, 0.38f, 242.0f, 1.30f } },
    { "Dry Bone Keys",   { 0.95f, 0.86f, 0.57f, 0.88f, 0.97f, 0.70f, 0.03f, 0.0f,   0.92f } },
    { "Farrowlight",     { 0.84f, 0.76f, 0.78f, 0.68f, 0.66f, 0.20f, 0.58f, 437.0f, 1.85f } },
    { "Submerged Relic", { 0.68f, 0.55f, 0.22f, 0.26f, 0.18f, 0.55f, 0.42f, 182.0f, 1.42f } },
    { "Alien Music Box", { 0.90f, 0.79f, 0.69f, 0.92f, 0.90f, 0.30f, 0.29f, 126.0f, 1.66f } },
};

constexpr int numExpectedPrograms = (int) std::size (expectedPrograms);

float normalise (const ExpectedParameter& p, float plain)
{
    return (plain - p.minimum) / (p.maximum - p.minimum);
}

/** The build's plug-in folder (holding VST3/ and LV2/), handed over by the test runner. */
juce::File pluginFolder()
{
    const auto* value = std::getenv ("VELDTONE_PLUGIN_DIR");
    return juce::File (value != nullptr ? juce::String (value) : juce::String());
}

//==============================================================================
const bool windowManagerAtomsInterned = veldtone::testing::internWindowManagerAtoms();

//==============================================================================
/** One format manager for the whole program: the LV2 format keeps its plug-in
    world in it, so it must outlive every instance it creates. */
juce::AudioPluginFormatManager& formats()
{
    static auto* manager = []
    {
        auto* m = new juce::AudioPluginFormatManager();
        m->addDefaultFormats();
        return m;
    }();

    return *manager;
}

juce::AudioPluginFormat* findFormat (const juce::String& name)
{
    for (int i = 0; i < formats().getNumFormats(); ++i)
        if (formats().getFormat (i)->getName() == name)
            return formats().getFormat (i);

    return nullptr;
}

std::unique_ptr<juce::PluginDescription> describe (const juce::String& formatName)
{
    auto* format = findFormat (formatName);

    if (format == nullptr)
        return nullptr;

    juce::OwnedArray<juce::PluginDescription> found;

    if (formatName == "VST3")
    {
        format->findAllTypesForFile (found, pluginFolder().getChildFile ("VST3/Veldtone.vst3").getFullPathName());
    }
    else
    {
        static const bool scanned = [format]
        {
            format->searchPathsForPlugins (juce::FileSearchPath (pluginFolder().getChildFile ("LV2").getFullPathName()), true, false);
            return true;
        }();
        juce::ignoreUnused (scanned);
        format->findAllTypesForFile (found, VELDTONE_LV2_URI);
    }

    if (found.size() != 1)
        return nullptr;

    return std::make_unique<juce::PluginDescription> (*found[0]);
}

std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& formatName,
                                                 double sampleRate = 44100.0,
                                                 int blockSize = 512)
{
    auto description = describe (formatName);

    if (description == nullptr)
        return nullptr;

    juce::String error;
    auto instance = formats().createPluginInstance (*description, sampleRate, blockSize, error);

    if (instance != nullptr)
    {
        instance->setPlayConfigDetails (0, 2, sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
    }

    return instance;
}

/** The program-change parameter through which a VST3 host chooses among
    the programs, or nullptr. */
juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& instance)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == "Program")
            return parameter;

    return nullptr;
}

/** The instrument's own parameters among what the host lists, in host
    order. The wrappers add their own: the VST3 one a bypass switch, the
    program-change parameter and, for MIDI controllers, a bank of parameters
    that cannot be automated. */
juce::Array<juce::AudioProcessorParameter*> instrumentParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;

    for (auto* parameter : instance.getParameters())
        if (parameter != instance.getBypassParameter() && parameter != programParameter (instance)
            && parameter->isAutomatable())
            result.add (parameter);

    return result;
}

/** The nine parameters matched by name, in the order of expectedParameters;
    empty when the host does not list exactly these nine. LV2 has no
    parameter order of its own (hosts list them by URI), so only the VST3
    order is checked as such. */
std::vector<juce::AudioProcessorParameter*> parametersByName (juce::AudioPluginInstance& instance)
{
    const auto listed = instrumentParameters (instance);

    if (listed.size() != numExpectedParameters)
        return {};

    std::vector<juce::AudioProcessorParameter*> result;

    for (const auto& expected : expectedParameters)
    {
        for (auto* parameter : listed)
            if (parameter->getName (100) == expected.name)
                result.push_back (parameter);

        if (result.size() != (size_t) (&expected - expectedParameters) + 1)
            return {};
    }

    return result;
}

/** Renders numSamples in blocks of blockSize, playing the given MIDI at the
    start of the first block; returns the stereo output. */
using hosted::render;

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

using hosted::handleMessagesUntil;
using hosted::pumpMessages;

/** The host's index of the program with this name, or -1. */
int hostProgramIndex (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (int i = 0; i < instance.getNumPrograms(); ++i)
        if (instance.getProgramName (i) == name)
            return i;

    return -1;
}

/** The nine values (normalised, in the order of expectedParameters) as the
    host reads them from an instance. */
std::vector<float> valuesOf (juce::AudioPluginInstance& instance)
{
    std::vector<float> values;
    for (auto* parameter : parametersByName (instance))
        values.push_back (parameter->getValue());

    return values;
}

bool sameValues (const std::vector<float>& values, const std::vector<float>& expected)
{
    if (values.size() != expected.size())
        return false;

    for (size_t i = 0; i < values.size(); ++i)
        if (std::abs (values[i] - expected[i]) > 1.0e-4f)
            return false;

    return true;
}

/** The normalised values of the plain ones, in the order of expectedParameters. */
std::vector<float> normalised (const float (&plain)[numExpectedParameters])
{
    std::vector<float> values;
    for (int i = 0; i < numExpectedParameters; ++i)
        values.push_back (normalise (expectedParameters[i], plain[i]));

    return values;
}

/** Renders a block and waits until the host reads the expected values from
    the instance; false (with a failure naming what never happened) if the
    bound passes first. */
bool waitForValues (juce::AudioPluginInstance& instance, const std::vector<float>& expected, const char* what)
{
    const auto arrived = handleMessagesUntil ([&]
    {
        render (instance, 512, 512);
        return sameValues (valuesOf (instance), expected);
    });

    if (! arrived)
        ADD_FAILURE() << "the host never read " << what << " from the " << instance.getPluginDescription().pluginFormatName << " instance";

    return arrived;
}

/** The nine values (normalised, in the order of expectedParameters) as the
    instrument itself holds them: its state saved through the host and
    loaded into another instance, which the host then reads. Values the
    instrument changes by itself reach the framework's VST3 host only that
    way.

    What the instrument holds can follow what it was asked for a while later
    (the plug-in's message thread passes values on, the host's handles them
    in its turn), so the state is saved and read again, the instance playing
    meanwhile, until it holds the expected values (a failure naming what
    never came, after a generous bound). Then, as the least time in which a
    value must not change back, the instance plays and its messages are
    handled for 50 ms more, and the values it saves then are returned, for
    the caller to check. */
std::vector<float> valuesTheInstrumentSaves (juce::AudioPluginInstance& instance, const std::vector<float>& expected,
                                             const char* what)
{
    auto reader = load (instance.getPluginDescription().pluginFormatName);
    if (reader == nullptr)
        return {};

    const auto read = [&]
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        reader->setStateInformation (state.getData(), (int) state.getSize());
        render (*reader, 512, 512);
        return valuesOf (*reader);
    };

    const auto held = handleMessagesUntil ([&]
    {
        render (instance, 512, 512);
        return sameValues (read(), expected);
    });

    if (! held)
        ADD_FAILURE() << "the " << instance.getPluginDescription().pluginFormatName << " instance never saved " << what;

    render (instance, 512, 512);
    pumpMessages (50);
    const auto values = read();
    reader->releaseResources();
    return values;
}

//==============================================================================
class HostedPlugin : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        instance = load (GetParam());
        ASSERT_NE (instance, nullptr) << "the " << GetParam() << " plug-in does not load";
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->releaseResources();

        instance.reset();
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};

//==============================================================================
TEST_P (HostedPlugin, IsOneStereoInstrumentWithMidiInput)
{
    const auto description = instance->getPluginDescription();
    EXPECT_EQ (description.name, "Veldtone");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);

    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_EQ (instance->getBusCount (true), 0);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getChannelCountOfBus (false, 0), 2);
    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
}

TEST_P (HostedPlugin, ShowsTheNineParametersWithNamesRangesAndDefaults)
{
    const auto parameters = parametersByName (*instance);
    ASSERT_EQ (parameters.size(), (size_t) numExpectedParameters);

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        auto* parameter = parameters[i];
        SCOPED_TRACE (expected.name);

        EXPECT_NEAR (parameter->getDefaultValue(), normalise (expected, expected.defaultValue), 1.0e-4f);
        EXPECT_NEAR (parameter->getValue(), normalise (expected, expected.defaultValue), 1.0e-4f);

        // The ends of the range and the default as the host displays them.
        EXPECT_NEAR (parameter->getText (0.0f, 32).getFloatValue(), expected.minimum, 1.0e-3f);
        EXPECT_NEAR (parameter->getText (1.0f, 32).getFloatValue(), expected.maximum, 1.0e-3f);
        EXPECT_NEAR (parameter->getText (normalise (expected, expected.defaultValue), 32).getFloatValue(),
                     expected.defaultValue, 1.0e-3f);
    }
}

TEST (HostedVst3, ListsTheParametersInLayoutOrderAndLabelsDelayTimeInMilliseconds)
{
    // The LV2 hosting of the framework reports no unit labels at all and
    // lists LV2 parameters by URI; the bundle's own data is checked with
    // lv2info instead.
    auto instance = load ("VST3");
    ASSERT_NE (instance, nullptr);
    const auto parameters = instrumentParameters (*instance);
    ASSERT_EQ (parameters.size(), numExpectedParameters);

    for (int i = 0; i < numExpectedParameters; ++i)
    {
        EXPECT_EQ (parameters[i]->getName (100), expectedParameters[i].name);
        EXPECT_EQ (parameters[i]->getLabel(), expectedParameters[i].label) << expectedParameters[i].name;
    }
}

TEST_P (HostedPlugin, StateSavedThroughTheHostRestoresIntoANewInstance)
{
    // One value per parameter, on its step and away from its default.
    constexpr float chosen[numExpectedParameters] = { 0.25f, 0.5f, 0.875f, 0.125f, 0.375f, 0.625f, 0.5f, 437.0f, 1.75f };

    auto parameters = parametersByName (*instance);
    ASSERT_EQ (parameters.size(), (size_t) numExpectedParameters);

    for (size_t i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost (normalise (expectedParameters[i], chosen[i]));

    render (*instance, 512, 512); // hosts hand parameter changes over with the next block
    // ... and the instrument holds them.
    ASSERT_EQ (valuesTheInstrumentSaves (*instance, normalised (chosen), "the values set").size(), (size_t) numExpectedParameters);

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = load (GetParam());
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    waitForValues (*restored, normalised (chosen), "the restored values");
    // The least time in which a restored value must not change back.
    render (*restored, 512, 512);
    pumpMessages (50);

    const auto restoredParameters = parametersByName (*restored);
    ASSERT_EQ (restoredParameters.size(), (size_t) numExpectedParameters);

    for (size_t i = 0; i < restoredParameters.size(); ++i)
        EXPECT_NEAR (restoredParameters[i]->getValue(), normalise (expectedParameters[i], chosen[i]), 1.0e-4f)
            << expectedParameters[i].name;

    restored->releaseResources();
}

TEST_P (HostedPlugin, OffersTheSevenFactoryProgramsEachSettingTheNineValues)
{
    ASSERT_EQ (instance->getNumPrograms(), numExpectedPrograms);

    // The VST3 host lists the programs in their own order; the framework's
    // LV2 host in an order of its own, so there only the names are matched.
    std::vector<int> factoryIndexOf;
    for (int i = 0; i < numExpectedPrograms; ++i)
    {
        const auto name = instance->getProgramName (i);
        const auto found = std::find_if (std::begin (expectedPrograms), std::end (expectedPrograms),
                                         [&] (const ExpectedProgram& p) { return name == p.name; });
        ASSERT_NE (found, std::end (expectedPrograms)) << "an unknown program \"" << name << "\"";
        factoryIndexOf.push_back ((int) (found - std::begin (expectedPrograms)));
    }
    EXPECT_EQ (std::set<int> (factoryIndexOf.begin(), factoryIndexOf.end()).size(), (size_t) numExpectedPrograms);
    if (juce::String (GetParam()) == "VST3")
    {
        for (int i = 0; i < numExpectedPrograms; ++i)
            EXPECT_EQ (factoryIndexOf[(size_t) i], i);
    }

    // Every choice a change: the first program last.
    for (int hostIndex = numExpectedPrograms - 1; hostIndex >= 0; --hostIndex)
    {
        const auto& expected = expectedPrograms[factoryIndexOf[(size_t) hostIndex]];
        SCOPED_TRACE (expected.name);
        instance->setCurrentProgram (hostIndex);
        render (*instance, 512, 512);

        // Once the instrument holds the program's values, the host shows
        // the program still.
        const auto values = valuesTheInstrumentSaves (*instance, normalised (expected.values), "the program's values");
        ASSERT_EQ (values.size(), (size_t) numExpectedParameters);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], normalise (expectedParameters[i], expected.values[i]), 1.0e-4f) << expectedParameters[i].name;
        EXPECT_EQ (instance->getCurrentProgram(), hostIndex);
    }
}

TEST_P (HostedPlugin, SettingTheRestoredProgramAfterRestoringAStateKeepsEveryTweak)
{
    // A program, then every value tweaked away from it, saved by the host.
    // (The framework's LV2 host numbers the presets differently in each
    // instance, so the program is found by its name in each.)
    const auto program = hostProgramIndex (*instance, "Farrowlight");
    ASSERT_GE (program, 0);
    constexpr float tweaked[numExpectedParameters] = { 0.25f, 0.5f, 0.875f, 0.125f, 0.375f, 0.625f, 0.5f, 100.0f, 0.5f };
    instance->setCurrentProgram (program);
    render (*instance, 512, 512);
    // The program has been set before anything is tweaked.
    ASSERT_EQ (valuesTheInstrumentSaves (*instance, normalised (expectedPrograms[4].values), "the program's values").size(),
               (size_t) numExpectedParameters);

    auto parameters = parametersByName (*instance);
    ASSERT_EQ (parameters.size(), (size_t) numExpectedParameters);
    for (size_t i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost (normalise (expectedParameters[i], tweaked[i]));
    render (*instance, 512, 512);
    ASSERT_EQ (valuesTheInstrumentSaves (*instance, normalised (tweaked), "the tweaked values").size(), (size_t) numExpectedParameters);

    juce::MemoryBlock state;
    instance->getStateInformation (state);

    // Reopening the project: the state is restored, then the host sets the
    // program it remembers, which is the same one.
    auto restored = load (GetParam());
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    render (*restored, 512, 512);
    // The restore has come through before the program is set.
    ASSERT_EQ (valuesTheInstrumentSaves (*restored, normalised (tweaked), "the restored values").size(), (size_t) numExpectedParameters);
    const auto sameProgram = hostProgramIndex (*restored, "Farrowlight");
    ASSERT_GE (sameProgram, 0);
    restored->setCurrentProgram (sameProgram);
    render (*restored, 512, 512);
    // Nothing positive tells that the program set has been handled all the
    // way: this is the least time in which it must not bring the program's
    // values back (valuesTheInstrumentSaves then gives it as long again).
    pumpMessages (50);

    const auto values = valuesTheInstrumentSaves (*restored, normalised (tweaked), "the tweaked values");
    ASSERT_EQ (values.size(), (size_t) numExpectedParameters);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (values[i], normalise (expectedParameters[i], tweaked[i]), 1.0e-4f) << expectedParameters[i].name;

    restored->releaseResources();
}

TEST (HostedVst3, ChoosesProgramsThroughItsProgramChangeParameter)
{
    auto instance = load ("VST3");
    ASSERT_NE (instance, nullptr);
    auto* parameter = programParameter (*instance);
    ASSERT_NE (parameter, nullptr);

    // One step per program, each shown by its name.
    EXPECT_EQ (parameter->getNumSteps(), numExpectedPrograms);
    for (int i = 0; i < numExpectedPrograms; ++i)
        EXPECT_EQ (parameter->getText ((float) i / (float) (numExpectedPrograms - 1), 100), expectedPrograms[i].name);

    // Automating it chooses the program.
    parameter->setValueNotifyingHost (5.0f / 6.0f);
    render (*instance, 512, 512);
    // Once the instrument holds the program's values, the host shows the program.
    const auto values = valuesTheInstrumentSaves (*instance, normalised (expectedPrograms[5].values), "the program's values");
    ASSERT_EQ (values.size(), (size_t) numExpectedParameters);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (values[i], normalise (expectedParameters[i], expectedPrograms[5].values[i]), 1.0e-4f) << expectedParameters[i].name;
    EXPECT_EQ (instance->getCurrentProgram(), 5);
}

TEST_P (HostedPlugin, AMidiProgramChangeChoosesAProgramTheHostSees)
{
    // Program change 3 comes in with the MIDI; the parameters the host
    // reads, and on VST3 its program, follow once the plug-in has passed the
    // change on from its message thread (waited for, the plug-in playing).
    const auto& expected = expectedPrograms[3];
    const auto hostIndex = hostProgramIndex (*instance, expected.name);
    ASSERT_GE (hostIndex, 0);
    auto parameters = parametersByName (*instance);
    ASSERT_EQ (parameters.size(), (size_t) numExpectedParameters);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::programChange (1, 3), 100);
    render (*instance, 1024, 512, midi);

    const auto arrived = [&]
    {
        for (size_t i = 0; i < parameters.size(); ++i)
            if (std::abs (parameters[i]->getValue() - normalise (expectedParameters[i], expected.values[i])) > 1.0e-4f)
                return false;

        return true;
    };

    const auto isVst3 = juce::String (GetParam()) == "VST3";
    EXPECT_TRUE (handleMessagesUntil ([&]
    {
        render (*instance, 512, 512);
        return arrived() && (! isVst3 || instance->getCurrentProgram() == hostIndex);
    })) << "the host never read the program's values" << (isVst3 ? " and the program" : "");

    EXPECT_TRUE (arrived());

    if (isVst3)
    {
        EXPECT_EQ (instance->getCurrentProgram(), hostIndex);
    }

    const auto values = valuesTheInstrumentSaves (*instance, normalised (expected.values), "the program's values");
    ASSERT_EQ (values.size(), (size_t) numExpectedParameters);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (values[i], normalise (expectedParameters[i], expected.values[i]), 1.0e-4f) << expectedParameters[i].name;
}

TEST_P (HostedPlugin, PlaysANoteAtItsPitch)
{
    // A bar's own note, one between two bars and one below the lowest bar,
    // through the whole chain at the host's rate. The reverb is turned off
    // through the host interface: its comb filters colour the spectrum
    // around the partial and would blur the measurement, not the pitch.
    auto parameters = parametersByName (*instance);
    ASSERT_EQ (parameters.size(), (size_t) numExpectedParameters);
    parameters[6]->setValueNotifyingHost (0.0f);

    for (const auto note : { 69, 70, 57 })
    {
        SCOPED_TRACE (note);
        constexpr double sampleRate = 48000.0;
        instance->releaseResources();
        instance->setPlayConfigDetails (0, 2, sampleRate, 512);
        instance->prepareToPlay (sampleRate, 512);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        const auto output = render (*instance, 16384, 512, midi);

        std::vector<float> left (output.getReadPointer (0), output.getReadPointer (0) + output.getNumSamples());
        ASSERT_GT (signal_analysis::rms (left, 2048, 8192), 1.0e-3) << "the note is not heard";

        const auto expectedHz = 440.0 * std::pow (2.0, (note - 69) / 12.0);
        const auto measured = signal_analysis::measureFrequency (left, sampleRate, expectedHz, 2048, 4096);
        EXPECT_NEAR (signal_analysis::centsBetween (measured, expectedHz), 0.0, 1.0);
    }
}

TEST_P (HostedPlugin, RendersFiniteAudioAtEveryBlockSizeAndSampleRate)
{
    for (const auto sampleRate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const auto blockSize : { 1, 7, 64, 512, 4096 })
        {
            SCOPED_TRACE (juce::String (sampleRate) + " Hz, " + juce::String (blockSize) + " samples");
            instance->releaseResources();
            instance->setPlayConfigDetails (0, 2, sampleRate, blockSize);
            instance->prepareToPlay (sampleRate, blockSize);

            juce::MidiBuffer notes;
            notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
            notes.addEvent (juce::MidiMessage::noteOn (1, 81, (juce::uint8) 90), 0);
            notes.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);

            const auto output = render (*instance, (int) (sampleRate * 0.2), blockSize, notes);
            ASSERT_TRUE (allFinite (output));
            EXPECT_LE (output.getMagnitude (0, output.getNumSamples()), 1.0f);
        }
    }
}

TEST_P (HostedPlugin, KeepsRenderingWhileAnotherThreadAutomatesEveryParameter)
{
    auto parameters = parametersByName (*instance);
    ASSERT_EQ (parameters.size(), (size_t) numExpectedParameters);

    std::atomic<bool> running { true };
    std::atomic<int> sweeps { 0 };

    std::thread automation ([&]
    {
        juce::Random random (7);

        while (running.load())
        {
            for (auto* parameter : parameters)
                parameter->setValue (random.nextFloat());

            sweeps.fetch_add (1);
            std::this_thread::yield();
        }
    });

    juce::MidiBuffer notes;
    for (int note = 60; note <= 81; note += 3)
        notes.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    // Render for at least a second of audio and until the other thread has
    // swept all parameters many times. How many blocks that takes depends on
    // how the two threads share the machine, so the bound is on the clock
    // (generous, for a loaded machine), in case the other thread never runs.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes (2);
    bool finite = true;
    for (int pass = 0; finite && (pass < 10 || (sweeps.load() < 200 && std::chrono::steady_clock::now() < giveUpAt)); ++pass)
        finite = allFinite (render (*instance, 4410, 64, pass == 0 ? notes : juce::MidiBuffer()));

    running.store (false);
    automation.join();

    EXPECT_TRUE (finite);
    EXPECT_GE (sweeps.load(), 200);

    // The last values written reach the plug-in and stay there.
    for (auto* parameter : parameters)
        parameter->setValue (0.5f);

    render (*instance, 512, 512);

    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_NEAR (parameters[i]->getValue(), 0.5f, 2.0e-3f) << expectedParameters[i].name;
}

TEST_P (HostedPlugin, OpensAndClosesItsEditorTwentyTimes)
{
    ASSERT_TRUE (instance->hasEditor());

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditor());
        ASSERT_NE (editor, nullptr);

        editor->addToDesktop (0);
        editor->setVisible (true);
        render (*instance, 256, 256);

        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);

        // The framework's X embedding (the host side of an LV2 editor) answers
        // a resize of the embedded window with an asynchronous call on itself
        // that does not check it is still there, so every pending event is
        // handled while the editor is still there. The framework moves the
        // plug-in's window once more when it first paints, which on a loaded
        // machine (sanitizer builds run the tests side by side) can come well
        // after the window opened: the first paint is waited for, then the
        // messages are handled for a while longer, for the move to be answered.
        ASSERT_TRUE (handleMessagesUntil ([&] { return hosted::editorHasPainted (*editor); }))
            << "the plug-in's editor never painted";
        pumpMessages (300);
        editor.reset();
        pumpMessages (10);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, testing::Values ("VST3", "LV2"),
                          [] (const testing::TestParamInfo<const char*>& paramInfo) { return std::string (paramInfo.param); });

} // namespace
