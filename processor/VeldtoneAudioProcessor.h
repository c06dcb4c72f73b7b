#pragma once

#include "processor/FactoryPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>

/** The plug-in object the host talks to: an instrument with MIDI in and one
    stereo output. It owns the parameter tree, the keyboard state the editor
    plays into, and the factory-program index that the saved state carries.
*/
class VeldtoneAudioProcessor : public juce::AudioProcessor
{
public:
    VeldtoneAudioProcessor();
    ~VeldtoneAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** The nine parameters, in host order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** The plain value of a parameter, or 0 for an ID that is not in the table. */
    static float getParameterValue (const juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

    /** Writes a plain value (snapped to the step, clamped) and tells the host.
        Does nothing for an ID that is not in the table. */
    static void setParameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, float plainValue);

    //==============================================================================
    static int getNumFactoryPresets();
    static const veldtone::FactoryPreset& getFactoryPreset (int index);
    static juce::StringArray getFactoryPresetNames();

    /** Writes the program's nine values (clamping the index to 0..6), then
        records the index in currentPresetIndex. */
    void applyFactoryPreset (int index);

    //==============================================================================
    juce::AudioProcessorValueTreeState parameterState;
    juce::MidiKeyboardState keyboardState;

    /** Index of the program last applied or restored; a label only. */
    std::atomic<int> currentPresetIndex { 0 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeldtoneAudioProcessor)
};
