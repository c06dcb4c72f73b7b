// The editor's own painting at 1280 x 768, for both skins, in image mode (the
// artwork) and procedural mode (the artwork made invalid), in milliseconds.
//
// The editor keeps its still picture (the stretched artwork with the badge,
// or the procedural picture with the bars unlit) and a patch per lit bar
// between paints, and repaints only the bars whose lit state changed.
// "paintFrames" is a complete paint with one bar lit (what a window that is
// uncovered or scrolled costs); "paintBarChange" the repaint of one bar's area
// when its note starts or ends; "paintAfterResize" the first paint after a
// size change, which remakes the still picture: the stretched artwork, or
// all of the procedural picture but its text, is painted in bands on up to
// eight threads and the rest after it on this one, so "Time" is the wait and
// "CPU" this thread's share. "plainStretch" is the
// artwork stretched at high quality on every frame: what image mode would
// cost without the kept copy.

#include "tests/support/PaintingTestAccess.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>

namespace
{
using Access = veldtone::testing::PaintingProbe;

struct Fixture
{
    explicit Fixture (Skin skin, bool procedural)
    {
        editor->selectSkin (skin, false);
        editor->setSize (1280, 768);
        if (procedural)
            (Skins::isCosmic (skin) ? Access::cosmicBackground (*editor) : Access::woodenBackground (*editor)) = juce::Image();
    }

    std::unique_ptr<VeldtoneAudioProcessor> processor = std::make_unique<VeldtoneAudioProcessor>();
    std::unique_ptr<VeldtoneAudioProcessorEditor> editor = std::make_unique<VeldtoneAudioProcessorEditor> (*processor);
    // An opaque window paints into an RGB back buffer.
    juce::Image frame { juce::Image::RGB, 1280, 768, true };
};

void paintFrames (benchmark::State& state, Skin skin, bool procedural)
{
    Fixture f (skin, procedural);
    f.processor->keyboardState.noteOn (1, 69, 0.9f); // one lit bar, as while playing

    for (auto _ : state)
    {
        juce::Graphics g (f.frame);
        Access::paint (*f.editor, g);
        benchmark::ClobberMemory();
    }
}

/** The repaint a poll asks for when a note starts or ends: one bar's area. */
void paintBarChange (benchmark::State& state, Skin skin, bool procedural)
{
    Fixture f (skin, procedural);
    const auto area = Access::barBounds (*f.editor, 5).expanded (12.0f).getSmallestIntegerContainer();
    bool on = false;

    for (auto _ : state)
    {
        on = ! on;
        if (on)
            f.processor->keyboardState.noteOn (1, 69, 0.9f);
        else
            f.processor->keyboardState.noteOff (1, 69, 0.0f);

        juce::Graphics g (f.frame);
        g.reduceClipRegion (area);
        Access::paint (*f.editor, g);
        benchmark::ClobberMemory();
    }
}

/** The first paint after a resize or a skin change, when the kept pictures are remade. */
void paintAfterResize (benchmark::State& state, Skin skin, bool procedural)
{
    Fixture f (skin, procedural);
    int width = 1280;

    for (auto _ : state)
    {
        width = width == 1280 ? 1279 : 1280;
        f.editor->setSize (width, 768);
        juce::Graphics g (f.frame);
        Access::paint (*f.editor, g);
        benchmark::ClobberMemory();
    }
}

void plainStretch (benchmark::State& state, Skin skin)
{
    Fixture f (skin, false);
    const auto& artwork = Skins::isCosmic (skin) ? Access::cosmicBackground (*f.editor) : Access::woodenBackground (*f.editor);

    for (auto _ : state)
    {
        juce::Graphics g (f.frame);
        g.fillAll (juce::Colours::black);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (artwork, juce::Rectangle<float> (1280.0f, 768.0f), juce::RectanglePlacement::stretchToFit);
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE (paintFrames, CosmicArtwork, Skins::cosmic, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, WoodenArtwork, Skins::wooden, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, CosmicProcedural, Skins::cosmic, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, WoodenProcedural, Skins::wooden, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, CosmicArtwork, Skins::cosmic, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, WoodenArtwork, Skins::wooden, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, CosmicProcedural, Skins::cosmic, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, WoodenProcedural, Skins::wooden, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, CosmicArtwork, Skins::cosmic, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, WoodenArtwork, Skins::wooden, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, CosmicProcedural, Skins::cosmic, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, WoodenProcedural, Skins::wooden, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (plainStretch, Cosmic, Skins::cosmic)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (plainStretch, Wooden, Skins::wooden)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // The editor reads and may write its settings file: keep it away from the real one.
    const auto home = juce::File::createTempFile ("veldtone-bench-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    benchmark::Initialize (&argc, argv);
    {
        juce::ScopedJuceInitialiser_GUI framework;
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    home.deleteRecursively();
    return 0;
}
