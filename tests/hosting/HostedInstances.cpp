#include "hosting/HostedInstances.h"

#include <cstdlib>

namespace hosted
{
juce::File pluginFolder()
{
    if (const auto* value = std::getenv ("VELDTONE_PLUGIN_DIR"))
        return juce::File (juce::String (value));

    return juce::File (juce::String (VELDTONE_DEFAULT_PLUGIN_DIR));
}

juce::File vst3Bundle() { return pluginFolder().getChildFile ("VST3/Veldtone.vst3"); }
juce::File lv2Bundle() { return pluginFolder().getChildFile ("LV2/Veldtone.lv2"); }

std::unique_ptr<juce::AudioPluginFormat> makeFormat (const juce::String& name)
{
    if (name == "VST3")
        return std::make_unique<juce::VST3PluginFormat>();

    if (name == "LV2")
        return std::make_unique<juce::LV2PluginFormat>();

    return nullptr;
}

std::unique_ptr<juce::PluginDescription> describe (juce::AudioPluginFormat& format, const juce::File& bundle)
{
    juce::OwnedArray<juce::PluginDescription> found;

    if (format.getName() == "LV2")
    {
        format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        format.findAllTypesForFile (found, VELDTONE_LV2_URI);
    }
    else
    {
        format.findAllTypesForFile (found, bundle.getFullPathName());
    }

    if (found.size() != 1)
        return nullptr;

    return std::make_unique<juce::PluginDescription> (*found[0]);
}

std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format,
                                                        const juce::PluginDescription& description,
                                                        double sampleRate,
                                                        int blockSize)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);

    if (instance != nullptr)
    {
        instance->setPlayConfigDetails (0, 2, sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
    }

    return instance;
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, int numSamples, int blockSize,
                                 const juce::MidiBuffer& firstBlockMidi)
{
    juce::AudioBuffer<float> output (2, numSamples);
    output.clear();
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, numSamples - start);
        block.setSize (2, n, false, false, true);
        block.clear();
        midi.clear();

        if (start == 0)
            midi.addEvents (firstBlockMidi, 0, n, 0);

        instance.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, n);
    }

    return output;
}

juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& instance)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == "Program")
            return parameter;

    return nullptr;
}

std::vector<juce::AudioProcessorParameter*> instrumentParameters (juce::AudioPluginInstance& instance)
{
    std::vector<juce::AudioProcessorParameter*> result;

    for (auto* parameter : instance.getParameters())
        if (parameter != instance.getBypassParameter() && parameter != programParameter (instance)
            && parameter->isAutomatable())
            result.push_back (parameter);

    return result;
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace hosted
