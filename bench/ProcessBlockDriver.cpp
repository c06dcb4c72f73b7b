// Plays the engine benchmarks' scene (24 voices, every stage running, blocks
// of 512 at 44.1 kHz) for a fixed number of blocks and prints how many stereo
// frames went through processBlock. Made to be run under callgrind with
// collection toggled on processBlock (bench/callgrind-processblock.sh), which
// divides the instructions counted there by these frames.
//
// Usage: ProcessBlockDriver [blocks] [generic] [midi]
//   blocks: default 430, about five seconds; "generic": the voices' loop as
//   built for any processor instead of the AVX2/FMA build; "midi": a dense
//   stream over the scene, a pitch-wheel message and a move of a controller
//   bound by MIDI learn every 8 samples.
#include "bench/BenchScene.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>

int main (int argc, char* argv[])
{
    using namespace veldtone::bench;

    const auto blocks = argc > 1 ? std::atoi (argv[1]) : 430;
    bool denseMidi = false;

    for (int i = 2; i < argc; ++i)
    {
        if (juce::String (argv[i]) == "generic")
            veldtone::setVoiceLoopBuild (veldtone::VoiceLoopBuild::generic);
        else if (juce::String (argv[i]) == "midi")
            denseMidi = true;
    }

    const juce::ScopedJuceInitialiser_GUI juce;

    VeldtoneAudioProcessor processor;
    setEveryStageOn (processor);
    processor.midiLearn.bind (veldtone::ParameterIDs::timbre, 74);
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    int leastSounding = numVoices;

    for (int block = 0; block < blocks; ++block)
    {
        fillBlockMidi (block, midi);

        if (denseMidi)
            for (int i = 0; i < blockSize; i += 8)
            {
                const auto step = block * blockSize + i;
                midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + (step / 8) % 512), i);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 40 + (step / 64) % 48), i);
            }
        processor.processBlock (buffer, midi);

        if (block > 0)
            leastSounding = juce::jmin (leastSounding, countSoundingVoices (processor.synth));
    }

    std::cout << "frames " << (long) blocks * blockSize << "\n"
              << "voices " << leastSounding << "\n"
              << "loop " << (veldtone::isVoiceLoopVectorised() ? "AVX2/FMA" : "generic") << "\n";
    return 0;
}
