// Processors built, restored and destroyed on a thread other than the
// message thread, as hosts do, while the message thread is busy with the
// parameter tree's timer, an open editor and state saves. Built also under
// ThreadSanitizer and AddressSanitizer; runs as a plain program.
//
// The message thread here is this program's main thread; it keeps handling
// messages while it waits for the other thread, as a host's does.
#include "support/EditorTestAccess.h"
#include "support/UiSettingsSandbox.h"

#include "processor/Parameters.h"
#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace juce
{
// The framework's own message dispatch on Linux (what its plug-in message
// thread runs); this program's modal loops are not built in.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace ProcessorLifecycleTest
{
namespace
{

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/** Handles messages until the condition holds or the wall-clock bound has
    passed; true when it holds. */
bool handleMessagesUntil (const std::function<bool()>& condition, std::chrono::milliseconds bound = 60s)
{
    const auto deadline = Clock::now() + bound;

    while (! condition())
    {
        if (Clock::now() > deadline)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (1ms);
    }

    return true;
}

/** Runs one job on a thread of its own: the host's thread. */
class HostThread
{
public:
    explicit HostThread (std::function<void()> job)
        : thread ([this, j = std::move (job)] { j(); done.store (true); })
    {
    }

    ~HostThread()
    {
        // The job may wait for the message thread: keep handling messages.
        handleMessagesUntil ([this] { return done.load(); });
        thread.join();
    }

    bool finished() const { return done.load(); }

private:
    std::atomic<bool> done { false };
    std::thread thread;
};

std::unique_ptr<VeldtoneAudioProcessor> buildOnHostThread()
{
    std::unique_ptr<VeldtoneAudioProcessor> processor;
    HostThread ([&] { processor = std::make_unique<VeldtoneAudioProcessor>(); });
    return processor;
}

juce::MemoryBlock stateWithEveryValueTweaked()
{
    VeldtoneAudioProcessor source;
    source.applyFactoryPreset (4);

    for (auto* parameter : source.getParameters())
        parameter->setValueNotifyingHost (0.3f);

    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

/** Waits on the message thread, as a busy callback does, until the host
    thread's work is done or, when that work rightly waits for the message
    thread, for a while; remembers which. */
struct MessageThreadHold
{
    std::atomic<bool> entered { false }, workDone { false };
    bool workDoneWhileHeld = false;

    void hold()
    {
        entered.store (true);

        // Long enough for the host thread to finish if it does not wait for
        // this one; it waits, far longer, when it does.
        const auto deadline = Clock::now() + 2s;
        while (! workDone.load() && Clock::now() < deadline)
            std::this_thread::sleep_for (1ms);

        workDoneWhileHeld = workDone.load();
    }

    /** On the host thread: waits (bounded) until the message thread is held. */
    void waitUntilHeld() const
    {
        const auto deadline = Clock::now() + 60s;
        while (! entered.load() && Clock::now() < deadline)
            std::this_thread::sleep_for (1ms);
    }
};

/** Holds the message thread inside the parameter tree's timer: in the first
    change its flush writes into the tree. The listener's own handle on the
    tree keeps the tree (not the processor) alive until it goes. */
class HoldInTheFlush : private juce::ValueTree::Listener
{
public:
    HoldInTheFlush (VeldtoneAudioProcessor& p, MessageThreadHold& h) : tree (p.parameterState.state), hold (h)
    {
        tree.addListener (this);
        // A value the timer has yet to write into the tree.
        p.getParameters()[0]->setValueNotifyingHost (0.25f);
    }

    ~HoldInTheFlush() override { tree.removeListener (this); }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        if (! hold.entered.load() && juce::MessageManager::getInstance()->isThisTheMessageThread())
            hold.hold();
    }

    juce::ValueTree tree;
    MessageThreadHold& hold;
};

//==============================================================================
enum class Work { build, restore, destroy };

struct HeldCase
{
    const char* name;
    Work work;
    bool inTheFlush; // or in a message of its own, as the editor's
};

class WorkOnAHostThread : public veldtone::testing::UiSettingsSandbox,
                          public testing::WithParamInterface<HeldCase> {};

TEST_P (WorkOnAHostThread, WaitsUntilTheMessageThreadIsOutOfItsCallback)
{
    const auto& how = GetParam();
    const auto state = stateWithEveryValueTweaked();
    auto processor = how.work == Work::build ? nullptr : buildOnHostThread();
    ASSERT_TRUE (how.work == Work::build || processor != nullptr);

    MessageThreadHold hold;
    std::unique_ptr<HoldInTheFlush> inTheFlush;

    if (how.inTheFlush)
        inTheFlush = std::make_unique<HoldInTheFlush> (*processor, hold);
    else
        juce::MessageManager::callAsync ([&hold] { hold.hold(); });

    {
        HostThread host ([&]
        {
            hold.waitUntilHeld();

            switch (how.work)
            {
                case Work::build:
                    processor = std::make_unique<VeldtoneAudioProcessor>();
                    break;
                case Work::restore:
                    processor->setStateInformation (state.getData(), (int) state.getSize());
                    break;
                case Work::destroy:
                    processor.reset();
                    break;
            }

            hold.workDone.store (true);
        });
    }

    EXPECT_TRUE (hold.entered.load());
    EXPECT_TRUE (hold.workDone.load());
    EXPECT_FALSE (hold.workDoneWhileHeld) << "the host thread's work went ahead while the message thread was in a callback";

    if (how.work == Work::destroy)
    {
        EXPECT_EQ (processor, nullptr);
    }
    else
    {
        ASSERT_NE (processor, nullptr);
        if (how.work == Work::restore)
        {
            EXPECT_EQ (processor->currentPresetIndex.load(), 4);
            for (auto* parameter : processor->getParameters())
                EXPECT_NEAR (parameter->getValue(), 0.3f, 0.01f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, WorkOnAHostThread,
                          testing::Values (HeldCase { "DestroyWhileTheTimerFlushesTheTree", Work::destroy, true },
                                           HeldCase { "DestroyWhileTheEditorWorks", Work::destroy, false },
                                           HeldCase { "BuildWhileTheEditorWorks", Work::build, false },
                                           HeldCase { "RestoreWhileTheTimerFlushesTheTree", Work::restore, true }),
                          [] (const testing::TestParamInfo<HeldCase>& paramInfo) { return std::string (paramInfo.param.name); });

//==============================================================================
class ProcessorLifecycle : public veldtone::testing::UiSettingsSandbox {};

TEST_F (ProcessorLifecycle, HostThreadsBuildRestoreRenderAndDestroyWhileTheEditorIsInUse)
{
    const auto state = stateWithEveryValueTweaked();

    // An instance the user works with on the message thread meanwhile.
    VeldtoneAudioProcessor shown;
    auto editor = std::make_unique<VeldtoneAudioProcessorEditor> (shown);
    const auto sliders = veldtone::testing::EditorProbe::sliders (*editor);

    constexpr int instances = 24;
    std::atomic<int> lived { 0 };

    HostThread host ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);

        for (int i = 0; i < instances; ++i)
        {
            auto processor = std::make_unique<VeldtoneAudioProcessor>();
            processor->setPlayConfigDetails (0, 2, 48000.0, 256);
            processor->prepareToPlay (48000.0, 256);
            processor->setStateInformation (state.getData(), (int) state.getSize());

            // Automation from this thread, which the tree's timer then flushes.
            for (int block = 0; block < 8; ++block)
            {
                processor->getParameters()[block % 9]->setValueNotifyingHost ((float) block / 8.0f);
                buffer.clear();
                processor->processBlock (buffer, midi);
            }

            // Now and then long enough for the timer to come round.
            if (i % 4 == 0)
                std::this_thread::sleep_for (60ms);

            processor->releaseResources();
            processor.reset();
            lived.fetch_add (1);
        }
    });

    // The editor moves its sliders, the host saves the shown state.
    int step = 0;
    EXPECT_TRUE (handleMessagesUntil ([&]
    {
        auto* slider = sliders[(size_t) (step % 9)];
        slider->setValue (slider->proportionOfLengthToValue ((step % 7) / 7.0), juce::sendNotificationSync);
        veldtone::testing::EditorProbe::tick (*editor);
        juce::MemoryBlock saved;
        shown.getStateInformation (saved);
        ++step;
        return lived.load() == instances;
    }, 300s));

    editor.reset();
}
} // namespace

} // namespace
} // namespace ProcessorLifecycleTest
