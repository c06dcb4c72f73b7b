// How much faster than real time the instrument renders: 512-sample blocks at
// 44.1 kHz with all 24 voices sounding, through the whole audio path (with
// the voices' loop as built for this processor and as built for any) and
// through the voices alone. The counter "x_realtime" is seconds of audio
// rendered per second of processing on one core.

#include "bench/BenchScene.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
using namespace veldtone::bench;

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
        fillBlockMidi (blocks, midi);

        renderBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        ++blocks;
    }

    state.counters["voices"] = countSoundingVoices (synth);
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

/** The same with the voices' loop built for any x86-64 processor, as it runs
    where AVX2 and FMA are missing. */
void BM_ProcessBlockEveryStageGenericLoop (benchmark::State& state)
{
    veldtone::setVoiceLoopBuild (veldtone::VoiceLoopBuild::generic);
    BM_ProcessBlockEveryStage (state);
    veldtone::setVoiceLoopBuild (veldtone::VoiceLoopBuild::fastestAvailable);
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
BENCHMARK (BM_ProcessBlockEveryStageGenericLoop)->MinTime (2.0);
BENCHMARK (BM_VoicesOnly)->MinTime (2.0);

BENCHMARK_MAIN();
