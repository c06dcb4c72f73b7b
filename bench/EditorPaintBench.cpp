// The editor's own painting at 1280 x 768, for both skins, in image mode (the
// artwork) and procedural mode (the artwork made invalid), in milliseconds,
// on displays of scale 1, 1.5 and 2 (the ones whose names end in Scale15 and
// Scale20: a back buffer of 1.5 or 2 device pixels to a window pixel, painted
// through that scale as the window does).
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
    explicit Fixture (Skin skin, bool procedural, float scaleToUse = 1.0f) : scale (scaleToUse)
    {
        editor->selectSkin (skin, false);
        editor->setSize (1280, 768);
        if (procedural)
            (Skins::isCosmic (skin) ? Access::cosmicBackground (*editor) : Access::woodenBackground (*editor)) = juce::Image();
    }

    /** A context on the back buffer, clipped to the device pixels area covers. */
    std::unique_ptr<juce::Graphics> context (juce::Rectangle<int> area)
    {
        auto g = std::make_unique<juce::Graphics> (frame);
        g->reduceClipRegion ((area.toFloat() * scale).getSmallestIntegerContainer());
        if (scale != 1.0f)
            g->addTransform (juce::AffineTransform::scale (scale));
        return g;
    }

    float scale;
    std::unique_ptr<VeldtoneAudioProcessor> processor = std::make_unique<VeldtoneAudioProcessor>();
    std::unique_ptr<VeldtoneAudioProcessorEditor> editor = std::make_unique<VeldtoneAudioProcessorEditor> (*processor);
    // An opaque window paints into an RGB back buffer.
    juce::Image frame { juce::Image::RGB, Access::deviceSize (1280, scale), Access::deviceSize (768, scale), true };
};

void paintFrames (benchmark::State& state, Skin skin, bool procedural, float scale)
{
    Fixture f (skin, procedural, scale);
    f.processor->keyboardState.noteOn (1, 69, 0.9f); // one lit bar, as while playing

    for (auto _ : state)
    {
        Access::paint (*f.editor, *f.context (f.editor->getLocalBounds()));
        benchmark::ClobberMemory();
    }
}

/** The repaint a poll asks for when a note starts or ends: one bar's area. */
void paintBarChange (benchmark::State& state, Skin skin, bool procedural, float scale)
{
    Fixture f (skin, procedural, scale);
    const auto area = Access::barBounds (*f.editor, 5).expanded (12.0f).getSmallestIntegerContainer();
    bool on = false;

    for (auto _ : state)
    {
        on = ! on;
        if (on)
            f.processor->keyboardState.noteOn (1, 69, 0.9f);
        else
            f.processor->keyboardState.noteOff (1, 69, 0.0f);

        Access::paint (*f.editor, *f.context (area));
        benchmark::ClobberMemory();
    }
}

/** The first paint after a resize or a skin change, when the kept pictures are remade. */
void paintAfterResize (benchmark::State& state, Skin skin, bool procedural, float scale)
{
    Fixture f (skin, procedural, scale);
    int width = 1280;

    for (auto _ : state)
    {
        width = width == 1280 ? 1279 : 1280;
        f.editor->setSize (width, 768);
        Access::paint (*f.editor, *f.context (f.editor->getLocalBounds()));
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

BENCHMARK_CAPTURE (paintFrames, CosmicArtwork, Skins::cosmic, false, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, WoodenArtwork, Skins::wooden, false, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, CosmicProcedural, Skins::cosmic, true, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, WoodenProcedural, Skins::wooden, true, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, CosmicArtwork, Skins::cosmic, false, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, WoodenArtwork, Skins::wooden, false, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, CosmicProcedural, Skins::cosmic, true, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, WoodenProcedural, Skins::wooden, true, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, CosmicArtwork, Skins::cosmic, false, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, WoodenArtwork, Skins::wooden, false, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, CosmicProcedural, Skins::cosmic, true, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, WoodenProcedural, Skins::wooden, true, 1.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, CosmicArtworkScale15, Skins::cosmic, false, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, WoodenArtworkScale15, Skins::wooden, false, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, CosmicProceduralScale15, Skins::cosmic, true, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, WoodenProceduralScale15, Skins::wooden, true, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, CosmicArtworkScale15, Skins::cosmic, false, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, WoodenArtworkScale15, Skins::wooden, false, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, CosmicProceduralScale15, Skins::cosmic, true, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, WoodenProceduralScale15, Skins::wooden, true, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, CosmicArtworkScale15, Skins::cosmic, false, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, WoodenArtworkScale15, Skins::wooden, false, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, CosmicProceduralScale15, Skins::cosmic, true, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, WoodenProceduralScale15, Skins::wooden, true, 1.5f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, CosmicArtworkScale20, Skins::cosmic, false, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, WoodenArtworkScale20, Skins::wooden, false, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, CosmicProceduralScale20, Skins::cosmic, true, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintFrames, WoodenProceduralScale20, Skins::wooden, true, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, CosmicArtworkScale20, Skins::cosmic, false, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, WoodenArtworkScale20, Skins::wooden, false, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, CosmicProceduralScale20, Skins::cosmic, true, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintBarChange, WoodenProceduralScale20, Skins::wooden, true, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, CosmicArtworkScale20, Skins::cosmic, false, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, WoodenArtworkScale20, Skins::wooden, false, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, CosmicProceduralScale20, Skins::cosmic, true, 2.0f)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintAfterResize, WoodenProceduralScale20, Skins::wooden, true, 2.0f)->Unit (benchmark::kMillisecond);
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
