// The wooden bars' note labels as the editor paints them, lit and unlit, over
// the artwork and in the procedural skin, at several window sizes: the
// letters against every pixel around them, measured from the painted picture.

#include "support/PaintingTestAccess.h"
#include "support/EditorFixture.h"
#include "support/LabelContrast.h"

#include "editor/DesignCanvas.h"
#include "tools/artwork/Artwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace BarLabelTest
{
namespace
{

namespace
{
using Access = veldtone::testing::PaintingProbe;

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

/** The letters against the pixels 1.5 to 3.5 px around them: the lowest ratio. */
double lowestLabelContrast (const juce::Image& picture, const juce::Path& label)
{
    return veldtone::testing::measureLabelContrast (picture, label).lowest;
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

} // namespace
} // namespace BarLabelTest
