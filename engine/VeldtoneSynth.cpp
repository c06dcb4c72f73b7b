#include "engine/VeldtoneSynth.h"

namespace veldtone
{

VeldtoneSynth::VeldtoneSynth()
    : sampleBank (loadSampleBank())
{
    for (int i = 0; i < numVoices; ++i)
        addVoice (new VeldtoneVoice (sampleBank, voiceParameters));

    addSound (new VeldtoneSound());
}

VeldtoneSynth::~VeldtoneSynth() = default;

void VeldtoneSynth::setVoiceParameters (float velocitySensitivity, float dynamics, float malletHardness, float damping)
{
    voiceParameters.velocitySensitivity.store (velocitySensitivity);
    voiceParameters.dynamics.store (dynamics);
    voiceParameters.malletHardness.store (malletHardness);
    voiceParameters.damping.store (damping);
}

void VeldtoneSynth::setTuning (std::unique_ptr<TuningTable> table)
{
    voiceParameters.tuning.publish (std::move (table));
}

void VeldtoneSynth::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    if (voiceParameters.tuning.isPlayable (midiNoteNumber))
        juce::Synthesiser::noteOn (midiChannel, midiNoteNumber, velocity);
}

} // namespace veldtone
