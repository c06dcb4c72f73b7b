// The bar row: the lit state comes from the processor's keyboard state, lit
// bars change the picture only around themselves, and releasing a note puts
// the picture back exactly.

#include "support/PaintingTestAccess.h"
#include "support/PixelCompare.h"
#include "support/RecordingContext.h"
#include "support/EditorFixture.h"

#include "rendering/CrystalColours.h"
#include "rendering/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace BarDisplayTest
{
namespace
{

namespace
{
using Access = veldtone::testing::PaintingProbe;
using veldtone::testing::difference;

struct BarCase
{
    Skin skin;
    // True empties the skin's background picture before painting, so that the bars are checked
    // without the artwork too.
    bool procedural;
};

// The parameter comes through WithParamInterface because EditorFixture already brings in the test
// base class; TestWithParam would add a second one.
class LitBars : public veldtone::testing::EditorFixture, public ::testing::WithParamInterface<BarCase>
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        const auto c = GetParam();
        editor->selectSkin (c.skin, false);
        // The conditional yields a reference to the chosen skin's picture, so the assignment
        // empties that one and leaves the other skin's alone.
        if (c.procedural)
            (Skins::isCosmic (c.skin) ? Access::cosmicBackground (*editor) : Access::woodenBackground (*editor)) = juce::Image();
    }

    juce::Image paint() { return Access::paintToImage (*editor); }

    /** Bar i with room for its glow rings and outlines. */
    juce::Rectangle<int> aroundBar (int i, float margin) const
    {
        // Rounds outwards to whole pixels, so a pixel the margin covers only in part still counts
        // as near the bar.
        return Access::barBounds (*editor, i).expanded (margin).getSmallestIntegerContainer();
    }

};

TEST_P (LitBars, HoldingC4AndA5ChangesPixelsOnlyAroundBars0And12)
{
    auto& keys = processor->keyboardState;
    // The picture with no note held is the baseline for every comparison below.
    const auto unlit = paint();

    keys.noteOn (1, 60, 0.9f);
    keys.noteOn (7, 81, 0.5f); // any channel lights its bar
    const auto lit = paint();

    const auto margin = 12.0f;
    juce::RectangleList<int> both (aroundBar (0, margin));
    both.add (aroundBar (12, margin));
    const auto diff = difference (unlit, lit, both);
    EXPECT_TRUE (diff.outside.isEmpty()) << "changed away from the lit bars, at " << diff.outside.getBounds().toString();

    // With only bar 12's surroundings allowed, something must be left outside, and the check above
    // has shown that it can only be at bar 0. Without this pair of checks, a picture in which
    // nothing lit at all would pass.
    EXPECT_FALSE (difference (unlit, lit, aroundBar (12, margin)).outside.isEmpty()) << "bar 0 changed";
    EXPECT_FALSE (difference (unlit, lit, aroundBar (0, margin)).outside.isEmpty()) << "bar 12 changed";

    // Each note is released on the channel it was pressed on, since the keyboard state tracks
    // channels separately.
    keys.noteOff (1, 60, 0.0f);
    keys.noteOff (7, 81, 0.0f);
    EXPECT_FALSE (difference (unlit, paint()).any()) << "releasing restores the picture";

    keys.noteOn (1, 61, 0.9f);
    EXPECT_FALSE (difference (unlit, paint()).any()) << "a note between bars lights nothing";
}

TEST_P (LitBars, EveryBarLightsAloneOnItsOwnNote)
{
    auto& keys = processor->keyboardState;
    const auto unlit = paint();

    for (int i = 0; i < veldtone::numBars; ++i)
    {
        keys.noteOn (1, veldtone::barNotes[(size_t) i], 0.9f);
        // The picture is painted while the note is still down; the release after it leaves the
        // next bar to light alone.
        const auto diff = difference (unlit, paint(), aroundBar (i, 12.0f));
        keys.noteOff (1, veldtone::barNotes[(size_t) i], 0.0f);

        EXPECT_TRUE (diff.outside.isEmpty()) << "bar " << i;
        // With no change at all the bounds would be empty and the check below would say nothing
        // useful, so the test ends here.
        ASSERT_TRUE (diff.any()) << "bar " << i;
        // The highlight covers the bar itself: its changed pixels span the whole bar.
        EXPECT_TRUE (diff.bounds.contains (Access::barBounds (*editor, i).reduced (4.0f).getSmallestIntegerContainer())) << "bar " << i;
    }
}

/** CIE L*a*b* (D65) of an sRGB colour, for colour differences as the eye sees them. */
std::array<double, 3> toLab (juce::Colour c)
{
    // Undoes the sRGB transfer curve, giving linear light from 0 to 1. Channel 10 is 0.039, on the
    // straight part, and becomes about 0.003; channel 255 becomes 1.
    const auto linear = [] (int channel) {
        const auto u = channel / 255.0;
        return u <= 0.04045 ? u / 12.92 : std::pow ((u + 0.055) / 1.055, 2.4);
    };
    const auto r = linear (c.getRed()), g = linear (c.getGreen()), b = linear (c.getBlue());
    // The cube root is too steep near zero, so small values take a straight line instead. Black
    // gives 16/116, which makes its lightness 116 * 16/116 - 16 = 0.
    const auto f = [] (double t) { return t > 0.008856 ? std::cbrt (t) : 7.787 * t + 16.0 / 116.0; };
    // Each sum is divided by the white point's value (1 for the middle one), so white gives about
    // 1 in all three: lightness 100 and nearly no a or b.
    const auto fx = f ((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const auto fy = f (0.2126 * r + 0.7152 * g + 0.0722 * b);
    const auto fz = f ((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return { 116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz) };
}

// The straight-line distance in L*a*b*: 0 for equal colours, about 100 between black and white.
double deltaE (juce::Colour a, juce::Colour b)
{
    const auto p = toLab (a), q = toLab (b);
    return std::sqrt ((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

TEST_P (LitBars, EveryLitBarIsClearlyDistinctFromItsUnlitSelf)
{
    // Mean colour difference (CIE76) between the lit and the unlit picture,
    // over the whole bar and over its edge (the outer 4 pixels), where the
    // eye looks for an outline. About 2 is just noticeable; the unlit and lit
    // bars must differ far more than that, on every bar and at every size.
    auto& keys = processor->keyboardState;

    for (const auto& size : { juce::Point<int> (960, 570), juce::Point<int> (1280, 768), juce::Point<int> (1600, 960) })
    {
        editor->setSize (size.x, size.y);
        // The baseline is painted again after each resize, as the two pictures are compared pixel
        // by pixel and must have the same size.
        const auto unlit = paint();

        for (int i = 0; i < veldtone::numBars; ++i)
        {
            keys.noteOn (1, veldtone::barNotes[(size_t) i], 0.9f);
            const auto lit = paint();
            keys.noteOff (1, veldtone::barNotes[(size_t) i], 0.0f);

            const auto bar = Access::barBounds (*editor, i).getSmallestIntegerContainer();
            // The edge is what lies in the bar but outside this rectangle. For a bar of 90 x 200
            // pixels the inside is 82 x 192, leaving 18000 - 15744 = 2256 edge pixels.
            const auto inner = bar.reduced (4);
            double whole = 0.0, edge = 0.0;
            int wholeCount = 0, edgeCount = 0;
            for (int y = bar.getY(); y < bar.getBottom(); ++y)
                for (int x = bar.getX(); x < bar.getRight(); ++x)
                {
                    const auto d = deltaE (lit.getPixelAt (x, y), unlit.getPixelAt (x, y));
                    whole += d;
                    ++wholeCount;
                    if (! inner.contains (x, y))
                    {
                        edge += d;
                        ++edgeCount;
                    }
                }

            // Means are tested rather than maxima, so a few very bright pixels cannot carry a bar
            // that otherwise hardly changes.
            EXPECT_GE (whole / wholeCount, 15.0) << "bar " << i << " at " << size.toString();
            EXPECT_GE (edge / edgeCount, 30.0) << "edge of bar " << i << " at " << size.toString();
        }
    }
}

// Each skin runs with and without its artwork; the two parts of the name keep the four cases
// apart, as in cosmicArtwork and woodenProcedural.
INSTANTIATE_TEST_SUITE_P (Skins, LitBars,
                          ::testing::Values (BarCase { Skins::cosmic, false }, BarCase { Skins::wooden, false },
                                             BarCase { Skins::cosmic, true }, BarCase { Skins::wooden, true }),
                          [] (const auto& p) {
                              return std::string (Skins::isCosmic (p.param.skin) ? "cosmic" : "wooden") + (p.param.procedural ? "Procedural" : "Artwork");
                          });

//==============================================================================
struct OutlineCase
{
    Skin skin;
    float reach; // how far the highlight reaches beyond the bar, in pixels
};

TEST (BarHighlights, SitOnTheirBarOverTheArtwork)
{
    for (const auto c : { OutlineCase { Skins::cosmic, 10.0f }, OutlineCase { Skins::wooden, 5.0f } })
    {
        SCOPED_TRACE (c.skin);
        // Made anew for each skin, so the note left held at the end of one pass cannot light a bar
        // in the next baseline. The editor refers to the processor, so it is declared second and
        // destroyed first.
        VeldtoneAudioProcessor processor;
        VeldtoneAudioProcessorEditor editor (processor);
        editor.selectSkin (c.skin, false);
        const auto unlit = Access::paintToImage (editor);

        processor.keyboardState.noteOn (1, 69, 0.9f);
        const auto diff = difference (unlit, Access::paintToImage (editor));
        const auto bar = Access::barBounds (editor, 5);

        // The two checks hold the highlight's reach between limits on every side: 8.5 to 11 pixels
        // for the cosmic skin, 3.5 to 6 for the wooden one. The slack leaves room for soft edges
        // and rounding to whole pixels.
        EXPECT_TRUE (bar.expanded (c.reach + 1.0f).contains (diff.bounds.toFloat())) << diff.bounds.toString() << " around " << bar.toString();
        EXPECT_TRUE (diff.bounds.toFloat().contains (bar.expanded (c.reach - 1.5f))) << diff.bounds.toString() << " around " << bar.toString();
    }
}

//==============================================================================
struct CrystalCase
{
    float height;
    bool lit;
    int stars;
};

class CrystalBar : public ::testing::TestWithParam<CrystalCase> {};

// The expected counts follow from the height: 400 / 18 is 22.2, giving 22 stars, while 200 / 18 is
// 11.1 and 150 / 18 is 8.3, so both are raised to 12.
TEST_P (CrystalBar, CarriesOneStarPer18PixelsOfHeightAndAtLeast12)
{
    const auto c = GetParam();
    const juce::Rectangle<float> bar (20.0f, 10.0f, 90.0f, c.height);
    // Large enough for the tallest case, whose bar ends at x = 110 and y = 410.
    juce::Image image (juce::Image::ARGB, 140, 440, true);
    veldtone::testing::RecordingContext context (image);
    {
        juce::Graphics g (context);
        veldtone::BarPainter::drawCrystalBar (g, bar, 4, c.lit);
    }

    // Star dots are the only round fills of at most 2 pixels.
    int stars = 0, brightest = 0;
    for (const auto& f : context.fills)
        if (f.solid && f.bounds.getWidth() <= 2.0f && std::abs (f.bounds.getWidth() - f.bounds.getHeight()) < 1.0e-3f)
        {
            ++stars;
            brightest = juce::jmax (brightest, (int) f.colour.getAlpha());
            // Holds the centres at least 4 pixels inside the bar, so no star sits on its rim.
            EXPECT_TRUE (bar.reduced (4.0f).contains (f.bounds.getCentre()));
        }

    EXPECT_EQ (stars, c.stars);

    // The label plate: the bottom 32 pixels of the bar, inset by 4 and 3.
    const auto plate = std::find_if (context.fills.begin(), context.fills.end(),
                                     [] (const auto& f) { return f.solid && f.colour == juce::Colour (0x7A000000u); });
    // Must stop the test when no plate was drawn, because the lines below dereference the
    // iterator.
    ASSERT_NE (plate, context.fills.end());
    // 32 pixels less an inset of 3 above and 3 below.
    EXPECT_NEAR (plate->bounds.getHeight(), 26.0f, 0.01f);
    EXPECT_NEAR (plate->bounds.getBottom(), bar.getBottom() - 3.0f, 0.01f);
    EXPECT_NEAR (plate->bounds.getX(), bar.getX() + 4.0f, 0.01f);
    // 0.83 of 255 is 211.65, rounded to 212.
    EXPECT_LE (brightest, c.lit ? 255 : 212) << "lit stars may reach full alpha, unlit ones 0.83";
}

// The minimum of 12 stars holds up to about 216 pixels (12 * 18), so two heights lie below that
// limit and one above it.
INSTANTIATE_TEST_SUITE_P (Heights, CrystalBar,
                          ::testing::Values (CrystalCase { 200.0f, false, 12 }, CrystalCase { 150.0f, true, 12 },
                                             CrystalCase { 400.0f, false, 22 }, CrystalCase { 400.0f, true, 22 }),
                          [] (const auto& p) {
                              return "height" + std::to_string ((int) p.param.height) + (p.param.lit ? "Lit" : "Unlit");
                          });

TEST (CrystalColours, LitShadesAreTheBrightenedTableColours)
{
    // Bright and deep colour of each bar when lit (brightened by 0.35 and 0.28).
    const juce::uint32 litBright[] = { 0xFFFF7D8F, 0xFFD76AF8, 0xFF6FCBFF, 0xFF758FFF, 0xFFFF889A, 0xFFCA70FF, 0xFF65DAFF,
                                       0xFFEF6AF2, 0xFFFF73BA, 0xFF6AC2FF, 0xFF65E1FF, 0xFF5FB0FF, 0xFFFF9579 };
    const juce::uint32 litDeep[] = { 0xFF6C4187, 0xFF57407E, 0xFF42588C, 0xFF584189, 0xFF764277, 0xFF50458F, 0xFF3E7090,
                                     0xFF6C418D, 0xFF734085, 0xFF3F6993, 0xFF3E7991, 0xFF3E5D8B, 0xFF7B4771 };

    // The tables above are read by bar index, so they need an entry for each bar, in the same
    // order as the crystal colours.
    for (size_t i = 0; i < (size_t) veldtone::numBars; ++i)
    {
        // brighter() moves each channel towards 255 by dividing its distance from 255 by 1 + the
        // amount; the results are compared exactly, alpha included.
        EXPECT_EQ (veldtone::brightCrystalColours[i].brighter (0.35f).getARGB(), litBright[i]) << "bar " << i;
        EXPECT_EQ (veldtone::deepCrystalColours[i].brighter (0.28f).getARGB(), litDeep[i]) << "bar " << i;
    }
}

TEST (WoodColours, DerivedShadesMatchTheirStatedValues)
{
    EXPECT_EQ (Palette::amber.brighter (0.24f).getARGB(), 0xFFD69F69u);
    EXPECT_EQ (Palette::walnut.brighter (0.14f).getARGB(), 0xFF80533Au);
    // darker() divides each channel by 1 + the amount and drops the fraction: a red of 111 over
    // 1.55 is 71.6, stored as 71, or 0x47. A change to the base colour or to an amount therefore
    // shows up here.
    EXPECT_EQ (Palette::walnut.darker (0.55f).getARGB(), 0xFF472614u);
    EXPECT_EQ (Palette::ebony.darker (0.65f).getARGB(), 0xFF1C0D07u);
    EXPECT_EQ (Palette::walnut.darker (0.2f).getARGB(), 0xFF5C3219u);
}

} // namespace

} // namespace
} // namespace BarDisplayTest
