// The editor's painting of both skins: the artwork with its version badge,
// the procedural interface when a skin's artwork is missing, and the title
// when its logo is missing. Paints go into images and are compared pixel by
// pixel, or recorded call by call.

#include "support/PaintCase.h"
#include "support/PaintingTestAccess.h"
#include "support/PixelCompare.h"
#include "support/RecordingContext.h"
#include "support/EditorFixture.h"

#include "editor/DesignCanvas.h"
#include "rendering/BadgeText.h"
#include "rendering/JuceCompat.h"
#include "rendering/Palette.h"

#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

namespace SkinPaintingTest
{
namespace
{

namespace
{
using Access = veldtone::testing::PaintingProbe;
using veldtone::testing::difference;

using veldtone::testing::caseName;
using veldtone::testing::PaintCase;

// Gives the tests below their editor and processor through the base fixture, and the ways to put
// the editor into a state, paint it and record the paint.
class Painting : public veldtone::testing::EditorFixture
{
protected:
    // Returns a reference to the editor's own image, so that assigning an empty image to it takes
    // the artwork away.
    juce::Image& background (Skin s) { return Skins::isCosmic (s) ? Access::cosmicBackground (*editor) : Access::woodenBackground (*editor); }
    juce::Image& logo (Skin s)       { return Skins::isCosmic (s) ? Access::cosmicLogo (*editor) : Access::woodenLogo (*editor); }

    // Brings the editor to the skin, size and artwork state of a case. An emptied background stays
    // empty for the life of this editor, since a later case with artwork does not restore it, so a
    // test that needs both has to show the artwork first.
    void show (const PaintCase& c)
    {
        // The skin goes first because selecting one can change the window's shape, which would
        // undo a size set before it.
        editor->selectSkin (c.skin, false);
        editor->setSize (c.width, c.height);
        if (c.procedural)
            background (c.skin) = juce::Image();
    }

    juce::Image paint() { return Access::paintToImage (*editor); }

    // What one paint did: its fills in the order they were made, and the rectangles its images
    // were drawn into.
    struct Recording
    {
        std::vector<veldtone::testing::RecordedFill> fills;
        std::vector<juce::Rectangle<float>> images;
    };

    /** Paints through a recording context; the picture lands in recorded. */
    Recording record()
    {
        // Starts out cleared to transparent and the size of the editor, so nothing of an earlier
        // recording shows through.
        recorded = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        veldtone::testing::RecordingContext context (recorded);
        {
            // The Graphics object ends before the context's lists are read.
            juce::Graphics g (context);
            Access::paint (*editor, g);
        }
        // Copies the lists, because the context goes away when this returns.
        return { context.fills, context.images };
    }

    /** The version badge's plate in whole pixels, with a pixel of anti-aliasing around it. */
    juce::Rectangle<int> badgePlate() const
    {
        // The plate reaches 10 px beyond the version area at the sides and 7 px above and below.
        // An area of 100 by 20 on whole pixels gives 120 by 34, and 122 by 36 with the extra
        // pixel. It follows the current window, so ask for it after a resize.
        return Access::versionArea (*editor).expanded (10.0f, 7.0f).getSmallestIntegerContainer().expanded (1);
    }

    // The picture of the latest record() call; the next call replaces it.
    juce::Image recorded;
};

// Both skins with and without artwork at one size, then a larger window with artwork and a smaller
// one without.
const std::vector<PaintCase> everyCase {
    { Skins::cosmic, false, 1280, 768 }, { Skins::wooden, false, 1280, 768 },
    { Skins::cosmic, true, 1280, 768 },  { Skins::wooden, true, 1280, 768 },
    { Skins::cosmic, false, 1600, 960 }, { Skins::wooden, true, 960, 570 },
};

//==============================================================================
class EveryPaint : public Painting, public ::testing::WithParamInterface<PaintCase> {};

TEST_P (EveryPaint, TwoPaintsOfTheSameStateAreIdentical)
{
    show (GetParam());
    const auto first = paint();
    // A second paint may reuse what the first prepared, and must look the same when it does.
    const auto second = paint();
    EXPECT_FALSE (difference (first, second).any());

    processor->keyboardState.noteOn (1, 67, 0.8f);
    const auto litFirst = paint();
    EXPECT_FALSE (difference (litFirst, paint()).any()) << "with a held note too";
    // Guards the checks above: if held notes changed nothing in the picture, two equal lit paints
    // would prove little.
    EXPECT_TRUE (difference (first, litFirst).any());
}

INSTANTIATE_TEST_SUITE_P (Skins, EveryPaint, ::testing::ValuesIn (everyCase),
                          [] (const auto& p) { return caseName (p.param); });

class ProceduralPaint : public Painting, public ::testing::WithParamInterface<PaintCase> {};

TEST_P (ProceduralPaint, IsTheStraightDrawingInOrder)
{
    const auto c = GetParam();

    const auto other = Skins::isCosmic (c.skin) ? Skins::wooden : Skins::cosmic;
    show (c);
    // The other skin loses its artwork too, because the last step switches to it and expects a
    // procedural picture there as well.
    background (other) = juce::Image();

    // Compares the editor's normal paint with the same interface drawn straight through, in the
    // present state. The steps below change one thing at a time on the same editor, so anything
    // kept from an earlier state would show as a difference.
    const auto expectInOrder = [this] (const char* when) {
        EXPECT_FALSE (difference (paint(), Access::paintProceduralInOrder (*editor)).any()) << when;
    };

    expectInOrder ("first paint");
    processor->keyboardState.noteOn (1, 60, 0.9f);
    processor->keyboardState.noteOn (1, 74, 0.9f);
    expectInOrder ("two bars lit");
    // Channel 0 stands for all channels in JUCE's keyboard state, so this releases both notes.
    processor->keyboardState.allNotesOff (0);
    expectInOrder ("released");
    // Changes both sides by odd amounts while keeping the height at 960 or less: 768 becomes 779,
    // but 960 becomes 949, because 971 would be too tall.
    editor->setSize (c.width - 53, c.height + 11 > 960 ? c.height - 11 : c.height + 11);
    expectInOrder ("resized");
    // The logo stays empty for the steps that follow, though the last one shows the other skin,
    // whose logo is untouched.
    logo (c.skin) = juce::Image();
    expectInOrder ("without its logo");
    editor->selectSkin (other, false);
    expectInOrder ("the other skin");
}

INSTANTIATE_TEST_SUITE_P (Skins, ProceduralPaint,
                          ::testing::Values (PaintCase { Skins::cosmic, true, 1280, 768 }, PaintCase { Skins::wooden, true, 1280, 768 },
                                             PaintCase { Skins::cosmic, true, 1600, 960 }, PaintCase { Skins::wooden, true, 960, 570 }),
                          [] (const auto& p) { return caseName (p.param); });

//==============================================================================
struct ArtworkCase
{
    // A skin and a window size; the tests that use it show the artwork, so there is no procedural
    // flag.
    Skin skin;
    int width, height;
};

class ArtworkPaint : public Painting, public ::testing::WithParamInterface<ArtworkCase> {};

TEST_P (ArtworkPaint, WithoutHeldNotesOnlyTheArtworkAndTheBadgeAreDrawn)
{
    const auto c = GetParam();
    show ({ c.skin, false, c.width, c.height });

    const auto picture = paint();
    // The reference picture: the artwork alone, stretched to the window, with no badge on it.
    const auto artwork = Access::plainStretch (background (c.skin), c.width, c.height);
    // The plate is passed as the region allowed to differ. Changes beyond it are collected in
    // outside, while count and bounds also take in the badge.
    const auto diff = difference (picture, artwork, juce::RectangleList<int> (badgePlate()));

    EXPECT_TRUE (diff.outside.isEmpty()) << "changed outside the badge, first at " << diff.outside.getBounds().toString();
    EXPECT_GT (diff.count, 2000) << "the badge is drawn over the artwork";
    // The differences must span nearly the whole plate. The 6 px of slack include the pixel added
    // on either side for anti-aliasing.
    EXPECT_GT (diff.bounds.getWidth(), badgePlate().getWidth() - 6);

    const auto context = record();
    // The pixel check cannot see something drawn and then covered, so the calls are counted as
    // well.
    ASSERT_EQ (context.images.size(), 1u);
    EXPECT_EQ (context.images[0], editor->getLocalBounds().toFloat()) << "one picture covering the window";
    ASSERT_FALSE (context.fills.empty());
    // The first fill has to be the black one over the whole window, before the picture goes on
    // top.
    EXPECT_EQ (context.fills[0], (veldtone::testing::RecordedFill { editor->getLocalBounds().toFloat(), Palette::black, true }))
        << "black under the artwork";
    // Starts at 1 to pass over that black fill; what remains must belong to the badge.
    for (size_t i = 1; i < context.fills.size(); ++i)
        EXPECT_TRUE (badgePlate().toFloat().contains (context.fills[i].bounds)) << "a fill outside the badge at " << context.fills[i].bounds.toString();
}

TEST_P (ArtworkPaint, FollowsResizesAndSkinChanges)
{
    const auto c = GetParam();
    const auto other = Skins::isCosmic (c.skin) ? Skins::wooden : Skins::cosmic;
    // A function and not a value, because the badge moves with the window and the plate has to be
    // worked out anew after each change.
    const auto plate = [this] { return juce::RectangleList<int> (badgePlate()); };

    // Paints once before anything changes, so that a picture prepared for the opening state would
    // be caught if it were used again.
    paint(); // at the opening size and skin
    show ({ c.skin, false, c.width, c.height });
    EXPECT_TRUE (difference (paint(), Access::plainStretch (background (c.skin), c.width, c.height), plate()).outside.isEmpty());

    // The window keeps its width and takes the other skin's shape.
    editor->selectSkin (other, false);
    // The expected size is worked out from the new skin's own window sizes at the old width, not
    // read back from the editor.
    const auto switched = veldtone::windowSizesFor (other).withWidth (c.width);
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (switched.width, switched.height));
    EXPECT_TRUE (difference (paint(), Access::plainStretch (background (other), switched.width, switched.height), plate()).outside.isEmpty());

    // Uneven steps down from the skin's proper size, so the stretch is tested at a shape that is
    // not the artwork's own.
    editor->setSize (switched.width - 37, switched.height - 21);
    EXPECT_TRUE (difference (paint(), Access::plainStretch (background (other), switched.width - 37, switched.height - 21), plate()).outside.isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Sizes, ArtworkPaint,
                          ::testing::Values (ArtworkCase { Skins::cosmic, 1280, 768 }, ArtworkCase { Skins::wooden, 1280, 768 },
                                             ArtworkCase { Skins::cosmic, 960, 570 }, ArtworkCase { Skins::wooden, 1600, 960 }),
                          [] (const auto& p) {
                              // The names are built from a PaintCase, so the missing flag is
                              // filled in as false.
                              return caseName ({ p.param.skin, false, p.param.width, p.param.height });
                          });

//==============================================================================
class VersionBadge : public Painting, public ::testing::WithParamInterface<ArtworkCase> {};

/** Where the text's bright pixels are: the badge's text over its dark plate. */
juce::RectangleList<int> brightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    // Pixels are added one by one without overlap, so the number of rectangles is the number of
    // bright pixels. The caption test counts on that.
    juce::RectangleList<int> bright;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // Clipped to the image, since a plate near the edge may reach beyond it and the pixel access
    // must stay inside.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            // The mean of the three channels in whole numbers must exceed 120: 130, 120, 110 gives
            // exactly 120 and is dark, while 130, 125, 110 gives 121 and is bright.
            if ((c.getRed() + c.getGreen() + c.getBlue()) / 3 > 120)
                bright.add ({ x, y, 1, 1 });
        }
    return bright;
}

TEST_P (VersionBadge, FitsItsBoxAndAlwaysShowsTheVersion)
{
    const auto c = GetParam();
    show ({ c.skin, false, c.width, c.height });

    const auto v = Access::versionArea (*editor);
    // Worked out again from the box, so the checks below know whether the whole line or the
    // version alone was chosen for this size.
    const auto text = veldtone::fitBadgeText (v.getWidth(), v.getHeight());
    const auto font = veldtone::makeFont (text.fontHeight);
    EXPECT_GE (text.fontHeight, 9.0f);
    EXPECT_EQ (text.version, juce::String ("v") + VELDTONE_VERSION_STRING);
    // When the whole line does not fit, the version must still fit with three spaces of room in
    // front of it.
    EXPECT_LE (veldtone::textWidth (font, text.wholeLine ? veldtone::BadgeText::line() : "   " + text.version), v.getWidth());

    // Pixels: all the text lies in the box, centred on the plate, and the
    // version stands whole at the line's right end (the same glyphs as the
    // version drawn there alone).
    const auto picture = paint();
    const auto bright = brightPixels (picture, badgePlate());
    ASSERT_FALSE (bright.isEmpty());
    EXPECT_TRUE (v.getSmallestIntegerContainer().expanded (1).contains (bright.getBounds())) << bright.getBounds().toString();
    // Both margins are measured from the widened plate, so the extra pixel cancels out. Two pixels
    // of difference allow for rounding and for the shape of the outer letters.
    const auto leftMargin = bright.getBounds().getX() - badgePlate().getX();
    const auto rightMargin = badgePlate().getRight() - bright.getBounds().getRight();
    EXPECT_LE (std::abs (leftMargin - rightMargin), 2) << "the text is " << leftMargin << " px from the plate's left edge, "
                                                       << rightMargin << " px from its right";
    // The version ends where the text ends. A whole line is centred and may be narrower than the
    // area, so the box shrinks to the line's width around the same centre; otherwise the area's
    // own right edge counts.
    const auto lineBox = text.wholeLine ? v.withSizeKeepingCentre (veldtone::textWidth (font, veldtone::BadgeText::line()), v.getHeight()) : v;

    juce::Image alone (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
    {
        juce::Graphics g (alone);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        // Right-aligned in that box and without an ellipsis, so the glyphs land where the badge
        // should have put them.
        g.drawText (text.version, lineBox, juce::Justification::centredRight, false);
    }
    const auto versionGlyphs = brightPixels (alone, badgePlate());
    // With no glyphs to look for, the comparison below would be between zeros and say nothing
    // useful.
    ASSERT_GT (versionGlyphs.getNumRectangles(), 0);
    int found = 0, total = 0;
    for (const auto& r : versionGlyphs)
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x, ++total)
                found += bright.containsPoint ({ x, y }) ? 1 : 0;
    // Four fifths must be found, not the lot, because soft glyph edges can cross the brightness
    // limit differently over the plate than over black. With 155 pixels the limit is 124, so 125
    // are needed.
    EXPECT_GT (found, total * 8 / 10) << "the version is not where it belongs: " << found << " of " << total;
}

INSTANTIATE_TEST_SUITE_P (Sizes, VersionBadge,
                          ::testing::Values (ArtworkCase { Skins::cosmic, 960, 570 }, ArtworkCase { Skins::wooden, 960, 570 },
                                             ArtworkCase { Skins::wooden, 960, 960 }, ArtworkCase { Skins::cosmic, 1280, 768 },
                                             ArtworkCase { Skins::wooden, 1280, 768 }, ArtworkCase { Skins::cosmic, 1600, 960 }),
                          [] (const auto& p) {
                              return caseName ({ p.param.skin, false, p.param.width, p.param.height });
                          });

//==============================================================================
class ProceduralCaptions : public Painting, public ::testing::WithParamInterface<PaintCase> {};

TEST_P (ProceduralCaptions, StandWhereTheArtworkPrintsThem)
{
    const auto c = GetParam();
    // The artwork has to be painted first, as show(c) then empties the background for good.
    show ({ c.skin, false, c.width, c.height });
    const auto artwork = paint();
    show (c);
    const auto drawn = paint();

    const auto& canvas = veldtone::design::canvasFor (c.skin);
    // Caption boxes are given in canvas units and scale separately across and down. On a canvas
    // twice as wide as the window, a box at x 200 is looked for at x 100.
    const auto sx = (float) c.width / (float) canvas.width, sy = (float) c.height / (float) canvas.height;

    for (const auto& caption : veldtone::design::captionsFor (c.skin))
    {
        const auto& r = caption.box;
        const auto box = juce::Rectangle<float> ((float) r.x * sx, (float) r.y * sy, (float) r.w * sx, (float) r.h * sy)
                             .getSmallestIntegerContainer();
        // Letters: a few dozen bright pixels where the panel behind is dark.
        EXPECT_GT (brightPixels (drawn, box).getNumRectangles(), 40) << caption.text << " drawn in " << box.toString();
        // The same box must hold letters in the artwork too, which ties the caption table to the
        // picture and not just to the procedural drawing.
        EXPECT_GT (brightPixels (artwork, box).getNumRectangles(), 40) << caption.text << " in the artwork at " << box.toString();
    }
}

INSTANTIATE_TEST_SUITE_P (Skins, ProceduralCaptions,
                          ::testing::Values (PaintCase { Skins::cosmic, true, 1280, 768 }, PaintCase { Skins::wooden, true, 1280, 768 },
                                             PaintCase { Skins::cosmic, true, 960, 570 }, PaintCase { Skins::wooden, true, 1600, 960 }),
                          [] (const auto& p) { return caseName (p.param); });

TEST_F (Painting, TheProceduralWoodenLogoShowsItsBoardWithoutTheJpegsDarkCorners)
{
    for (const auto& size : { juce::Point<int> (1280, 768), juce::Point<int> (960, 570), juce::Point<int> (1600, 960) })
    {
        show ({ Skins::wooden, true, size.x, size.y });
        const auto withLogo = paint();
        // Images share their pixels by reference, so this keeps the logo alive while the editor's
        // own handle is emptied. It is put back below, before the next size needs it.
        const auto savedLogo = logo (Skins::wooden);
        logo (Skins::wooden) = juce::Image();
        // Serves as the reference for the corners: where the logo leaves the header uncovered,
        // both pictures must agree.
        const auto withTitle = paint(); // the header alone around the centred title
        logo (Skins::wooden) = savedLogo;

        // Two pixels in from the edge, to stay clear of rounding at the logo's border.
        const auto box = Access::logoArea (*editor).getSmallestIntegerContainer().reduced (2);
        // The right and bottom edges lie one past the last pixel. A box at x 10 and 20 wide has
        // its right edge at 30 but its last pixel at 29, hence the steps back by one.
        for (const auto corner : { box.getTopLeft(), box.getTopRight().translated (-1, 0), box.getBottomLeft().translated (0, -1),
                                   box.getBottomRight().translated (-1, -1) })
            EXPECT_EQ (withLogo.getPixelAt (corner.x, corner.y), withTitle.getPixelAt (corner.x, corner.y))
                << "at " << corner.toString() << " of " << size.toString();

        const auto middle = box.getCentre();
        // Looks a third of the height above the centre, away from the row where the fallback title
        // is centred, so that the board is compared with the header.
        EXPECT_NE (withLogo.getPixelAt (middle.x, middle.y - box.getHeight() / 3), withTitle.getPixelAt (middle.x, middle.y - box.getHeight() / 3))
            << "the board itself shows";
    }
}

//==============================================================================
TEST_F (Painting, AnInvalidBackgroundSwitchesThatSkinAloneToProceduralMode)
{
    for (const auto invalid : { Skins::cosmic, Skins::wooden })
    {
        SCOPED_TRACE (invalid);
        // A new editor for each round, because the background emptied in the first would still be
        // empty in the second. The new one is built before the old one is destroyed, so for a
        // moment both are attached to the same processor.
        editor = std::make_unique<VeldtoneAudioProcessorEditor> (*processor);
        const auto valid = Skins::isCosmic (invalid) ? Skins::wooden : Skins::cosmic;
        background (invalid) = juce::Image();

        editor->selectSkin (invalid, false);
        const auto logoArea = Access::logoArea (*editor);
        {
            const auto context = record();
            ASSERT_EQ (context.images.size(), 1u) << "only the logo is an image";
            // Position and size are rounded separately, not edge by edge. An area at x 10.4 and
            // 50.4 wide becomes 10 and 50, although its right edge at 60.8 would round to 61.
            EXPECT_EQ (context.images[0], juce::Rectangle<float> ((float) juce::roundToInt (logoArea.getX()), (float) juce::roundToInt (logoArea.getY()),
                                                                  (float) juce::roundToInt (logoArea.getWidth()), (float) juce::roundToInt (logoArea.getHeight())))
                << "stretched into the logo area rounded to whole pixels";
            EXPECT_GT (context.fills.size(), 100u) << "background, header, panels, mallet and bars are drawn";
        }
        // Painting twice must agree in this mode as well, here with the other skin's artwork still
        // loaded.
        EXPECT_FALSE (difference (paint(), paint()).any());

        editor->selectSkin (valid, false);
        const auto context = record();
        ASSERT_EQ (context.images.size(), 1u);
        EXPECT_EQ (context.images[0], editor->getLocalBounds().toFloat()) << "the other skin keeps its artwork";
        // Compares the picture left by the record() call just above, so no other recording may
        // come between them.
        EXPECT_TRUE (difference (recorded, Access::plainStretch (background (valid), editor->getWidth(), editor->getHeight()),
                                 juce::RectangleList<int> (badgePlate())).outside.isEmpty());
    }
}

class TitleFallback : public Painting, public ::testing::WithParamInterface<Skin> {};

TEST_P (TitleFallback, AnInvalidLogoShowsTheTitleInTheLogoArea)
{
    const auto s = GetParam();
    show ({ s, true, 1280, 768 });
    const auto withLogo = paint();
    const auto area = Access::logoArea (*editor);

    float brightest = 0.0f;
    for (int y = (int) area.getY(); y < (int) area.getBottom(); ++y)
        for (int x = (int) area.getX(); x < (int) area.getRight(); ++x)
            brightest = juce::jmax (brightest, withLogo.getPixelAt (x, y).getPerceivedBrightness());
    // JUCE draws images with the opacity of the current colour, so a translucent colour still set
    // from the header would dim the logo and keep its brightest pixel below this limit.
    EXPECT_GT (brightest, 0.85f) << "a valid logo is drawn opaque, whatever colour the header left behind";

    logo (s) = juce::Image();
    const auto context = record();
    // With neither background nor logo, the whole window comes from fills and text.
    EXPECT_TRUE (context.images.empty());

    // The reference is the same window painted with its logo, so a title spilling past the logo
    // area would be seen.
    const auto diff = difference (recorded, withLogo, juce::RectangleList<int> (area.getSmallestIntegerContainer()));
    EXPECT_TRUE (diff.outside.isEmpty()) << "only the logo area changes";

    // The title's solid glyph interiors are exactly the title colour.
    juce::Rectangle<int> found;
    // Counts the pixels of exactly the title's colour and takes their bounds into found.
    // Anti-aliased edges blend with the header and are left out, so the bounds run slightly inside
    // the letters' outlines.
    const auto solid = veldtone::testing::countColour (recorded, area.getSmallestIntegerContainer(),
                                                       Skins::isCosmic (s) ? Palette::starlight : Palette::cream, &found);
    EXPECT_GT (solid, 300);

    juce::GlyphArrangement title;
    // Lays the title out independently of the editor, to have a width to expect. A different font
    // size or weight would change it.
    title.addLineOfText (veldtone::makeFont (32.0f, juce::Font::bold), "VELDTONE", 0.0f, 0.0f);
    // The laid-out width includes the space beside the outer letters, which holds no solid pixels,
    // so a few pixels of difference are allowed.
    EXPECT_NEAR ((float) found.getWidth(), title.getBoundingBox (0, -1, true).getWidth(), 6.0f) << "bold 32 px across";
    EXPECT_LE (found.getHeight(), 32);
    // Capitals fill just part of a 32 px font's height, as the rest is room above and below them.
    // Anything from 18 to 32 px therefore fits a single line.
    EXPECT_GE (found.getHeight(), 18);
    EXPECT_NEAR (found.toFloat().getCentreX(), area.getCentreX(), 3.0f) << "centred";
    EXPECT_NEAR (found.toFloat().getCentreY(), area.getCentreY(), 4.0f) << "centred";
}

INSTANTIATE_TEST_SUITE_P (Skins, TitleFallback, ::testing::Values (Skins::cosmic, Skins::wooden),
                          [] (const auto& p) { return std::string (Skins::isCosmic (p.param) ? "cosmic" : "wooden"); });

} // namespace

} // namespace
} // namespace SkinPaintingTest
