// Instances' lives in a host: created, prepared, restored and destroyed on
// threads of the host's own while the plug-in's message thread is busy, and
// a state restore against a program change the host asked for before it.
// The built VST3 and LV2 binaries are loaded through the framework's own
// plug-in hosting; this program does not link the instrument's code.
#include "hosting/HostedInstances.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using namespace std::chrono_literals;

/** Normalised values away from every program and from the defaults, on the
    parameters' steps: velocity sensitivity 0.802 among them. */
constexpr float restoredValues[] = { 0.802f, 0.25f, 0.875f, 0.125f, 0.375f, 0.625f, 0.5f, 0.6f, 0.875f };

std::vector<float> valuesOf (juce::AudioPluginInstance& instance)
{
    std::vector<float> values;

    for (auto* parameter : hosted::instrumentParameters (instance))
        values.push_back (parameter->getValue());

    return values;
}

/** The values the instrument itself holds: its state, saved through the
    host, restored into a new instance which the host then reads. */
std::vector<float> valuesTheInstrumentSaves (juce::AudioPluginFormat& format,
                                             const juce::PluginDescription& description,
                                             juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);

    auto reader = hosted::instantiate (format, description);
    if (reader == nullptr)
        return {};

    reader->setStateInformation (state.getData(), (int) state.getSize());
    hosted::render (*reader, 512, 512);
    hosted::pumpMessages (50);
    return valuesOf (*reader);
}

//==============================================================================
struct ProgramBeforeRestore
{
    const char* name;
    bool setFromAnotherThread;   // as a host's automation thread does
    bool blockBetween;           // the change reaches the audio side before the restore
    bool audioOnAnotherThread;
};

class Vst3ProgramBeforeRestore : public testing::TestWithParam<ProgramBeforeRestore> {};

TEST_P (Vst3ProgramBeforeRestore, EveryRestoredValueWins)
{
    const auto& how = GetParam();
    auto format = hosted::makeFormat ("VST3");
    auto description = hosted::describe (*format, hosted::vst3Bundle());
    ASSERT_NE (description, nullptr);

    // The state: a program's label with every value tweaked away from it.
    juce::MemoryBlock saved;
    {
        auto source = hosted::instantiate (*format, *description);
        ASSERT_NE (source, nullptr);
        source->setCurrentProgram (2);
        hosted::render (*source, 512, 512);
        hosted::pumpMessages (50);

        auto parameters = hosted::instrumentParameters (*source);
        ASSERT_EQ (parameters.size(), std::size (restoredValues));
        for (size_t i = 0; i < parameters.size(); ++i)
            parameters[i]->setValueNotifyingHost (restoredValues[i]);
        hosted::render (*source, 512, 512);
        hosted::pumpMessages (50);
        source->getStateInformation (saved);
    }

    auto instance = hosted::instantiate (*format, *description);
    ASSERT_NE (instance, nullptr);
    auto* program = hosted::programParameter (*instance);
    ASSERT_NE (program, nullptr);

    const auto audio = [&] (int blocks)
    {
        const auto run = [&] { for (int i = 0; i < blocks; ++i) hosted::render (*instance, 512, 512); };
        if (how.audioOnAnotherThread)
            std::thread (run).join();
        else
            run();
    };

    // "Submerged Relic", asked for before the project is opened.
    const auto ask = [&] { program->setValue (5.0f / 6.0f); };
    if (how.setFromAnotherThread)
        std::thread (ask).join();
    else
        ask();

    if (how.blockBetween)
        audio (1);

    instance->setStateInformation (saved.getData(), (int) saved.getSize());

    for (int round = 0; round < 5; ++round)
    {
        audio (2);
        hosted::pumpMessages (40);
    }

    EXPECT_EQ (instance->getCurrentProgram(), 2);
    const auto values = valuesTheInstrumentSaves (*format, *description, *instance);
    ASSERT_EQ (values.size(), std::size (restoredValues));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (values[i], restoredValues[i], 1.0e-4f) << instance->getParameters()[(int) i]->getName (100);
}

INSTANTIATE_TEST_SUITE_P (Hosts, Vst3ProgramBeforeRestore,
                          testing::Values (ProgramBeforeRestore { "Directly", false, false, false },
                                           ProgramBeforeRestore { "DirectlyWithABlockBetween", false, true, false },
                                           ProgramBeforeRestore { "FromAutomation", true, false, false },
                                           ProgramBeforeRestore { "FromAutomationWithABlockBetween", true, true, false },
                                           ProgramBeforeRestore { "WithAnAudioThread", false, true, true },
                                           ProgramBeforeRestore { "FromAutomationWithAnAudioThread", true, true, true }),
                          [] (const testing::TestParamInfo<ProgramBeforeRestore>& paramInfo) { return std::string (paramInfo.param.name); });
} // namespace
