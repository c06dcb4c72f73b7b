#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace veldtone
{
/** Paints into image by calling draw once for each of a few horizontal bands
    of it, the bands at once on several threads. Every call draws in the
    image's own coordinates, clipped to its band's rows, so the picture is
    pixel for pixel what one call over the whole image makes: the software
    renderer works out each row of a fill on its own.

    draw is called from several threads at once, so it must only fill, stroke
    and draw images: no text (a typeface loads its glyphs unguarded, and the
    renderer's glyph cache reuses its entries under a drawing thread's hands),
    and no shared state it changes. */
void paintInBands (juce::Image& image, const std::function<void (juce::Graphics&)>& draw);

} // namespace veldtone
