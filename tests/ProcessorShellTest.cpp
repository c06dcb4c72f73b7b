#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

using Layout = juce::AudioProcessor::BusesLayout;

TEST (ProcessorShell, IsAStereoInstrument)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<VeldtoneAudioProcessor*> (processor.get()), nullptr);

    EXPECT_EQ (processor->getName(), "Veldtone");
    EXPECT_EQ (processor->getBusCount (true), 0);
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

TEST (ProcessorShell, HostSeesOneUnnamedProgramThatChangesNothing)
{
    VeldtoneAudioProcessor processor;
    processor.applyFactoryPreset (3);

    juce::MemoryBlock before;
    processor.getStateInformation (before);

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");

    processor.setCurrentProgram (4);
    processor.changeProgramName (0, "Mine");

    juce::MemoryBlock after;
    processor.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (processor.currentPresetIndex.load(), 3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
}

TEST (ProcessorShell, CreatesANewEditorEachTime)
{
    VeldtoneAudioProcessor processor;

    std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());

    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (first->getAudioProcessor(), &processor);
    EXPECT_EQ (second->getAudioProcessor(), &processor);
}
