/*
 * Exercises the processor the way a host sees it: its buses, program list, saved state, change
 * notices and editors. Each test builds its own processor, so nothing carries over from one to the
 * next. The program tests choose a program through either the host's call or the editor's, then
 * read back both the index shown to the host and the index kept inside, which may differ after a
 * restore. Parameter values and saved states serve as evidence of whether a program was really
 * loaded.
 */
#include "support/HeadlessDisplay.h"

#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

namespace ProcessorShellTest
{
namespace
{

using Layout = juce::AudioProcessor::BusesLayout;

TEST (ProcessorShell, IsAStereoInstrument)
{
    // The factory hands over a raw pointer that the caller owns. Holding it as the base class
    // sends the checks below through the interface a host uses.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<VeldtoneAudioProcessor*> (processor.get()), nullptr);

    EXPECT_EQ (processor->getName(), "Veldtone");
    EXPECT_EQ (processor->getBusCount (true), 0);
    // Fatal, because the lines below dereference output bus 0.
    ASSERT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor->getBus (false, 0)->isEnabled());
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);

    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), 5.0);
    EXPECT_TRUE (processor->hasEditor());
}

TEST (ProcessorShell, SupportsOnlyAStereoOutput)
{
    // Asked directly, as the framework does once the bus counts match: the
    // input side is not looked at.
    VeldtoneAudioProcessor processor;

    // A default-constructed input set counts as disabled and adds no bus, and a null output leaves
    // the output list empty, so a missing bus differs from a bus of another width.
    auto layoutOf = [] (juce::AudioChannelSet input, std::optional<juce::AudioChannelSet> output)
    {
        Layout layout;
        if (! input.isDisabled())
            layout.inputBuses.add (input);
        if (output)
            layout.outputBuses.add (*output);
        return layout;
    };

    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();

    EXPECT_TRUE (processor.isBusesLayoutSupported (layoutOf ({}, stereo)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layoutOf (mono, stereo)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layoutOf (stereo, stereo)));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layoutOf ({}, mono)));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layoutOf ({}, juce::AudioChannelSet::create5point1())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layoutOf (stereo, std::nullopt)));
}

TEST (ProcessorShell, HostSeesTheSevenFactoryPrograms)
{
    VeldtoneAudioProcessor processor;
    const auto names = VeldtoneAudioProcessor::getFactoryPresetNames();

    // Fatal, because the loop below indexes the names up to 6.
    ASSERT_EQ (processor.getNumPrograms(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (processor.getProgramName (i), names[i]);
    // -1 and 7 lie just outside the valid range 0 to 6 and give an empty name.
    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getProgramName (7), "");
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // The host's choice does what the editor's program box does.
    processor.setCurrentProgram (4);
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (processor.currentPresetIndex.load(), 4);
    // A preset's values follow the order of the parameter table, so one index serves both;
    // reordering only one of them would break this.
    for (size_t i = 0; i < veldtone::parameterTable.size(); ++i)
        EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, veldtone::parameterTable[i].id),
                         VeldtoneAudioProcessor::getFactoryPreset (4).values[i])
            << veldtone::parameterTable[i].id;

    // A program chosen in the editor, or restored, is the host's current one.
    processor.applyFactoryPreset (2);
    EXPECT_EQ (processor.getCurrentProgram(), 2);
}

TEST (ProcessorShell, SettingTheCurrentProgramAgainOrAnUnofferedOneOrRenamingChangesNothing)
{
    VeldtoneAudioProcessor processor;
    processor.setCurrentProgram (3);
    // Moves values away from the preset, so that loading program 3 again would show in the saved
    // state.
    VeldtoneAudioProcessor::setParameterValue (processor.parameterState, "delayTime", 500.0f);
    VeldtoneAudioProcessor::setParameterValue (processor.parameterState, "timbre", 0.1f);

    juce::MemoryBlock before;
    processor.getStateInformation (before);

    processor.setCurrentProgram (3);
    processor.setCurrentProgram (-1);
    processor.setCurrentProgram (7);
    processor.changeProgramName (3, "Mine");

    juce::MemoryBlock after;
    processor.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (processor.getProgramName (3), "Dry Bone Keys");
    // The blocks would also match if the edit had never taken effect; this shows that it did and
    // that it survived.
    EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, "delayTime"), 500.0f);
}

TEST (ProcessorShell, AProgramIndexOutsideTheListIsShownToHostsAsTheNearestAndChangesNothing)
{
    // A foreign state's index: the host hears of the nearest program, and
    // setting that one (as a host bringing its control in line does) keeps
    // the restored values.
    for (const auto& [stored, shown] : { std::pair { 12, 6 }, std::pair { -3, 0 } })
    {
        SCOPED_TRACE (stored);
        VeldtoneAudioProcessor processor;
        // Only the delay time is given, as a mark that loading a program would overwrite.
        const juce::String document = "<VeldtoneState factoryPreset=\"" + juce::String (stored)
                                      + "\"><PARAM id=\"delayTime\" value=\"500\"/></VeldtoneState>";
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (document), block);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        // The stored index stays as it came, while the one shown is limited to 0 to 6: 12 is kept
        // but shown as 6, and -3 is shown as 0.
        EXPECT_EQ (processor.currentPresetIndex.load(), stored);
        EXPECT_EQ (processor.getCurrentProgram(), shown);
        // Choosing the shown program must count as no change: with 12 stored, setting 6 neither
        // loads program 6 nor replaces the stored 12.
        processor.setCurrentProgram (shown);
        EXPECT_EQ (processor.currentPresetIndex.load(), stored);
        EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, "delayTime"), 500.0f);
    }
}

TEST (ProcessorShell, ChoosingAProgramTellsTheHostThatTheProgramChanged)
{
    struct Host : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            // Other kinds of change arrive through this same callback, so only those flagged as a
            // program change are counted.
            programChanges += details.programChanged ? 1 : 0;
        }
        int programChanges = 0;
    } host;

    VeldtoneAudioProcessor processor;
    processor.addListener (&host);
    processor.applyFactoryPreset (2);
    // Read straight after the call with no messages handled in between, so the notice has to
    // arrive before the call returns.
    EXPECT_EQ (host.programChanges, 1);
    processor.setCurrentProgram (2); // already current
    EXPECT_EQ (host.programChanges, 1);
    processor.setCurrentProgram (5);
    EXPECT_EQ (host.programChanges, 2);
    processor.removeListener (&host);
}

TEST (ProcessorShell, CreatesANewEditorEachTime)
{
    VeldtoneAudioProcessor processor;

    // The caller owns what createEditor returns. Declared after the processor, both editors are
    // destroyed before it, as the framework requires.
    std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());

    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    // Both editors are alive here, so different addresses prove different objects.
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (first->getAudioProcessor(), &processor);
    EXPECT_EQ (second->getAudioProcessor(), &processor);
}

} // namespace
} // namespace ProcessorShellTest
