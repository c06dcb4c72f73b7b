/*
 * Compares pictures pixel by pixel through read-only bitmap access, giving a count and the
 * bounding rectangle of the pixels that differ or that match a colour. Neither function keeps
 * state between calls. The loops in difference run over a's width and height and read b at the
 * same positions, so b must be no smaller.
 */
#include "support/PixelCompare.h"

#include <cstring>

namespace veldtone::testing
{

PixelDifference difference (const juce::Image& a, const juce::Image& b, const juce::RectangleList<int>& allowed)
{
    PixelDifference result;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);

    // Rows whose bytes are the same hold the same colours: only the others
    // are compared pixel by pixel (whole pictures are compared, many times
    // over, and most rows agree).
    const bool sameLayout = pa.pixelFormat == pb.pixelFormat && pa.pixelStride == pb.pixelStride;
    // Covers the pixels of a row only, so padding at the end of a line cannot make equal rows look
    // different.
    const auto rowBytes = (size_t) (a.getWidth() * pa.pixelStride);

    for (int y = 0; y < a.getHeight(); ++y)
    {
        if (sameLayout && std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), rowBytes) == 0)
            continue;

        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (pa.getPixelColour (x, y) == pb.getPixelColour (x, y))
                continue;

            ++result.count;
            const juce::Rectangle<int> pixel (x, y, 1, 1);
            // Differing pixels at (2, 3) and (5, 4) give bounds at (2, 3), 4 wide and 2 high.
            result.bounds = result.count == 1 ? pixel : result.bounds.getUnion (pixel);
            // The limit stops only this list; count and bounds still take in every later
            // difference.
            if (! allowed.containsRectangle (pixel) && result.outside.getNumRectangles() < 32)
                result.outside.addWithoutMerging (pixel);
        }
    }

    return result;
}

int countColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, juce::Rectangle<int>* foundBounds)
{
    int count = 0;
    juce::Rectangle<int> bounds;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // Keeps the reads inside the bitmap; an area wholly outside the image gives 0 and empty
    // bounds.
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pixels.getPixelColour (x, y) == colour)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                bounds = count++ == 0 ? pixel : bounds.getUnion (pixel);
            }

    if (foundBounds != nullptr)
        *foundBounds = bounds;
    return count;
}

} // namespace veldtone::testing
