// Instances' lives in a host: created, prepared, restored and destroyed on
// threads of the host's own while the plug-in's message thread is busy, and
// a state restore against a program change the host asked for before it.
// The built VST3 and LV2 binaries are loaded through the framework's own
// plug-in hosting; this program does not link the instrument's code.
#include "hosting/HostedInstances.h"
#include "support/WindowManagerAtoms.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
using namespace std::chrono_literals;

const bool windowManagerAtomsInterned = veldtone::testing::internWindowManagerAtoms();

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

/** The program and the values the instrument itself holds: its state,
    saved through the host, restored into another instance which the host
    then reads. */
struct Saved
{
    int program = -1;
    std::vector<float> values;
};

bool same (const Saved& a, const Saved& b)
{
    if (a.program != b.program || a.values.size() != b.values.size())
        return false;

    for (size_t i = 0; i < a.values.size(); ++i)
        if (std::abs (a.values[i] - b.values[i]) > 1.0e-4f)
            return false;

    return true;
}

/** What the instrument saves, read again (the messages handled between
    readings) until it is as expected (a failure naming what never came,
    after a generous bound); then, as the least time in which it must not
    change back, after its messages have been handled for 50 ms more. The
    instance plays no more blocks meanwhile: how and on which thread it
    plays is the caller's. */
Saved whatTheInstrumentSaves (juce::AudioPluginFormat& format,
                              const juce::PluginDescription& description,
                              juce::AudioPluginInstance& instance,
                              const std::function<bool (const Saved&)>& expected,
                              const char* what)
{
    auto reader = hosted::instantiate (format, description);
    if (reader == nullptr)
        return {};

    const auto read = [&]
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        reader->setStateInformation (state.getData(), (int) state.getSize());
        hosted::render (*reader, 512, 512);
        return Saved { reader->getCurrentProgram(), valuesOf (*reader) };
    };

    if (! hosted::handleMessagesUntil ([&] { return expected (read()); }))
        ADD_FAILURE() << "the instance never saved " << what;

    hosted::pumpMessages (50);
    return read();
}

//==============================================================================
using Clock = std::chrono::steady_clock;
using hosted::handleMessagesUntil;

class HostedLifecycle : public testing::TestWithParam<const char*> {};

TEST_P (HostedLifecycle, InstancesComeAndGoOnAHostThreadWhileTheMessageThreadIsBusy)
{
    const auto bundle = juce::String (GetParam()) == "VST3" ? hosted::vst3Bundle() : hosted::lv2Bundle();
    auto format = hosted::makeFormat (GetParam());
    auto description = hosted::describe (*format, bundle);
    ASSERT_NE (description, nullptr);

    // The instance the user works with, its editor open.
    auto shown = hosted::instantiate (*format, *description);
    ASSERT_NE (shown, nullptr);
    auto editor = hosted::showEditor (*shown);
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (handleMessagesUntil ([&] { return hosted::editorHasPainted (*editor); }))
        << "the plug-in's editor never painted";

    juce::MemoryBlock saved;
    shown->getStateInformation (saved);

    // A host's own thread: instances created, prepared (the LV2 host then
    // destroys the plug-in and makes it again for the new rate, on this
    // thread), restored, automated, played and given up, each while the
    // plug-in's timers run on the others.
    constexpr int instances = 12;
    std::atomic<int> done { 0 }, failed { 0 };
    std::atomic<bool> stop { false }, hostThreadFinished { false };

    // A format of its own: the framework's LV2 hosting keeps the plug-ins'
    // descriptions in one world per format, which is not for two threads at
    // once (the same binary is loaded, so the instances share the plug-in's
    // message thread all the same).
    auto hostFormat = hosted::makeFormat (GetParam());
    auto hostDescription = hosted::describe (*hostFormat, bundle);
    ASSERT_NE (hostDescription, nullptr);

    std::thread host ([&]
    {
        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);

        for (int i = 0; i < instances && ! stop.load(); ++i)
        {
            // The framework's LV2 hosting answers each restore of its own
            // (as it makes an instance, and in every prepare) with an update
            // on the message thread that reads its side of the instance,
            // which its prepare replaces: a prepare here waits until the
            // message thread has caught up.
            juce::String error;
            auto instance = hostFormat->createInstanceFromDescription (*hostDescription, 44100.0, 256, error);

            if (instance == nullptr || ! hosted::waitForMessagesPostedSoFar())
            {
                failed.fetch_add (1);
                break;
            }

            instance->setPlayConfigDetails (0, 2, 44100.0, 256);
            instance->prepareToPlay (44100.0, 256);
            instance->releaseResources();

            if (! hosted::waitForMessagesPostedSoFar())
            {
                failed.fetch_add (1);
                break;
            }

            instance->setPlayConfigDetails (0, 2, i % 2 == 0 ? 48000.0 : 96000.0, 256);
            instance->prepareToPlay (i % 2 == 0 ? 48000.0 : 96000.0, 256);
            instance->setStateInformation (saved.getData(), (int) saved.getSize());

            const auto parameters = hosted::instrumentParameters (*instance);
            for (size_t p = 0; p < parameters.size(); ++p)
            {
                parameters[p]->setValueNotifyingHost ((float) ((i + (int) p) % 8) / 8.0f);
                hosted::render (*instance, 256, 256, p == 0 ? notes : juce::MidiBuffer());
            }

            // Now and then long enough for the plug-in's timers to come round.
            if (i % 3 == 0)
                std::this_thread::sleep_for (150ms);

            instance->releaseResources();

            // The framework's LV2 hosting has to delete its side of an
            // instance on the message thread (the VST3 one moves there by
            // itself); the plug-in itself was already destroyed and made
            // again on this thread by the prepare above.
            std::atomic<bool> deleted { false };
            juce::MessageManager::callAsync ([&instance, &deleted] { instance.reset(); deleted.store (true); });
            while (! deleted.load())
                std::this_thread::sleep_for (1ms);

            done.fetch_add (1);
        }

        hostThreadFinished.store (true);
    });

    // The message thread meanwhile: the editor follows changes made as from
    // the host's generic controls, the host saves the shown state.
    const auto parameters = hosted::instrumentParameters (*shown);
    int step = 0;
    const auto finished = handleMessagesUntil ([&]
    {
        auto* parameter = parameters[(size_t) (step % (int) parameters.size())];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost ((float) (step % 11) / 10.0f);
        parameter->endChangeGesture();

        juce::MemoryBlock state;
        shown->getStateInformation (state);
        ++step;
        return done.load() + failed.load() == instances || failed.load() > 0;
    }, 600s);

    // Its last instance may still need the message thread.
    stop.store (true);
    EXPECT_TRUE (handleMessagesUntil ([&] { return hostThreadFinished.load(); }, 120s))
        << "the host's thread never finished";
    host.join();

    EXPECT_TRUE (finished);
    EXPECT_EQ (failed.load(), 0);
    EXPECT_EQ (done.load(), instances);

    // Everything pending for the editor is handled while it is still there
    // (its first paint was waited for above: see PluginHostingTests.cpp).
    hosted::pumpMessages (300);
    editor.reset();
    hosted::pumpMessages (50);
    shown->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedLifecycle, testing::Values ("VST3", "LV2"),
                          [] (const testing::TestParamInfo<const char*>& paramInfo) { return std::string (paramInfo.param); });

TEST (HostedLv2Lifecycle, APrepareOnAHostThreadWaitsWhileTheMessageThreadIsInTheEditorsWork)
{
    // With its editor open the LV2 plug-in's messages, its parameter tree's
    // timer among them, are handled on the host's message thread, in the
    // editor's idle calls: while this thread is held, the plug-in's message
    // thread is. A prepare for a new rate destroys the plug-in and makes it
    // again, and both have to wait until the message thread comes round.
    auto format = hosted::makeFormat ("LV2");
    auto description = hosted::describe (*format, hosted::lv2Bundle());
    ASSERT_NE (description, nullptr);

    auto shown = hosted::instantiate (*format, *description);
    ASSERT_NE (shown, nullptr);
    auto editor = hosted::showEditor (*shown);
    ASSERT_NE (editor, nullptr);
    // The editor's work has begun: its plug-in window has painted.
    ASSERT_TRUE (handleMessagesUntil ([&] { return hosted::editorHasPainted (*editor); }))
        << "the plug-in's editor never painted";

    auto hostFormat = hosted::makeFormat ("LV2");
    auto hostDescription = hosted::describe (*hostFormat, hosted::lv2Bundle());
    ASSERT_NE (hostDescription, nullptr);
    auto instance = hosted::instantiate (*hostFormat, *hostDescription, 44100.0, 256);
    ASSERT_NE (instance, nullptr);
    // The framework's LV2 hosting first updates its side of the new instance
    // on the message thread; not to be raced by the prepare below: whatever
    // the instance's making posted to the message thread is handled first.
    ASSERT_TRUE (hosted::handleMessagesPostedSoFar()) << "the messages the new instance posted were never handled";

    std::atomic<bool> start { false }, prepared { false };
    std::thread host ([&]
    {
        while (! start.load())
            std::this_thread::sleep_for (1ms);

        instance->releaseResources();
        instance->setPlayConfigDetails (0, 2, 96000.0, 256);
        instance->prepareToPlay (96000.0, 256);
        prepared.store (true);
    });

    // Held, as in a long piece of the editor's work: long enough for the
    // prepare to finish if it does not wait.
    start.store (true);
    const auto deadline = Clock::now() + 2s;
    while (! prepared.load() && Clock::now() < deadline)
        std::this_thread::sleep_for (1ms);
    const auto preparedWhileHeld = prepared.load();

    EXPECT_TRUE (handleMessagesUntil ([&] { return prepared.load(); }, 60s));
    host.join();
    EXPECT_FALSE (preparedWhileHeld) << "the plug-in was destroyed and made again while its message thread was busy";

    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    const auto sound = hosted::render (*instance, 9600, 256, notes);
    EXPECT_GT (sound.getRMSLevel (0, 0, sound.getNumSamples()), 1.0e-3f) << "the instance made again does not play";

    instance->releaseResources();
    instance.reset();
    // As above: everything pending for the editor, while it is still there.
    hosted::pumpMessages (300);
    editor.reset();
    hosted::pumpMessages (50);
    shown->releaseResources();
}

//==============================================================================
struct ProgramBeforeRestore
{
    const char* name;
    bool setFromAnotherThread;   // as a host's automation thread does
    bool blockBetween;           // the change reaches the audio side before the restore
    bool audioOnAnotherThread;
    // The framework's host updates its own program display from the plug-in
    // in the order things happened only when the audio runs on its message
    // thread or the change came from there.
    bool hostDisplayFollows;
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
        // The program has been set (its values held) before they are tweaked.
        ASSERT_EQ (whatTheInstrumentSaves (*format, *description, *source,
                                           [] (const Saved& s) { return s.program == 2; }, "the program set").program, 2);

        auto parameters = hosted::instrumentParameters (*source);
        ASSERT_EQ (parameters.size(), std::size (restoredValues));
        for (size_t i = 0; i < parameters.size(); ++i)
            parameters[i]->setValueNotifyingHost (restoredValues[i]);
        hosted::render (*source, 512, 512);
        const Saved tweaked { 2, { std::begin (restoredValues), std::end (restoredValues) } };
        const auto isTweaked = [&] (const Saved& s) { return same (s, tweaked); };
        ASSERT_TRUE (isTweaked (whatTheInstrumentSaves (*format, *description, *source, isTweaked, "the tweaked values")));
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

    // Nothing positive tells that the program asked for has been dropped
    // for good: this is the least time (ten blocks, 200 ms of messages) in
    // which it must not come back over the restored values.
    // whatTheInstrumentSaves then waits for those, and watches for 50 ms more.
    for (int round = 0; round < 5; ++round)
    {
        audio (2);
        hosted::pumpMessages (40);
    }

    if (how.hostDisplayFollows)
    {
        // The host updates its display from the plug-in on its message thread.
        EXPECT_TRUE (handleMessagesUntil ([&] { return instance->getCurrentProgram() == 2; }))
            << "the host never showed the restored program";
        EXPECT_EQ (instance->getCurrentProgram(), 2) << "the host shows another program than the restored one";
    }

    const Saved expected { 2, { std::begin (restoredValues), std::end (restoredValues) } };
    const auto restored = whatTheInstrumentSaves (*format, *description, *instance,
                                                  [&] (const Saved& s) { return same (s, expected); },
                                                  "the restored program and values");
    EXPECT_EQ (restored.program, 2);
    ASSERT_EQ (restored.values.size(), std::size (restoredValues));
    for (size_t i = 0; i < restored.values.size(); ++i)
        EXPECT_NEAR (restored.values[i], restoredValues[i], 1.0e-4f) << instance->getParameters()[(int) i]->getName (100);
}

INSTANTIATE_TEST_SUITE_P (Hosts, Vst3ProgramBeforeRestore,
                          testing::Values (ProgramBeforeRestore { "Directly", false, false, false, true },
                                           ProgramBeforeRestore { "DirectlyWithABlockBetween", false, true, false, true },
                                           ProgramBeforeRestore { "FromAutomation", true, false, false, true },
                                           ProgramBeforeRestore { "FromAutomationWithABlockBetween", true, true, false, true },
                                           ProgramBeforeRestore { "WithAnAudioThread", false, true, true, true },
                                           ProgramBeforeRestore { "FromAutomationWithAnAudioThread", true, true, true, false }),
                          [] (const testing::TestParamInfo<ProgramBeforeRestore>& paramInfo) { return std::string (paramInfo.param.name); });
} // namespace
