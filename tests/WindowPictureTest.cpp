// The picture behind the controls made on its own, from a scene of plain
// values, without an editor or a processor: painted through its kept
// pictures and patches it equals the scene drawn straight through, and it
// names the bars to repaint when the lit bars change.

#include "support/HeadlessDisplay.h"
#include "support/PaintCase.h"
#include "support/PixelCompare.h"
#include "support/RecordingContext.h"

#include "editor/EditorLayout.h"
#include "rendering/WindowPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace WindowPictureTest
{
namespace
{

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

    /** As a window paints: an opaque back buffer in device pixels, clipped
        to the device pixels area touches, painted in window pixels through
        the display's scale. */
    juce::Image paint (const veldtone::BarLights& lit, juce::Rectangle<int> area, juce::Image screen = {})
    {
        const auto scale = GetParam().scale;
        if (! screen.isValid())
            screen = blankScreen();
        juce::Graphics g (screen);
        g.reduceClipRegion ((area.toFloat() * scale).getSmallestIntegerContainer());
        g.addTransform (juce::AffineTransform::scale (scale));
        picture.paint (g, lit);
        return screen;
    }

    juce::Image straightThrough (const veldtone::BarLights& lit) const
    {
        auto image = blankScreen();
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (GetParam().scale));
        veldtone::SkinPainter (picture.scene()).drawEverything (g, lit);
        return image;
    }

    juce::Image blankScreen() const
    {
        const auto c = GetParam();
        return juce::Image (juce::Image::RGB, (int) std::ceil ((float) c.width * c.scale), (int) std::ceil ((float) c.height * c.scale), true);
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

TEST_P (WindowPicture, ALitBarIsCopiedFromKeptPicturesAtTheDisplaysScale)
{
    const auto scale = GetParam().scale;
    paint ({}, picture.scene().layout.bounds());

    veldtone::BarLights lit {};
    lit[5] = true;
    auto screen = blankScreen();
    veldtone::testing::RecordingContext context (screen);
    context.asVectorDevice = false;
    {
        juce::Graphics g (context);
        g.reduceClipRegion ((picture.barRepaintArea (5).toFloat() * scale).getSmallestIntegerContainer());
        g.addTransform (juce::AffineTransform::scale (scale));
        picture.paint (g, lit);
    }

    EXPECT_TRUE (context.fills.empty()) << context.fills.size() << " fills, the first at " << context.fills[0].bounds.toString();
    EXPECT_EQ (context.images.size(), 2u) << "the still picture and the bar's patch";
}

// The kept pictures of one scene are painted over for the next when the
// window keeps its size: what shows is what a picture made afresh for that
// scene shows; on a display of scale 1.5, at an odd width, to the partly
// covered last column.
TEST_P (WindowPicture, AnotherSceneOfTheSameSizeShowsWhatAFreshPictureShows)
{
    const auto c = GetParam();
    const auto width = c.scale == std::floor (c.scale) ? c.width : c.width - 1;
    const auto images = veldtone::SkinImages::embedded();
    veldtone::BarLights lit {};
    lit[2] = lit[9] = true;

    const auto sceneFor = [&] (Skin skin, bool procedural) {
        veldtone::SkinScene scene;
        scene.skin = skin;
        scene.layout = veldtone::layoutFor (skin, width, c.height);
        scene.images = images;
        if (procedural)
            scene.images.background (skin) = juce::Image();
        return scene;
    };
    const auto screenOf = [&] (veldtone::WindowPicture& p) {
        auto screen = juce::Image (juce::Image::RGB, (int) std::ceil ((float) width * c.scale), (int) std::ceil ((float) c.height * c.scale), true);
        juce::Graphics g (screen);
        g.addTransform (juce::AffineTransform::scale (c.scale));
        p.paint (g, lit);
        return screen;
    };

    picture.scene() = sceneFor (c.skin, c.procedural);
    screenOf (picture);

    for (const auto skin : { Skins::cosmic, Skins::wooden })
        for (const auto procedural : { false, true })
        {
            SCOPED_TRACE (caseName ({ skin, procedural, width, c.height, c.scale }));
            picture.scene() = sceneFor (skin, procedural);
            veldtone::WindowPicture fresh;
            fresh.scene() = sceneFor (skin, procedural);
            const auto d = difference (screenOf (picture), screenOf (fresh));
            EXPECT_FALSE (d.any()) << d.count << " pixels differ within " << d.bounds.toString();
        }
}

INSTANTIATE_TEST_SUITE_P (Scenes, WindowPicture,
                          ::testing::Values (PaintCase { Skins::cosmic, false, 1280, 768 }, PaintCase { Skins::wooden, false, 960, 570 },
                                             PaintCase { Skins::cosmic, true, 1280, 768 }, PaintCase { Skins::wooden, true, 1600, 960 },
                                             PaintCase { Skins::cosmic, false, 1280, 768, 2.0f }, PaintCase { Skins::wooden, true, 1280, 768, 2.0f },
                                             PaintCase { Skins::wooden, false, 1100, 660, 1.5f }, PaintCase { Skins::cosmic, true, 960, 570, 1.5f }),
                          [] (const auto& p) { return caseName (p.param); });

//==============================================================================
/** The energy of the fine detail of image over area: the squared difference
    of each pixel's luminance from the mean of its four neighbours, summed. */
double detailEnergy (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto luminance = [&image] (int x, int y) {
        const auto c = image.getPixelAt (x, y);
        return 0.2126 * c.getRed() + 0.7152 * c.getGreen() + 0.0722 * c.getBlue();
    };

    double energy = 0.0;
    const auto inside = area.getIntersection (image.getBounds().reduced (1));
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
        {
            const auto d = luminance (x, y) - 0.25 * (luminance (x - 1, y) + luminance (x + 1, y) + luminance (x, y - 1) + luminance (x, y + 1));
            energy += d * d;
        }
    return energy;
}

// On a display of scale 2 the artwork's captions are about as sharp as at
// scale 1. An edge drawn as crisply is twice as long in device pixels and as
// steep, so the detail energy over a caption's area doubles: the twice-size
// artwork, shrunk a little to the window, keeps some 70 % of that; the
// single-size artwork stretched to twice its size spreads every edge over two
// or more pixels and keeps about a quarter.
TEST (ArtworkOnADenseDisplay, CaptionsKeepTheirFineDetailAtScale2)
{
    for (const auto skin : { Skins::cosmic, Skins::wooden })
    {
        veldtone::WindowPicture picture;
        auto& scene = picture.scene();
        scene.skin = skin;
        scene.layout = veldtone::layoutFor (skin, 1280, 768);
        scene.images = veldtone::SkinImages::embedded();

        const auto paintAt = [&picture] (float scale) {
            juce::Image screen (juce::Image::RGB, juce::roundToInt (1280.0f * scale), juce::roundToInt (768.0f * scale), true);
            juce::Graphics g (screen);
            g.addTransform (juce::AffineTransform::scale (scale));
            picture.paint (g, {});
            return screen;
        };

        const auto single = paintAt (1.0f), twice = paintAt (2.0f);
        double lowest = 1.0e9;

        for (const auto& caption : scene.layout.captions)
        {
            const auto box = caption.box.getSmallestIntegerContainer();
            const auto atOne = detailEnergy (single, box);
            const auto atTwo = detailEnergy (twice, (box.toFloat() * 2.0f).getSmallestIntegerContainer());
            ASSERT_GT (atOne, 0.0) << caption.text;
            const auto ratio = atTwo / (2.0 * atOne);
            EXPECT_GE (ratio, 0.5) << (skin == Skins::cosmic ? "cosmic " : "wooden ") << caption.text;
            lowest = std::min (lowest, ratio);
        }

        std::cout << (skin == Skins::cosmic ? "cosmic" : "wooden") << " captions at scale 2: at least " << lowest
                  << " of the fine detail of scale 1 per window pixel of edge\n";
    }
}

} // namespace

} // namespace
} // namespace WindowPictureTest
