// The picture behind the controls made on its own, from a scene of plain
// values, without an editor or a processor: painted through its kept
// pictures and patches it equals the scene drawn straight through, and it
// names the bars to repaint when the lit bars change.

#include "support/HeadlessDisplay.h"
#include "support/PaintCase.h"
#include "support/PixelCompare.h"

#include "editor/EditorLayout.h"
#include "rendering/WindowPicture.h"

#include <gtest/gtest.h>

namespace
{
using veldtone::testing::caseName;
using veldtone::testing::difference;
using veldtone::testing::PaintCase;

class WindowPicture : public ::testing::TestWithParam<PaintCase>
{
protected:
    void SetUp() override
    {
        const auto c = GetParam();
        auto& scene = picture.scene();
        scene.skin = c.skin;
        scene.layout = veldtone::layoutFor (c.skin, c.width, c.height);
        scene.images = veldtone::SkinImages::embedded();
        if (c.procedural)
            scene.images.background (c.skin) = juce::Image();
    }

    /** As a window paints: an opaque back buffer, clipped to area. */
    juce::Image paint (const veldtone::BarLights& lit, juce::Rectangle<int> area, juce::Image screen = {})
    {
        if (! screen.isValid())
            screen = juce::Image (juce::Image::RGB, GetParam().width, GetParam().height, true);
        juce::Graphics g (screen);
        g.reduceClipRegion (area);
        picture.paint (g, lit);
        return screen;
    }

    juce::Image straightThrough (const veldtone::BarLights& lit) const
    {
        juce::Image image (juce::Image::RGB, GetParam().width, GetParam().height, true);
        juce::Graphics g (image);
        veldtone::SkinPainter (picture.scene()).drawEverything (g, lit);
        return image;
    }

    veldtone::WindowPicture picture;
};

TEST_P (WindowPicture, PaintsWhatTheSceneDrawnStraightThroughShows)
{
    const auto whole = picture.scene().layout.bounds();
    const veldtone::BarLights unlit {};
    auto lit = unlit;
    lit[3] = lit[4] = lit[12] = true;

    EXPECT_FALSE (difference (paint (unlit, whole), straightThrough (unlit)).any());
    EXPECT_FALSE (difference (paint (lit, whole), straightThrough (lit)).any()) << "with lit bars";

    // Repainting only the lit bars' areas over the unlit picture.
    auto screen = paint (unlit, whole);
    for (const auto i : { 3, 4, 12 })
        screen = paint (lit, picture.barRepaintArea (i), screen);
    EXPECT_FALSE (difference (screen, straightThrough (lit)).any()) << "built from the bars' areas";

    // A new badge text is a new picture (the badge is drawn over the artwork).
    const auto named = paint (unlit, whole);
    picture.scene().badgeSubtitle = "Slendro, five tones";
    const auto renamed = paint (unlit, whole);
    EXPECT_FALSE (difference (renamed, straightThrough (unlit)).any());
    EXPECT_EQ (difference (named, renamed).any(), ! GetParam().procedural);
}

TEST_P (WindowPicture, NamesTheBarsToRepaint)
{
    veldtone::BarLights lit {};
    EXPECT_EQ (picture.barsToRepaint (lit), veldtone::BarLights {}) << "nothing changed";

    lit[5] = true;
    auto expected = veldtone::BarLights {};
    expected[5] = true;
    EXPECT_EQ (picture.barsToRepaint (lit), expected);
    EXPECT_EQ (picture.barsToRepaint (lit), veldtone::BarLights {}) << "asked once";

    // A paint that shows bar 7 lit before the next check saw it: bar 7 is
    // repainted at the check even though it is unlit again by then.
    auto between = lit;
    between[7] = true;
    paint (between, picture.barRepaintArea (7));
    expected = {};
    expected[7] = true;
    EXPECT_EQ (picture.barsToRepaint (lit), expected);
}

INSTANTIATE_TEST_SUITE_P (Scenes, WindowPicture,
                          ::testing::Values (PaintCase { Skins::cosmic, false, 1280, 768 }, PaintCase { Skins::wooden, false, 960, 570 },
                                             PaintCase { Skins::cosmic, true, 1280, 768 }, PaintCase { Skins::wooden, true, 1600, 960 }),
                          [] (const auto& p) { return caseName (p.param); });

} // namespace
