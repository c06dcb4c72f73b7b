// The wooden bars' note labels as the editor paints them, lit and unlit, over
// the artwork and in the procedural skin, at several window sizes: the
// letters against every pixel around them, measured from the painted picture.

#include "support/PaintingTestAccess.h"
#include "support/EditorFixture.h"

#include "editor/DesignCanvas.h"
#include "tools/artwork/Artwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
using Access = veldtone::testing::PaintingProbe;

double relativeLuminance (juce::Colour c)
{
    const auto channel = [] (juce::uint8 v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

double contrast (double la, double lb)
{
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

/** The outlines of bar i's label in window pixels: over the artwork where the
    artwork prints it, else where the procedural bar draws it. */
juce::Path labelOutlines (const veldtone::WindowLayout& layout, int i, bool procedural)
{
    if (! procedural)
    {
        juce::Path label = artwork::woodenBarLabel (i);
        label.applyTransform (juce::AffineTransform::scale ((float) layout.width / (float) veldtone::design::wooden.width,
                                                            (float) layout.height / (float) veldtone::design::wooden.height));
        return label;
    }

    const auto text = veldtone::barLabel (layout.barBounds[(size_t) i], i, Skins::wooden);
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (text.font, text.text, 0.0f, 0.0f, text.box.getWidth(), true);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), text.box.getX(), text.box.getY(), text.box.getWidth(), text.box.getHeight(),
                          text.justification);
    juce::Path outlines;
    glyphs.createPath (outlines);
    return outlines;
}

/** The letters' mean luminance (where the outlines cover whole pixels)
    against each pixel of the ring 1.5 to 3.5 px around them: the lowest ratio. */
double lowestLabelContrast (const juce::Image& picture, const juce::Path& label)
{
    const auto coverage = [&] (float grow) {
        juce::Image mask (juce::Image::SingleChannel, picture.getWidth(), picture.getHeight(), true);
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (label);
        if (grow > 0.0f)
        {
            juce::Path outline;
            juce::PathStrokeType (2.0f * grow, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, label);
            g.fillPath (outline);
        }
        return mask;
    };

    const auto letters = coverage (0.0f), near = coverage (1.5f), around = coverage (3.5f);
    const auto area = label.getBounds().expanded (6.0f).getSmallestIntegerContainer().getIntersection (picture.getBounds());

    double inkSum = 0.0;
    int inkCount = 0;
    std::vector<double> surround;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (letters.getPixelAt (x, y).getAlpha() == 255)
            {
                inkSum += relativeLuminance (picture.getPixelAt (x, y));
                ++inkCount;
            }
            else if (around.getPixelAt (x, y).getAlpha() == 255 && near.getPixelAt (x, y).getAlpha() == 0)
            {
                surround.push_back (relativeLuminance (picture.getPixelAt (x, y)));
            }
        }

    if (inkCount == 0 || surround.empty())
        return 0.0;

    const auto ink = inkSum / inkCount;
    double lowest = 1.0e9;
    for (const auto l : surround)
        lowest = std::min (lowest, contrast (ink, l));
    return lowest;
}

class WoodenLabels : public veldtone::testing::EditorFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P (WoodenLabels, ReadAtLeastFourAndAHalfToOneLitAndUnlitAtEverySize)
{
    const auto procedural = GetParam();
    editor->selectSkin (Skins::wooden, false);
    if (procedural)
        Access::woodenBackground (*editor) = juce::Image();

    for (const auto& [width, height] : { std::pair { 960, 570 }, { 1280, 768 }, { 1600, 960 }, { 1300, 600 } })
    {
        editor->setSize (width, height);
        double lowestUnlit = 1.0e9, lowestLit = 1.0e9;

        for (int i = 0; i < veldtone::numBars; ++i)
        {
            const auto label = labelOutlines (Access::layout (*editor), i, procedural);
            const auto unlit = lowestLabelContrast (Access::paintToImage (*editor), label);

            processor->keyboardState.noteOn (1, veldtone::barNotes[(size_t) i], 0.8f);
            const auto lit = lowestLabelContrast (Access::paintToImage (*editor), label);
            processor->keyboardState.noteOff (1, veldtone::barNotes[(size_t) i], 0.0f);

            EXPECT_GE (unlit, 4.5) << width << " x " << height << ", bar " << i << " unlit";
            EXPECT_GE (lit, 4.5) << width << " x " << height << ", bar " << i << " lit";
            lowestUnlit = std::min (lowestUnlit, unlit);
            lowestLit = std::min (lowestLit, lit);
        }

        std::cout << (procedural ? "procedural" : "artwork") << " wooden labels at " << width << " x " << height
                  << ": unlit at least " << lowestUnlit << " : 1, lit at least " << lowestLit << " : 1\n";
    }
}

INSTANTIATE_TEST_SUITE_P (Modes, WoodenLabels, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& mode) { return mode.param ? "procedural" : "artwork"; });

} // namespace
