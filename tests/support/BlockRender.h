#pragma once

// Rendering a signal block by block, the way a host calls the instrument,
// and collecting what came out.

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace veldtone::testing
{

/** Left and right; a one-channel render leaves the second vector empty. */
using Channels = std::array<std::vector<float>, 2>;

/** Renders `total` samples in blocks of at most `blockSize`. Each block
    starts cleared, with empty MIDI that `beforeBlock` may fill, and is handed
    to `renderBlock`, which renders the whole buffer it is given. */
inline Channels renderInBlocks (int total,
                                int blockSize,
                                int numChannels,
                                const std::function<void (int blockStart, juce::MidiBuffer&)>& beforeBlock,
                                const std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&)>& renderBlock)
{
    Channels out;
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        buffer.setSize (numChannels, std::min (blockSize, total - start), false, false, true);
        buffer.clear();
        midi.clear();

        if (beforeBlock)
            beforeBlock (start, midi);

        renderBlock (buffer, midi);

        for (int c = 0; c < numChannels; ++c)
            out[(size_t) c].insert (out[(size_t) c].end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + buffer.getNumSamples());
    }

    return out;
}

/** How many of the synthesiser's voices hold a note (releasing ones too). */
inline int countActiveVoices (const juce::Synthesiser& synth)
{
    int active = 0;
    for (int i = 0; i < synth.getNumVoices(); ++i)
        active += synth.getVoice (i)->isVoiceActive() ? 1 : 0;
    return active;
}

} // namespace veldtone::testing
