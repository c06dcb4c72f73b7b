#pragma once

// The four skin images, drawn from the editor's design canvas so that every
// control, caption and bar lands where the editor puts it.

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

inline constexpr int logoWidth = 1400;
inline constexpr int logoHeight = 340;

juce::Image drawCosmicBackground();
juce::Image drawCosmicLogo();
juce::Image drawWoodenBackground();
juce::Image drawWoodenLogo();

/** Writes a non-interlaced PNG: RGB when the image has no alpha channel, RGBA otherwise. */
bool writePng (const juce::Image& image, const juce::File& file);

/** Writes a progressive three-component JPEG. */
bool writeProgressiveJpeg (const juce::Image& image, const juce::File& file, int quality);

} // namespace artwork
