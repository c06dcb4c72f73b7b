// The two threads of a running instrument at work together: an audio thread
// rendering blocks with notes and pitch bends while the message thread applies
// programs, restores states, presses bars through the keyboard state and
// repaints an open editor (into an image, with its polling driven by hand). And
// the procedural skins' still pictures, painted on several threads, on
// displays of scale 1, 1.5 and 2.
// Built also under ThreadSanitizer (scripts/sanitize.sh), which reports any
// data race between them.
#include "support/EditorTestAccess.h"
#include "support/PaintingTestAccess.h"
#include "support/PixelCompare.h"
#include "support/UiSettingsSandbox.h"

#include "engine/Bars.h"
#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace ConcurrencyTest
{
namespace
{

namespace
{
class AudioThread
{
public:
    explicit AudioThread (VeldtoneAudioProcessor& p) : processor (p) {}

    ~AudioThread() { stop(); }

    void start() { thread = std::thread ([this] { run(); }); }

    void stop()
    {
        running.store (false);

        if (thread.joinable())
            thread.join();
    }

    /** Stops the MIDI program changes and controller moves. */
    void stopMidiControl() { midiControl.store (false); }

    int blocksRendered() const { return blocks.load(); }
    bool everythingFinite() const { return finite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int counter = 0;

        while (running.load())
        {
            midi.clear();
            const auto note = veldtone::barNotes[(size_t) (counter % veldtone::numBars)];

            if (counter % 3 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (40 + counter % 80)), counter % blockSize);
            if (counter % 5 == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, veldtone::barNotes[(size_t) ((counter / 5) % veldtone::numBars)]), blockSize - 1);
            if (counter % 7 == 0)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, (counter * 977) % 16384), 3);
            if (counter % 11 == 0 && midiControl.load())
                midi.addEvent (juce::MidiMessage::programChange (1, (counter / 11) % 9), counter % blockSize);
            if (counter % 4 == 0 && midiControl.load())
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, counter % 128), 40);

            buffer.clear();
            processor.processBlock (buffer, midi);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        finite.store (false);

            ++counter;
            blocks.fetch_add (1);
        }

        // Let every note ring out and end, so the keyboard state is quiet.
        midi.clear();
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    static constexpr int blockSize = 128;
    VeldtoneAudioProcessor& processor;
    std::thread thread;
    std::atomic<bool> running { true };
    std::atomic<bool> midiControl { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
};

std::vector<juce::MemoryBlock> savedStatesOfEveryProgram()
{
    VeldtoneAudioProcessor source;
    std::vector<juce::MemoryBlock> states;

    for (int i = 0; i < VeldtoneAudioProcessor::getNumFactoryPresets(); ++i)
    {
        source.applyFactoryPreset (i);
        states.emplace_back();
        source.getStateInformation (states.back());
    }

    return states;
}

class Concurrency : public veldtone::testing::UiSettingsSandbox {};
} // namespace

TEST_F (Concurrency, MessageThreadWorkWhileTheAudioThreadRenders)
{
    const auto states = savedStatesOfEveryProgram();

    // Scales swapped under the sounding notes, one with keys that play nothing.
    const veldtone::TuningFiles tunings[] = {
        { true, "5 equal\n5\n240.0\n480.0\n720.0\n960.0\n2/1\n", "five.scl", false, {}, {} },
        { true, "just\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2\n", "just.scl", true, "3\n0\n127\n60\n60\n250.0\n7\n0\nx\n4\n", "three.kbm" },
        {},
    };

    VeldtoneAudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, 48000.0, 128);
    processor.prepareToPlay (48000.0, 128);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    auto* ourEditor = dynamic_cast<VeldtoneAudioProcessorEditor*> (editor.get());
    ASSERT_NE (ourEditor, nullptr);
    juce::Image canvas (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

    // A controller bound by MIDI learn moves a knob of the open editor.
    processor.midiLearn.bind (veldtone::ParameterIDs::timbre, 74);

    AudioThread audio (processor);
    audio.start();

    // Keep going until both sides have done a good amount of work at the
    // same time. How many rounds that takes depends on how the threads share
    // the machine, so the bound is on the clock (generous, for a loaded
    // machine), in case the audio thread never gets to run.
    int round = 0;
    const auto blocksAtStart = audio.blocksRendered();
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes (2);

    for (; round < 200 || (audio.blocksRendered() - blocksAtStart < 2000 && std::chrono::steady_clock::now() < giveUpAt); ++round)
    {
        const auto bar = veldtone::barNotes[(size_t) (round % veldtone::numBars)];

        switch (round % 6)
        {
            case 0: processor.applyFactoryPreset (round % 7); break;
            case 1: processor.setStateInformation (states[(size_t) (round % 7)].getData(), (int) states[(size_t) (round % 7)].getSize()); break;
            case 2: processor.keyboardState.noteOn (1, bar, 0.92f); break;
            case 3: processor.setTuningFiles (tunings[(size_t) (round / 5) % 3]); break;
            case 4: processor.midiInput.deliverPendingChanges(); break;
            default: processor.keyboardState.noteOff (1, bar, 0.0f); break;
        }

        if (round % 8 == 0)
        {
            juce::Graphics g (canvas);
            editor->paintEntireComponent (g, true);
            veldtone::testing::EditorProbe::tick (*ourEditor);
        }

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
    }

    const auto blocksDuringWork = audio.blocksRendered() - blocksAtStart;

    // A last program; the audio thread keeps reading it while it stops.
    audio.stopMidiControl();
    for (const auto blocks = audio.blocksRendered(); audio.blocksRendered() < blocks + 2;)
        std::this_thread::yield();
    processor.applyFactoryPreset (4);
    audio.stop();
    processor.keyboardState.allNotesOff (1);

    EXPECT_TRUE (audio.everythingFinite());
    EXPECT_GE (round, 200);
    EXPECT_GE (blocksDuringWork, 2000) << "the two threads hardly overlapped";

    const auto& program = VeldtoneAudioProcessor::getFactoryPreset (4);
    for (size_t i = 0; i < veldtone::parameterTable.size(); ++i)
        EXPECT_NEAR (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, veldtone::parameterTable[i].id),
                     program.values[i], 1.0e-4f) << veldtone::parameterTable[i].id;
    EXPECT_EQ (processor.currentPresetIndex.load(), 4);

    for (const auto note : veldtone::barNotes)
        EXPECT_FALSE (processor.keyboardState.isNoteOn (1, note)) << note;

    editor.reset();
    processor.releaseResources();
}

TEST_F (Concurrency, ProceduralPicturesPaintedInBands)
{
    using Access = veldtone::testing::PaintingProbe;

    VeldtoneAudioProcessor processor;
    auto editor = std::make_unique<VeldtoneAudioProcessorEditor> (processor);
    Access::cosmicBackground (*editor) = Access::woodenBackground (*editor) = juce::Image();

    // Each new size or skin makes the still pictures again, their shapes in
    // bands on several threads and their text on this one; a held note adds
    // a lit bar's patch. (No audio thread: its notes would light bars between
    // the two paints compared.)
    processor.keyboardState.noteOn (1, veldtone::barNotes[4], 0.9f);

    for (const auto skin : { Skins::cosmic, Skins::wooden })
    {
        for (const auto size : { juce::Point<int> { 1280, 768 }, juce::Point<int> { 1011, 603 } })
        {
            editor->selectSkin (skin, false);
            editor->setSize (size.x, size.y);

            const auto difference = veldtone::testing::difference (Access::paintToImage (*editor), Access::paintProceduralInOrder (*editor));
            EXPECT_FALSE (difference.any()) << (Skins::isCosmic (skin) ? "cosmic " : "wooden ") << size.toString() << ": "
                                            << difference.count << " pixels differ within " << difference.bounds.toString();

            // On displays of scale 1.5 and 2 the pictures are kept, and painted
            // in bands, in device pixels. (Compared where the window covers
            // whole device pixels.)
            for (const auto scale : { 1.5f, 2.0f })
            {
                juce::Image screen (juce::Image::ARGB, Access::deviceSize (size.x, scale), Access::deviceSize (size.y, scale), true);
                {
                    juce::Graphics g (screen);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    Access::paint (*editor, g);
                }
                const juce::Rectangle<int> whole ((int) ((float) size.x * scale), (int) ((float) size.y * scale));
                const auto scaled = veldtone::testing::difference (screen.getClippedImage (whole),
                                                                   Access::paintInOrder (*editor, scale).getClippedImage (whole));
                EXPECT_FALSE (scaled.any()) << (Skins::isCosmic (skin) ? "cosmic " : "wooden ") << size.toString() << " at scale "
                                            << scale << ": " << scaled.count << " pixels differ within " << scaled.bounds.toString();
            }
        }
    }

    editor.reset();
}

} // namespace
} // namespace ConcurrencyTest
