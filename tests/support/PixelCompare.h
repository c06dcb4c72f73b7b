#pragma once

// Pixel comparisons for painting tests: where two pictures differ, and what
// colour the pixels of a region have.
//
// Defined in PixelCompare.cpp, which is compiled with the library's
// optimisation where the test code has none: the painting tests compare
// whole pictures pixel by pixel, many times over.

#include <juce_graphics/juce_graphics.h>

namespace veldtone::testing
{

/** The pixels where a and b differ (both images of the same size). */
struct PixelDifference
{
    int count = 0;
    juce::Rectangle<int> bounds; // smallest rectangle holding every differing pixel
    juce::RectangleList<int> outside; // differing pixels not inside the allowed region

    bool any() const noexcept { return count > 0; }
};

/** Where a and b (images of the same size) differ; of the differing pixels
    outside allowed, the first 32 are listed. */
PixelDifference difference (const juce::Image& a, const juce::Image& b, const juce::RectangleList<int>& allowed = {});

/** How many pixels of area in image have exactly this colour; their bounds
    go to foundBounds when given. */
int countColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                 juce::Rectangle<int>* foundBounds = nullptr);

} // namespace veldtone::testing
