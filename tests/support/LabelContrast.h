#pragma once

// Text against what surrounds it, measured from a picture's pixels: the
// letters' luminance where their outlines cover the pixels fully, against
// every pixel between 1.5 and 3.5 units of the outlines away from them.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace veldtone::testing
{

inline double relativeLuminance (juce::Colour c)
{
    const auto channel = [] (juce::uint8 v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

inline double contrastRatio (double la, double lb)
{
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

struct LabelContrast
{
    double againstMean = 0.0; // the letters against the mean of their surround
    double lowest = 0.0;      // the letters against the surround's pixel nearest to them
};

/** The letters' outlines, in units that toPixels takes to picture's pixels,
    against their surround in picture. Zero when no pixel is wholly covered. */
inline LabelContrast measureLabelContrast (const juce::Image& picture, const juce::Path& letters,
                                           const juce::AffineTransform& toPixels = {})
{
    const auto coverage = [&] (float grow) {
        juce::Image mask (juce::Image::SingleChannel, picture.getWidth(), picture.getHeight(), true);
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (letters, toPixels);
        if (grow > 0.0f)
        {
            juce::Path outline;
            juce::PathStrokeType (2.0f * grow, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, letters);
            g.fillPath (outline, toPixels);
        }
        return mask;
    };

    const auto inside = coverage (0.0f), near = coverage (1.5f), around = coverage (3.5f);
    const auto area = letters.getBounds().expanded (6.0f).transformedBy (toPixels).getSmallestIntegerContainer().getIntersection (picture.getBounds().reduced (1));

    double inkSum = 0.0;
    int inkCount = 0;
    std::vector<double> surround;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (inside.getPixelAt (x, y).getAlpha() == 255)
            {
                inkSum += relativeLuminance (picture.getPixelAt (x, y));
                ++inkCount;
            }
            else if (around.getPixelAt (x, y).getAlpha() == 255 && near.getPixelAt (x, y).getAlpha() == 0)
            {
                surround.push_back (relativeLuminance (picture.getPixelAt (x, y)));
            }
        }

    LabelContrast result;
    if (inkCount == 0 || surround.empty())
        return result;

    const auto ink = inkSum / inkCount;
    double mean = 0.0;
    result.lowest = 1.0e9;
    for (const auto l : surround)
    {
        mean += l;
        result.lowest = std::min (result.lowest, contrastRatio (ink, l));
    }
    result.againstMean = contrastRatio (ink, mean / (double) surround.size());
    return result;
}

} // namespace veldtone::testing
