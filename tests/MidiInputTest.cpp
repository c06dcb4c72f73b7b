// MIDI that changes the controls: program changes choosing factory programs
// at their own sample, and controllers bound by MIDI learn moving their
// controls as a host's automation would; the host and the tree hear of it
// only from the message thread. The bindings travel with the state.
#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace MidiInputTest
{
namespace
{

namespace
{
namespace ids = veldtone::ParameterIDs;

// Feeds timed MIDI to a real processor and checks who learns of a change, and when. A rig renders
// a stream block by block, which stands for the audio thread, and then delivers the pending
// changes, which stands for the message thread; both run on the test's own thread, so the order of
// the calls is the order of events. Between the two steps the audio already has the new values
// while the tree and the host do not. Where the sound must change at an exact sample, two renders
// are compared. The last tests save and restore the bindings as part of the state.
struct TimedMessage
{
    int sample; // from the start of the stream
    juce::MidiMessage message;
};

/** What a host sees of the processor. */
struct HostListener : juce::AudioProcessorListener
{
    // Keeps parameter indices in the order they arrive, so tests can check both how often the host
    // was told and about which parameter.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changes.push_back (index); }
    // Other reasons for this callback are ignored; only changes flagged as a program change are
    // counted.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override { programChanges += details.programChanged ? 1 : 0; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ended.push_back (index); }

    // Starts and ends are kept apart, so a gesture that is still open shows as an entry in begun
    // with none in ended.
    std::vector<int> changes, begun, ended;
    int programChanges = 0;
};

// The position in the parameter table, which the tests compare with the index the host is given;
// the two must keep the same order. Gives -1 for an unknown id.
int indexOf (const char* id)
{
    for (size_t i = 0; i < veldtone::parameterTable.size(); ++i)
        if (juce::String (id) == veldtone::parameterTable[i].id)
            return (int) i;

    return -1;
}

struct Rig
{
    explicit Rig (int block = 512) : blockSize (block)
    {
        processor.setPlayConfigDetails (0, 2, 44100.0, blockSize);
        processor.prepareToPlay (44100.0, blockSize);
        // Added after the preparation, so the lists hold only what the test itself causes.
        processor.addListener (&host);
    }

    // The host is declared after the processor and is destroyed first; without this the processor
    // would be left with a pointer to a dead listener.
    ~Rig() { processor.removeListener (&host); }

    /** Renders `total` samples in blocks, each message in its block at its
        own sample; the host must hear nothing while the blocks render. */
    std::vector<float> render (int total, const std::vector<TimedMessage>& stream)
    {
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // Counted anew for each render, since deliveries between renders may properly have told
        // the host something.
        const auto heardBefore = host.changes.size() + host.begun.size() + (size_t) host.programChanges;

        for (int start = 0; start < total; start += blockSize)
        {
            // The last block is shorter when the total is not a multiple of the block size: 1000
            // samples in blocks of 512 give 512 and 488.
            const auto n = juce::jmin (blockSize, total - start);
            // Keeps the memory already allocated and does not preserve the contents, so the buffer
            // has to be cleared afterwards.
            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            midi.clear();

            // The window includes its start and leaves out its end, so each message falls in
            // exactly one block. With blocks of 512, sample 1023 is offset 511 of the second block
            // and 1024 is offset 0 of the third. A message at or after the total is never sent.
            for (const auto& m : stream)
                if (m.sample >= start && m.sample < start + n)
                    midi.addEvent (m.message, m.sample - start);

            processor.processBlock (buffer, midi);
            // Only the left channel is kept; comparisons between renders rest on it alone.
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        }

        EXPECT_EQ (host.changes.size() + host.begun.size() + (size_t) host.programChanges, heardBefore)
            << "the host heard of a change from the audio thread";
        return left;
    }

    /** The message thread's turn. */
    void deliver() { processor.midiInput.deliverPendingChanges(); }

    float value (const char* id) const { return VeldtoneAudioProcessor::getParameterValue (processor.parameterState, id); }

    /** The value the audio reads, before the tree has heard of it. */
    float audioValue (const char* id) const
    {
        // The id must belong to a real float parameter: the cast throws for another type, and an
        // unknown id would dereference null. The result is in the parameter's own units, not 0 to
        // 1.
        return dynamic_cast<const juce::AudioParameterFloat&> (*processor.parameterState.getParameter (id)).get();
    }

    VeldtoneAudioProcessor processor;
    HostListener host;
    int blockSize;
};

// Compares exactly, with no tolerance, so it relies on two renders of the same input being
// identical bit for bit. -1 means no difference within the shorter of the two.
int firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return (int) i;

    return -1;
}

/** A chord sounding from the start, so that every change of sound shows. */
std::vector<TimedMessage> withChord (std::vector<TimedMessage> stream)
{
    // The notes are added to the function's own copy, at sample 0, so the caller's stream stays as
    // it was.
    for (int note : { 60, 64, 67 })
        stream.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });

    return stream;
}

// Program numbers count from 0 here, so number 3 is expected to choose factory preset 3.
juce::MidiMessage program (int channel, int number) { return juce::MidiMessage::programChange (channel, number); }
// Fixed to channel 1; a test that needs another channel builds its message itself.
juce::MidiMessage controller (int number, int value) { return juce::MidiMessage::controllerEvent (1, number, value); }

//==============================================================================
struct ProgramCase
{
    const char* what;
    int blockSize;
    std::vector<TimedMessage> stream;
    int expectedProgram;       // -1: the programs stay where they were (0)
    int expectedFirstChange;   // the first sample that sounds otherwise; -1: none
};

// GoogleTest prints a failing case through this operator, so the report shows its description.
std::ostream& operator<< (std::ostream& os, const ProgramCase& c) { return os << c.what; }

class ProgramChanges : public ::testing::TestWithParam<ProgramCase>
{
};
} // namespace

TEST_P (ProgramChanges, ChooseAFactoryProgramAtTheirOwnSample)
{
    const auto& c = GetParam();
    constexpr int total = 4096;

    // The same stream without its program changes.
    std::vector<TimedMessage> withoutPrograms;
    // Notes and controllers stay in the reference, so only the program change can make the renders
    // differ. In the case with a note at 1026 both renders play it, and the first difference is
    // still 1029.
    for (const auto& m : c.stream)
        if (! m.message.isProgramChange())
            withoutPrograms.push_back (m);

    // Both rigs use the same block size, so a difference cannot come from how the stream was cut
    // up.
    Rig plain (c.blockSize);
    const auto unchanged = plain.render (total, withChord (withoutPrograms));

    Rig rig (c.blockSize);
    const auto out = rig.render (total, withChord (c.stream));

    // Where nothing may change, -1 demands that all 4096 samples are identical.
    EXPECT_EQ (firstDifference (unchanged, out), c.expectedFirstChange);

    // The audio took the values at once; the tree, the editor and the host
    // hear of them from the message thread.
    const auto program = c.expectedProgram < 0 ? 0 : c.expectedProgram;
    // A new processor stands on program 0, so a message that is ignored must leave the values of
    // preset 0.
    const auto& values = VeldtoneAudioProcessor::getFactoryPreset (program).values;

    // Read before delivery: the new values must already be there for the audio although the tree
    // has not been told.
    for (size_t i = 0; i < veldtone::parameterTable.size(); ++i)
        EXPECT_FLOAT_EQ (rig.audioValue (veldtone::parameterTable[i].id), values[i]) << veldtone::parameterTable[i].id;

    EXPECT_EQ (rig.processor.currentPresetIndex.load(), 0) << "told before the message thread's turn";
    rig.deliver();

    for (size_t i = 0; i < veldtone::parameterTable.size(); ++i)
        EXPECT_FLOAT_EQ (rig.value (veldtone::parameterTable[i].id), values[i]) << veldtone::parameterTable[i].id;

    EXPECT_EQ (rig.processor.currentPresetIndex.load(), program);
    EXPECT_EQ (rig.processor.getCurrentProgram(), program);
    EXPECT_EQ (rig.host.programChanges, c.expectedProgram < 0 ? 0 : 1);
    // One change for each parameter, and one program change in all, even when two programs came in
    // one block: what is pending is told once, with its final result.
    EXPECT_EQ (rig.host.changes.size(), c.expectedProgram < 0 ? 0u : (size_t) veldtone::numParameters);
    EXPECT_TRUE (rig.host.begun.empty()) << "a program is chosen without a gesture, as the program box does";
}

// The cases place the change on both sides of a block border, within a block and in blocks of 1
// and 4096 samples. With two changes in one block the sound first differs at 50, where program 2
// takes over, although program 5 is the one that stays. Numbers 7 and 127 name no factory program,
// and bank select, controllers 0 and 32, neither changes the sound nor alters which program a
// later change chooses.
INSTANTIATE_TEST_SUITE_P (
    Streams,
    ProgramChanges,
    ::testing::Values (
        ProgramCase { "at the start of a block", 512, { { 1024, program (1, 1) } }, 1, 1024 },
        ProgramCase { "inside a block", 512, { { 1024 + 100, program (1, 4) } }, 4, 1124 },
        ProgramCase { "on the last sample of a block", 512, { { 1023, program (1, 3) } }, 3, 1023 },
        ProgramCase { "inside a block of one sample", 1, { { 777, program (1, 5) } }, 5, 777 },
        ProgramCase { "inside a block of 4096", 4096, { { 1500, program (1, 2) } }, 2, 1500 },
        ProgramCase { "on channel 10", 512, { { 600, program (10, 6) } }, 6, 600 },
        ProgramCase { "on channel 16, a few samples into a block, after a note", 512,
                      { { 1026, juce::MidiMessage::noteOn (1, 72, (juce::uint8) 90) }, { 1029, program (16, 1) } }, 1, 1029 },
        ProgramCase { "two in one block: the later one stays", 512, { { 50, program (1, 2) }, { 300, program (1, 5) } }, 5, 50 },
        ProgramCase { "number 7: nothing", 512, { { 600, program (1, 7) } }, -1, -1 },
        ProgramCase { "number 127: nothing", 512, { { 600, program (1, 127) } }, -1, -1 },
        ProgramCase { "bank select alone: nothing", 512, { { 600, controller (0, 1) }, { 601, controller (32, 3) } }, -1, -1 },
        ProgramCase { "bank select before a program change: only the program", 512,
                      { { 600, controller (0, 1) }, { 600, controller (32, 3) }, { 610, program (1, 3) } }, 3, 610 }));

namespace
{
TEST (ProgramChanges, ChoosingTheCurrentProgramAgainUndoesTweaks)
{
    Rig rig;
    // Program 0 is already current, so a processor that skipped a change to the same number would
    // leave this 0.1 in place.
    VeldtoneAudioProcessor::setParameterValue (rig.processor.parameterState, ids::timbre, 0.1f);
    rig.render (512, { { 10, program (1, 0) } });
    rig.deliver();

    EXPECT_FLOAT_EQ (rig.value (ids::timbre), 0.5f);
    EXPECT_EQ (rig.processor.currentPresetIndex.load(), 0);
}

TEST (ProgramChanges, TheProcessorPassesThemOnByItselfOnTheMessageThread)
{
    Rig rig;
    rig.processor.midiLearn.bind (ids::damping, 20);
    // The controller comes ten samples after the program change, so the 1.0 expected at the end
    // must win over the damping value of preset 3.
    rig.render (512, { { 10, program (1, 3) }, { 20, controller (20, 127) } });

    // The message loop runs until the host has heard of both (a failure
    // stops it after ten seconds, however busy the machine).
    const auto start = juce::Time::getMillisecondCounter();
    // A named std::function can schedule itself again. It captures local variables by reference,
    // which holds because the loop below does not return until this function stops it, and then it
    // schedules nothing more.
    std::function<void()> poll = [&]
    {
        // Both must have arrived: the program change shows in its counter and the controller in a
        // gesture, which a program change does not open.
        const auto heard = rig.host.programChanges > 0 && ! rig.host.begun.empty();

        // The difference is unsigned, so it stays right even if the millisecond counter wraps
        // round during the wait.
        if (heard || juce::Time::getMillisecondCounter() - start > 10000)
            juce::MessageManager::getInstance()->stopDispatchLoop();
        else
            juce::Timer::callAfterDelay (5, poll);
    };
    juce::Timer::callAfterDelay (5, poll);
    // Nothing in this test calls deliver; only the processor's own work on the message thread can
    // make the host hear.
    juce::MessageManager::getInstance()->runDispatchLoop();

    EXPECT_EQ (rig.host.programChanges, 1);
    EXPECT_EQ (rig.processor.currentPresetIndex.load(), 3);
    EXPECT_EQ (rig.host.begun, std::vector<int> { indexOf (ids::damping) });
    EXPECT_FLOAT_EQ (rig.value (ids::damping), 1.0f);
}

TEST (ProgramChanges, WhatMidiDidComesBeforeARestoredState)
{
    Rig rig;
    juce::MemoryBlock fresh;
    rig.processor.getStateInformation (fresh);

    // A program change, and the state restored before the message thread
    // had its turn: the state wins, also where it holds the values from
    // before the program change.
    rig.render (512, { { 10, program (1, 1) } });
    // The tree has not heard of program 1, so to it the restored values look like no change, while
    // the audio already plays program 1. The restore must reach the audio all the same, and drop
    // what is still waiting to be delivered.
    rig.processor.setStateInformation (fresh.getData(), (int) fresh.getSize());
    rig.deliver();

    for (const auto& info : veldtone::parameterTable)
    {
        // Checked on both sides after the delivery: a change still pending would overwrite the
        // tree, and a skipped write would leave program 1 in the audio.
        EXPECT_FLOAT_EQ (rig.value (info.id), info.defaultValue) << info.id;
        EXPECT_FLOAT_EQ (rig.audioValue (info.id), info.defaultValue) << info.id;
    }

    EXPECT_EQ (rig.processor.currentPresetIndex.load(), 0);
}

//==============================================================================
TEST (MidiLearn, TheNextControllerMovedIsBoundAndMovesTheControl)
{
    Rig rig;
    auto& learn = rig.processor.midiLearn;
    // Arming binds nothing yet; it names the parameter that takes the next controller fit for
    // binding.
    learn.arm (ids::timbre);
    EXPECT_EQ (learn.getArmedParameter(), ids::timbre);

    // Neither the pedal nor the channel-mode messages are learned; the
    // first other controller is, and moves nothing yet.
    rig.render (512, { { 5, controller (64, 127) }, { 6, controller (123, 0) }, { 7, controller (120, 0) },
                       { 8, controller (74, 100) }, { 9, controller (75, 10) } });
    rig.deliver();

    EXPECT_EQ (learn.getArmedParameter(), juce::String());
    // 64, 123 and 120 are passed over and 74 is taken. Learning ends there, so 75 in the same
    // block does not replace it.
    EXPECT_EQ (learn.getController (ids::timbre), 74);
    EXPECT_EQ (learn.describe (ids::timbre), "CC 74");
    EXPECT_EQ (learn.describe (ids::brightness), juce::String());
    EXPECT_FLOAT_EQ (rig.value (ids::timbre), 0.5f);

    // From then on the controller moves it over its whole range.
    for (const auto& [value, expected] : { std::pair { 127, 1.0f }, { 0, 0.0f }, { 64, 0.504f } })
    {
        rig.render (512, { { 100, controller (74, value) } });
        EXPECT_FLOAT_EQ (rig.audioValue (ids::timbre), expected) << "at once, for the audio";
        rig.deliver();
        EXPECT_FLOAT_EQ (rig.value (ids::timbre), expected);
    }

    // On any channel.
    rig.render (512, { { 100, juce::MidiMessage::controllerEvent (9, 74, 127) } });
    EXPECT_FLOAT_EQ (rig.audioValue (ids::timbre), 1.0f);
}

TEST (MidiLearn, CancelledLearningBindsNothing)
{
    Rig rig;
    rig.processor.midiLearn.arm (ids::damping);
    // Learning must be over before the controller comes; otherwise 74 would be bound to damping.
    rig.processor.midiLearn.cancel();
    rig.render (512, { { 8, controller (74, 100) } });
    rig.deliver();

    EXPECT_EQ (rig.processor.midiLearn.getController (ids::damping), veldtone::MidiLearn::noController);
    EXPECT_FLOAT_EQ (rig.value (ids::damping), 0.18f);
}

TEST (MidiLearn, OneControllerMovesSeveralControlsUntilEachIsForgotten)
{
    Rig rig;
    auto& learn = rig.processor.midiLearn;
    // The rest of the test needs both bindings, so it stops here if either is refused.
    ASSERT_TRUE (learn.bind (ids::timbre, 21));
    ASSERT_TRUE (learn.bind (ids::delayTime, 21));
    EXPECT_FALSE (learn.bind (ids::reverbMix, 64)) << "the sustain pedal cannot be bound";
    EXPECT_FALSE (learn.bind (ids::reverbMix, 120));
    EXPECT_FALSE (learn.bind ("noSuchParameter", 21));

    rig.render (512, { { 10, controller (21, 127) } });
    rig.deliver();
    EXPECT_FLOAT_EQ (rig.value (ids::timbre), 1.0f);
    // Each control covers its own range with the same controller: 127 is 1.0 for timbre and 750
    // for the delay time, and 64 gives 750 * 64 / 127 = 377.95, rounded to 378.
    EXPECT_FLOAT_EQ (rig.value (ids::delayTime), 750.0f);

    rig.render (512, { { 10, controller (21, 64) } });
    rig.deliver();
    EXPECT_FLOAT_EQ (rig.value (ids::timbre), 0.504f);
    EXPECT_FLOAT_EQ (rig.value (ids::delayTime), 378.0f);

    // Forgetting works per parameter, not per controller: timbre keeps the value it last had, and
    // the delay time goes on following 21.
    learn.forget (ids::timbre);
    rig.render (512, { { 10, controller (21, 0) } });
    rig.deliver();
    EXPECT_FLOAT_EQ (rig.value (ids::timbre), 0.504f) << "forgotten";
    EXPECT_FLOAT_EQ (rig.value (ids::delayTime), 0.0f) << "still bound";
    EXPECT_EQ (learn.describe (ids::timbre), juce::String());
}

TEST (MidiLearn, FourteenBitPairsAreUsedWhenTheyCome)
{
    Rig rig;
    rig.processor.midiLearn.bind (ids::brightness, 1);

    struct Step
    {
        std::vector<TimedMessage> stream;
        float expected;
    };

    // The order matters, because all the steps run on one rig. Controller 33 carries the fine part
    // of controller 1. Once a pair has come, a coarse value alone is read on the 14-bit scale with
    // the fine part at 0: 50 gives 6400 / 16383 = 0.391, where 50 / 127 would give 0.394 and
    // keeping the earlier 77 would give 0.395. Only 127 with 127, which is 16383, reaches 1.0 in
    // that scale.
    const Step steps[] {
        { { { 10, controller (1, 100) } }, 0.787f },                             // coarse alone: 100 / 127
        { { { 10, controller (1, 100) }, { 11, controller (33, 77) } }, 0.786f }, // (100 * 128 + 77) / 16383
        { { { 10, controller (1, 50) } }, 0.391f },                              // a pair has come: 50 * 128 / 16383
        { { { 10, controller (1, 50) }, { 11, controller (33, 127) } }, 0.398f },
        { { { 10, controller (1, 127) }, { 11, controller (33, 127) } }, 1.0f },
        { { { 10, controller (1, 0) }, { 11, controller (33, 0) } }, 0.0f },
    };

    for (const auto& step : steps)
    {
        rig.render (512, step.stream);
        rig.deliver();
        EXPECT_FLOAT_EQ (rig.value (ids::brightness), step.expected);
    }
}

TEST (MidiLearn, TheControlMovesWhereItsControllerComesAndTheHostRecordsAGesture)
{
    Rig plain;
    const auto unchanged = plain.render (2048, withChord ({}));

    Rig rig;
    rig.processor.midiLearn.bind (ids::brightness, 74);
    const auto out = rig.render (2048, withChord ({ { 1000, controller (74, 10) } }));
    // Sample 1000 lies at offset 488 of the second block, so the control must move within a block
    // and not at its border.
    EXPECT_EQ (firstDifference (unchanged, out), 1000);

    // Told inside one gesture that stays open while the controller moves,
    // and ends once it has rested.
    const auto brightness = indexOf (ids::brightness);
    rig.deliver();
    rig.render (512, { { 10, controller (74, 20) } });
    rig.deliver();
    // Two deliveries, each with a new value, give two changes but one start, so the host records a
    // single movement.
    EXPECT_EQ (rig.host.begun, std::vector<int> { brightness });
    EXPECT_EQ (rig.host.changes, (std::vector<int> { brightness, brightness }));
    EXPECT_TRUE (rig.processor.midiInput.isInGesture (ids::brightness));

    // Rest is counted in deliveries that bring nothing new, not in time, so the test can end the
    // gesture without waiting.
    for (int i = 0; i < veldtone::MidiParameterInput::gestureRestDeliveries; ++i)
        rig.deliver();

    EXPECT_EQ (rig.host.ended, std::vector<int> { brightness });
    EXPECT_FALSE (rig.processor.midiInput.isInGesture (ids::brightness));
}

//==============================================================================
juce::MemoryBlock saved (VeldtoneAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& block)
{
    // Gives null when the block does not hold XML in the framework's binary form, so a caller
    // should check before it looks inside.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

void restore (VeldtoneAudioProcessor& processor, const juce::String& xml)
{
    // Takes the same path as a host restoring a session. The text must be well-formed XML, because
    // the parsed result is dereferenced unchecked.
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

juce::File corpusState (const char* name)
{
    // The directory comes from the build as a macro; the seeds lie in its "state" folder.
    return juce::File (VELDTONE_FUZZ_CORPUS_DIR).getChildFile ("state").getChildFile (name);
}

TEST (MidiLearnState, BindingsAreSavedAsAChildAndComeBack)
{
    VeldtoneAudioProcessor source;
    source.midiLearn.bind (ids::timbre, 74);
    // Two parameters share controller 74, so the saved form has to be keyed by parameter and not
    // by controller.
    source.midiLearn.bind (ids::delayTime, 74);
    source.midiLearn.bind (ids::stereoSpread, 7);
    source.applyFactoryPreset (2);
    EXPECT_EQ (source.midiLearn.getController (ids::timbre), 74) << "bindings survive a program";

    const auto block = saved (source);
    const auto xml = documentOf (block);
    ASSERT_NE (xml, nullptr);
    const auto* child = xml->getChildByName ("MidiLearn");
    ASSERT_NE (child, nullptr);
    // One attribute for each bound parameter, named by its id and holding the controller number as
    // text; unbound parameters are left out.
    EXPECT_EQ (child->getNumAttributes(), 3);
    EXPECT_EQ (child->getStringAttribute ("timbre"), "74");
    EXPECT_EQ (child->getStringAttribute ("stereoSpread"), "7");

    VeldtoneAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (restored.midiLearn.getBindings(), source.midiLearn.getBindings());
    EXPECT_EQ (saved (restored), block) << "saved again: the same bytes, one child";
}

TEST (MidiLearnState, WithoutBindingsTheStateIsTodaysByteForByte)
{
    // Seeds without bindings: fresh, program-3 and edited were saved by the
    // version before MIDI learn, and its generator still writes them byte
    // for byte; tuning carries a scale and a map.
    for (const auto* name : { "fresh.bin", "program-3.bin", "tuning.bin", "edited.bin" })
    {
        juce::MemoryBlock old;
        ASSERT_TRUE (corpusState (name).loadFileAsData (old)) << name;

        VeldtoneAudioProcessor processor;
        // A state without the child clears the bindings; if this one survived, it would also be
        // saved and the bytes compared below would differ.
        processor.midiLearn.bind (ids::damping, 3); // forgotten by a state without bindings
        processor.setStateInformation (old.getData(), (int) old.getSize());

        EXPECT_EQ (processor.midiLearn.getController (ids::damping), veldtone::MidiLearn::noController) << name;
        EXPECT_EQ (saved (processor), old) << name << " loads unchanged";
    }

    juce::MemoryBlock fresh;
    ASSERT_TRUE (corpusState ("fresh.bin").loadFileAsData (fresh));
    VeldtoneAudioProcessor processor;
    // A processor that never loaded anything must write the same bytes too, so any change to what
    // is saved shows here.
    EXPECT_EQ (saved (processor), fresh);
}

TEST (MidiLearnState, AChildWithAControllerThatCannotBeBoundIsRefused)
{
    // 64 and 120 are numbers that cannot be bound; most of the others are not plain whole numbers.
    // A lenient reading would take "7.5" as 7, "1e2" as 1, "0074x" as 74 and "abc" as 0, all of
    // which can be bound, so the text must be checked as a whole.
    for (const auto* bad : { "64", "120", "-1", "abc", "", "7.5", "1e2", "0074x" })
    {
        VeldtoneAudioProcessor processor;
        processor.midiLearn.bind (ids::timbre, 11);
        // Damping has a good number beside the bad one, which shows that the child is taken whole
        // or not at all.
        restore (processor, juce::String ("<VeldtoneState factoryPreset=\"2\"><PARAM id=\"timbre\" value=\"0.25\"/>"
                                          "<MidiLearn damping=\"5\" brightness=\"") + bad + "\"/></VeldtoneState>");

        // A refused child differs from an absent one: the earlier bindings are kept, not cleared.
        EXPECT_EQ (processor.midiLearn.getController (ids::timbre), 11) << bad << ": the bindings stay";
        EXPECT_EQ (processor.midiLearn.getController (ids::damping), veldtone::MidiLearn::noController) << bad;
        EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, ids::timbre), 0.25f)
            << bad << ": the rest of the state is taken";

        const auto xml = documentOf (saved (processor));
        // One element for each parameter, though the restored text had only one, plus a single
        // child for the timbre binding that stayed.
        EXPECT_EQ (xml->getNumChildElements(), veldtone::numParameters + 1) << bad << ": the refused child is not kept";
    }

    // A name that is not a parameter (one a later version might add) is
    // passed over.
    VeldtoneAudioProcessor processor;
    // An unknown name does not spoil the child as a bad number does: the binding beside it is
    // still taken. Controller 0 is a valid binding, so 0 must not be read as "none".
    restore (processor, "<VeldtoneState><MidiLearn futureControl=\"9\" reverbMix=\"0\"/></VeldtoneState>");
    EXPECT_EQ (processor.midiLearn.getController (ids::reverbMix), 0);
}
} // namespace

} // namespace
} // namespace MidiInputTest
