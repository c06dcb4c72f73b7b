// Feeds arbitrary bytes to setStateInformation as a host could hand them
// over. Whatever the block holds, the processor must stay usable: every
// parameter inside its range, only controllers that can be bound bound by
// MIDI learn, a state that saves (as UTF-8 text) and loads again (bindings
// included), and a rendered block free of NaN and infinity.
#include "engine/TextDecoding.h"
#include "processor/VeldtoneAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>

namespace
{
struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    VeldtoneAudioProcessor processor;
    juce::MemoryBlock defaultState;
    juce::AudioBuffer<float> buffer { 2, 64 };
    juce::MidiBuffer midi;

    Fixture()
    {
        processor.setPlayConfigDetails (0, 2, 44100.0, 64);
        processor.prepareToPlay (44100.0, 64);
        processor.getStateInformation (defaultState);
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);

        // Whatever controllers the state bound move their controls here.
        for (int controller : { 1, 33, 74, 119 })
            midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, 99), 10);

        midi.addEvent (juce::MidiMessage::programChange (1, 2), 40);
    }
};

Fixture* fixture = nullptr;

void fail (const char* what)
{
    std::fprintf (stderr, "state fuzzer: %s\n", what);
    std::abort();
}

void checkParametersInRange (VeldtoneAudioProcessor& processor)
{
    for (const auto& info : veldtone::parameterTable)
    {
        const auto value = VeldtoneAudioProcessor::getParameterValue (processor.parameterState, info.id);

        if (! (value >= info.minimum && value <= info.maximum))
            fail ("a parameter left its range");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fixture = new Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fixture->processor;

    // Every input starts from the same state, so a crash reproduces alone.
    processor.setStateInformation (fixture->defaultState.getData(), (int) fixture->defaultState.getSize());
    processor.setStateInformation (data, (int) juce::jmin<size_t> (size, 1u << 30));
    checkParametersInRange (processor);

    // What was taken in saves and loads again to the same parameters.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    if (saved.getSize() < 9 || ! veldtone::isStrictUtf8 (static_cast<const char*> (saved.getData()) + 8, saved.getSize() - 9))
        fail ("a saved state whose text is not UTF-8");
    float before[veldtone::numParameters];
    for (size_t i = 0; i < veldtone::parameterTable.size(); ++i)
        before[i] = VeldtoneAudioProcessor::getParameterValue (processor.parameterState, veldtone::parameterTable[i].id);

    const auto bindings = processor.midiLearn.getBindings();
    for (auto controller : bindings)
        if (controller != veldtone::MidiLearn::noController && ! veldtone::MidiLearn::isLearnable (controller))
            fail ("a controller that cannot be bound was bound");

    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    for (size_t i = 0; i < veldtone::parameterTable.size(); ++i)
        if (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, veldtone::parameterTable[i].id) != before[i])
            fail ("a saved state did not restore the same parameters");

    if (processor.midiLearn.getBindings() != bindings)
        fail ("a saved state did not restore the same MIDI learn bindings");

    auto midi = fixture->midi;
    fixture->buffer.clear();
    processor.processBlock (fixture->buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < fixture->buffer.getNumSamples(); ++i)
            if (! std::isfinite (fixture->buffer.getSample (channel, i)))
                fail ("the rendered block is not finite");

    return 0;
}
