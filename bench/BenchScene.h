#pragma once

// The scene every engine measurement plays: 512-sample blocks at 44.1 kHz,
// a 24-note chord re-struck every half second so that all 24 voices keep
// sounding, and parameters that keep every stage of the audio path at work
// (the delay on, reverb, a wide stereo spread).

#include "processor/VeldtoneAudioProcessor.h"

#include <utility>

namespace veldtone::bench
{
inline constexpr double sampleRate = 44100.0;
inline constexpr int blockSize = 512;
inline constexpr int numVoices = 24;

// Each recording lasts about a second; a re-struck note takes a free voice or
// steals one while the old one releases.
inline constexpr int restrikeBlocks = 43;

inline void strikeChord (juce::MidiBuffer& midi)
{
    for (int i = 0; i < numVoices; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i * 2 % 40 + i / 20, (juce::uint8) (90 + i)), i * 3);
}

/** The MIDI of block number `block` of the scene. */
inline void fillBlockMidi (int block, juce::MidiBuffer& midi)
{
    midi.clear();
    if (block % restrikeBlocks == 0)
        strikeChord (midi);
}

inline void setEveryStageOn (VeldtoneAudioProcessor& processor)
{
    const std::pair<const char*, float> values[] {
        { veldtone::ParameterIDs::timbre, 0.8f },     { veldtone::ParameterIDs::brightness, 0.9f },
        { veldtone::ParameterIDs::reverbMix, 0.4f },  { veldtone::ParameterIDs::delayTime, 420.0f },
        { veldtone::ParameterIDs::stereoSpread, 1.6f }, { veldtone::ParameterIDs::damping, 0.1f },
    };

    for (const auto& [id, value] : values)
        VeldtoneAudioProcessor::setParameterValue (processor.parameterState, id, value);
}

inline int countSoundingVoices (const juce::Synthesiser& synth)
{
    int sounding = 0;
    for (int i = 0; i < synth.getNumVoices(); ++i)
        sounding += synth.getVoice (i)->isVoiceActive() ? 1 : 0;
    return sounding;
}
} // namespace veldtone::bench
