#include "engine/VeldtoneSynth.h"

namespace veldtone
{

VeldtoneSynth::VeldtoneSynth()
    : sampleBank (sharedSampleBank())
{
    for (int i = 0; i < numVoices; ++i)
        addVoice (new VeldtoneVoice (*sampleBank, voiceParameters));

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

juce::SynthesiserVoice* VeldtoneSynth::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel, int midiNoteNumber) const
{
    // The framework stops the voice chosen here without a release and
    // starts the new note on it at once; warned, the voice fades its old
    // note out instead of cutting it.
    auto* chosen = chooseVoiceToSteal (soundToPlay, midiChannel, midiNoteNumber);

    if (auto* voice = dynamic_cast<VeldtoneVoice*> (chosen))
        voice->prepareToBeStolen();

    return chosen;
}

juce::SynthesiserVoice* VeldtoneSynth::chooseVoiceToSteal (juce::SynthesiserSound* soundToPlay, int, int midiNoteNumber) const
{
    // The lowest and the highest note with a key (or the pedal) still on
    // them are protected.
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    for (auto* voice : voices)
    {
        if (! voice->canPlaySound (soundToPlay) || voice->isPlayingButReleased())
            continue;

        const auto note = voice->getCurrentlyPlayingNote();

        if (low == nullptr || note < low->getCurrentlyPlayingNote())
            low = voice;

        if (top == nullptr || note > top->getCurrentlyPlayingNote())
            top = voice;
    }

    if (top == low)
        top = nullptr;

    // The oldest usable voice that passes the test, or nullptr.
    const auto oldest = [&] (auto&& accepts) -> juce::SynthesiserVoice*
    {
        juce::SynthesiserVoice* found = nullptr;

        for (auto* voice : voices)
            if (voice->canPlaySound (soundToPlay) && accepts (voice) && (found == nullptr || voice->wasStartedBefore (*found)))
                found = voice;

        return found;
    };

    const auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    if (auto* v = oldest ([&] (const juce::SynthesiserVoice* c) { return c->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return v;

    if (auto* v = oldest ([&] (const juce::SynthesiserVoice* c) { return unprotected (c) && c->isPlayingButReleased(); }))
        return v;

    if (auto* v = oldest ([&] (const juce::SynthesiserVoice* c) { return unprotected (c) && ! c->isKeyDown(); }))
        return v;

    if (auto* v = oldest (unprotected))
        return v;

    return top != nullptr ? top : low;
}

bool VeldtoneSynth::startsOrReleasesNotes (const juce::uint8* data, int numBytes) noexcept
{
    if (numBytes < 1)
        return false;

    switch (data[0] & 0xf0)
    {
        case 0x80:
        case 0x90:
            return true;
        case 0xb0:
            // Sustain, sostenuto, all sound off, all notes off.
            return numBytes >= 2 && (data[1] == 64 || data[1] == 66 || data[1] == 120 || data[1] == 123);
        default:
            return false;
    }
}

void VeldtoneSynth::renderMidiSpan (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, int startSample, int numSamples, bool lastOfBlock)
{
    const juce::ScopedLock sl (lock);
    const auto end = startSample + numSamples;
    const auto render = output.getNumChannels() > 0;

    // Where the span was last split; the first controller message after
    // the span's start may split it anywhere, the later ones only on the grain.
    auto split = startSample;
    bool firstSplit = true;

    for (auto it = midi.findNextSamplePosition (startSample); it != midi.cend(); ++it)
    {
        const auto event = *it;

        if (event.samplePosition >= end && ! lastOfBlock)
            break;

        const auto at = juce::jmin (event.samplePosition, end);
        const auto grain = firstSplit ? 1 : controllerGrain;

        if (at > split && (at - split >= grain || startsOrReleasesNotes (event.data, event.numBytes)))
        {
            if (render)
                renderVoices (output, split, at - split);

            split = at;
            firstSplit = false;
        }

        // Only short messages mean anything to the voices; a longer one
        // (system exclusive) is not even copied.
        if (event.numBytes <= 3)
            handleMidiEvent (event.getMessage());
    }

    if (render && end > split)
        renderVoices (output, split, end - split);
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
