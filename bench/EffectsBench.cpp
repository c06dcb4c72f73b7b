// How much faster than real time the effect stages after the voices run:
// tone, delay, reverb, width and output on the engine scene's sound (24
// voices, every stage at work), 512-sample blocks at 44.1 kHz. The voices'
// output is rendered once beforehand and played through the stages in a
// loop. The counter "x_realtime" is seconds of audio per second of work.

#include "BenchScene.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace veldtone::bench;

void BM_EffectStages (benchmark::State& state)
{
    VeldtoneAudioProcessor processor;
    setEveryStageOn (processor);
    processor.prepareToPlay (sampleRate, blockSize);

    // Four seconds of the voices alone, the stages' input.
    constexpr int numBlocks = 344;
    juce::AudioBuffer<float> voices (2, numBlocks * blockSize);
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        processor.synth.setVoiceParameters (0.86f, 0.72f, 0.74f, 0.1f);

        for (int b = 0; b < numBlocks; ++b)
        {
            fillBlockMidi (b, midi);
            block.clear();
            processor.synth.renderNextBlock (block, midi, 0, blockSize);
            for (int c = 0; c < 2; ++c)
                voices.copyFrom (c, b * blockSize, block, c, 0, blockSize);
        }
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    int blocks = 0;

    for (auto _ : state)
    {
        const auto from = (blocks % numBlocks) * blockSize;
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, voices, c, from, blockSize);

        processor.applyTone (buffer);
        processor.processDelay (buffer);
        processor.applyReverb (buffer);
        processor.applyStereoSpread (buffer);
        processor.applyOutputStage (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        ++blocks;
    }

    state.counters["x_realtime"] = benchmark::Counter ((double) blocks * blockSize / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (BM_EffectStages)->MinTime (2.0);

BENCHMARK_MAIN();
