// How much faster than real time the instrument renders: 512-sample blocks at
// 44.1 kHz with all 24 voices sounding, through the whole audio path and
// through the voices alone. The counter "x_realtime" is seconds of audio
// rendered per second of processing on one core.

#include "processor/VeldtoneAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int numVoices = 24;

// Re-struck every half second so that all 24 voices keep sounding: each
// recording lasts about a second, and a re-struck note takes a free voice or
// steals one while the old one releases.
constexpr int restrikeBlocks = 43;

void strikeChord (juce::MidiBuffer& midi)
{
    for (int i = 0; i < numVoices; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i * 2 % 40 + i / 20, (juce::uint8) (90 + i)), i * 3);
}

void setEveryStageOn (VeldtoneAudioProcessor& processor)
{
    const std::pair<const char*, float> values[] {
        { veldtone::ParameterIDs::timbre, 0.8f },     { veldtone::ParameterIDs::brightness, 0.9f },
        { veldtone::ParameterIDs::reverbMix, 0.4f },  { veldtone::ParameterIDs::delayTime, 420.0f },
        { veldtone::ParameterIDs::stereoSpread, 1.6f }, { veldtone::ParameterIDs::damping, 0.1f },
    };

    for (const auto& [id, value] : values)
        VeldtoneAudioProcessor::setParameterValue (processor.parameterState, id, value);
}

/** Renders blocks for as long as the benchmark runs, re-striking the chord
    so that every voice keeps sounding, then reports the real-time ratio and
    how many voices were sounding at the end. */
void renderBlocks (benchmark::State& state,
                   juce::Synthesiser& synth,
                   const std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&)>& renderBlock)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    int blocks = 0;

    for (auto _ : state)
    {
        midi.clear();
        if (blocks % restrikeBlocks == 0)
            strikeChord (midi);

        renderBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        ++blocks;
    }

    int sounding = 0;
    for (int i = 0; i < synth.getNumVoices(); ++i)
        sounding += synth.getVoice (i)->isVoiceActive() ? 1 : 0;

    state.counters["voices"] = sounding;
    state.counters["x_realtime"] = benchmark::Counter ((double) blocks * blockSize / sampleRate, benchmark::Counter::kIsRate);
}

void BM_ProcessBlockEveryStage (benchmark::State& state)
{
    VeldtoneAudioProcessor processor;
    setEveryStageOn (processor);
    processor.prepareToPlay (sampleRate, blockSize);

    renderBlocks (state, processor.synth, [&] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
                  { processor.processBlock (buffer, midi); });
}

void BM_VoicesOnly (benchmark::State& state)
{
    veldtone::VeldtoneSynth synth;
    synth.setCurrentPlaybackSampleRate (sampleRate);
    synth.setVoiceParameters (0.86f, 0.72f, 0.74f, 0.1f);

    renderBlocks (state, synth, [&] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
                  {
                      buffer.clear();
                      synth.renderNextBlock (buffer, midi, 0, blockSize);
                  });
}
} // namespace

BENCHMARK (BM_ProcessBlockEveryStage)->MinTime (2.0);
BENCHMARK (BM_VoicesOnly)->MinTime (2.0);

BENCHMARK_MAIN();
