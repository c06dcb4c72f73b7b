// The seeded star fields and radial glows of the cosmic skin, read back from
// the drawing calls they make and from the pixels they leave.

#include "support/RecordingContext.h"

#include "rendering/Decoration.h"
#include "rendering/Palette.h"

#include <gtest/gtest.h>

namespace DecorationTest
{
namespace
{

namespace
{
using veldtone::testing::RecordedFill;
using veldtone::testing::RecordingContext;

// One star put back together from the recorded fills: lines stays empty for a plain star and holds
// the horizontal and then the vertical arm for a sparkling one.
struct Star
{
    juce::Rectangle<float> dot;
    juce::Colour colour;
    std::vector<juce::Rectangle<float>> lines;
};

// Lies inside the 400 x 300 image used for recording and away from its origin, so stars placed
// without regard to the area's position would fall outside it.
const juce::Rectangle<float> field { 20.0f, 30.0f, 360.0f, 240.0f };

// Runs drawStarField against a recording context and returns the fills in the order they were
// made. The tests compare these lists directly, so the order counts as well as the shapes.
std::vector<RecordedFill> recordStars (juce::Rectangle<float> area, int seed, int count, float maxAlpha)
{
    juce::Image image (juce::Image::ARGB, 400, 300, true);
    RecordingContext context (image);
    {
        // The Graphics only borrows the context and is gone before the fills are read.
        juce::Graphics g (context);
        veldtone::drawStarField (g, area, seed, count, maxAlpha);
    }
    return context.fills;
}

/** Groups the calls into stars: a square fill is a star's dot, the long thin
    fills after it are its sparkle lines. */
std::vector<Star> starsOf (const std::vector<RecordedFill>& fills)
{
    std::vector<Star> stars;
    for (const auto& f : fills)
    {
        EXPECT_TRUE (f.solid);
        // The two shapes cannot be confused: a sparkle needs a dot wider than 1.45, so its lines
        // are at least 4.6 long and only 0.6 thick.
        if (std::abs (f.bounds.getWidth() - f.bounds.getHeight()) < 1.0e-3f)
            stars.push_back ({ f.bounds, f.colour, {} });
        else if (! stars.empty())
        {
            EXPECT_EQ (f.colour, stars.back().colour) << "a sparkle has its star's colour";
            stars.back().lines.push_back (f.bounds);
        }
        else
            ADD_FAILURE() << "a line before any star";
    }
    return stars;
}

TEST (StarField, TheSameArgumentsDrawTheSameStars)
{
    const auto seed = veldtone::fourCharSeed ("KEYS");
    const auto first = recordStars (field, seed, 80, 0.52f);
    EXPECT_EQ (first, recordStars (field, seed, 80, 0.52f));
    EXPECT_NE (first, recordStars (field, seed + 1, 80, 0.52f)) << "another seed scatters other stars";
}

// Star s must depend on the seed and its index but not on the count, so that a larger field adds
// stars without moving those already there.
TEST (StarField, GrowingTheCountKeepsTheEarlierStars)
{
    const auto seed = veldtone::fourCharSeed ("VELD");
    const auto few = starsOf (recordStars (field, seed, 40, 0.78f));
    const auto many = starsOf (recordStars (field, seed, 231, 0.78f));
    ASSERT_EQ (few.size(), 40u);
    ASSERT_EQ (many.size(), 231u);

    // The last star of the short list is compared in full too, because in the long list the next
    // dot closes its group of lines.
    for (size_t s = 0; s < few.size(); ++s)
    {
        EXPECT_EQ (few[s].dot, many[s].dot) << "star " << s;
        EXPECT_EQ (few[s].colour, many[s].colour) << "star " << s;
        EXPECT_EQ (few[s].lines, many[s].lines) << "star " << s;
    }
}

TEST (StarField, NothingIsDrawnForNoStars)
{
    EXPECT_TRUE (recordStars (field, 1, 0, 0.5f).empty());
    // A negative count is treated as zero.
    EXPECT_TRUE (recordStars (field, 1, -5, 0.5f).empty());
}

TEST (StarField, ColoursFollowTheStarIndex)
{
    const auto stars = starsOf (recordStars (field, veldtone::fourCharSeed ("HDR1"), 42, 0.82f));
    ASSERT_EQ (stars.size(), 42u);

    for (size_t s = 0; s < stars.size(); ++s)
    {
        // The order of the tests matters: index 0 and index 35 are divisible by both 5 and 7 and
        // come out cyan.
        const auto expected = (s % 5 == 0) ? Palette::cyan : (s % 7 == 0) ? Palette::magenta : Palette::starlight;
        // Each star has its own alpha, so it is set to opaque before the colours are compared.
        EXPECT_EQ (stars[s].colour.withAlpha ((juce::uint8) 0xFF), expected) << "star " << s;
    }

    // The fixed indices repeat the rule by hand, as a check that does not rely on the formula in
    // the loop above.
    EXPECT_EQ (stars[0].colour.withAlpha (1.0f), Palette::cyan);
    EXPECT_EQ (stars[35].colour.withAlpha (1.0f), Palette::cyan) << "divisible by 5 before 7";
    EXPECT_EQ (stars[7].colour.withAlpha (1.0f), Palette::magenta);
    EXPECT_EQ (stars[1].colour.withAlpha (1.0f), Palette::starlight);
}

// The limits as alpha bytes. The floor is 0.12 * 255 = 30.6, so 31; the tops are 0.52 * 255 =
// 132.6, so 133, and 0.45 * 255 = 114.75, so 115. The lower clamp of 0.08 is not reached, since
// the sum starts at 0.12.
struct AlphaCase
{
    float maxAlpha;
    int lowestByte, highestByte;
};

class StarAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P (StarAlpha, StaysWithinItsBounds)
{
    const auto c = GetParam();
    // 500 stars make it likely that some come close to both ends of the range, which the last two
    // checks need.
    const auto stars = starsOf (recordStars (field, 4242, 500, c.maxAlpha));
    ASSERT_EQ (stars.size(), 500u);

    int lowest = 255, highest = 0;
    for (const auto& star : stars)
    {
        lowest = juce::jmin (lowest, (int) star.colour.getAlpha());
        highest = juce::jmax (highest, (int) star.colour.getAlpha());
    }

    EXPECT_GE (lowest, c.lowestByte);
    EXPECT_LE (highest, c.highestByte);
    // Staying inside the limits is not enough, as one constant alpha would do that; these two
    // checks make the range reach to within 3 steps of each end.
    EXPECT_GE (highest, c.highestByte - 3) << "the brightest stars come near maxAlpha";
    EXPECT_LE (lowest, c.lowestByte + 3) << "the faintest stars come near the floor";
}

// 0.12 + maxAlpha * f, clamped to 0.08 .. maxAlpha; bytes rounded as withAlpha does.
INSTANTIATE_TEST_SUITE_P (Fields, StarAlpha,
                          ::testing::Values (AlphaCase { 0.52f, 31, 133 }, AlphaCase { 0.45f, 31, 115 },
                                             AlphaCase { 1.0f, 31, 255 }),
                          [] (const auto& p) { return "maxAlpha" + std::to_string (juce::roundToInt (p.param.maxAlpha * 100.0f)); });

TEST (StarField, SizesPositionsAndSparkles)
{
    const auto stars = starsOf (recordStars (field, veldtone::fourCharSeed ("STAR"), 400, 1.0f));
    ASSERT_EQ (stars.size(), 400u);
    int sparkles = 0;

    for (size_t s = 0; s < stars.size(); ++s)
    {
        const auto& star = stars[s];
        const auto d = star.dot.getWidth();
        EXPECT_GE (d, 0.45f - 1.0e-4f);
        EXPECT_LE (d, 2.0f + 1.0e-4f);
        // Only the centre has to lie in the field, so a dot at the edge may reach up to 1 pixel
        // outside.
        EXPECT_TRUE (field.contains (star.dot.getCentre())) << "star " << s;

        // Both conditions are needed. A dot 2.0 wide at index 8 sparkles, with r = 3.2 and arms
        // 6.4 long; the same dot at index 9 does not.
        const bool sparkles_here = d > 1.45f && s % 4 == 0;
        // A fatal check, because lines[0] and lines[1] are read below.
        ASSERT_EQ (star.lines.size(), sparkles_here ? 2u : 0u) << "star " << s << " of size " << d;

        if (sparkles_here)
        {
            ++sparkles;
            const auto r = 1.6f * d;
            EXPECT_NEAR (star.lines[0].getWidth(), 2 * r, 0.05f) << "horizontal arm";
            EXPECT_NEAR (star.lines[0].getHeight(), 0.6f, 0.01f);
            EXPECT_NEAR (star.lines[1].getHeight(), 2 * r, 0.05f) << "vertical arm";
            EXPECT_NEAR (star.lines[1].getWidth(), 0.6f, 0.01f);
            EXPECT_NEAR (star.lines[0].getCentreX(), star.dot.getCentreX(), 1.0e-3f);
            EXPECT_NEAR (star.lines[1].getCentreY(), star.dot.getCentreY(), 1.0e-3f);
        }
    }

    // At most 100 of the 400 stars can sparkle; this makes sure the arm checks above ran for more
    // than 10 of them.
    EXPECT_GT (sparkles, 10);
}

//==============================================================================
juce::Colour pixelAt (const juce::Image& image, float x, float y)
{
    return image.getPixelAt (juce::roundToInt (x), juce::roundToInt (y));
}

TEST (Glow, FadesFromItsCentreToNothingAtHalfTheWidth)
{
    // Taller than wide: the fade still ends at half the width, top and bottom included.
    juce::Image image (juce::Image::ARGB, 200, 400, true);
    // The centre is (100, 200), with half the width at 50 and half the height at 150.
    const juce::Rectangle<float> area (50.0f, 50.0f, 100.0f, 300.0f);
    {
        juce::Graphics g (image);
        veldtone::fillGlow (g, area, Palette::magenta, 0.6f);
    }

    const auto c = area.getCentre();
    const auto centre = pixelAt (image, c.x, c.y);
    // 0.6 * 255 = 153.
    EXPECT_NEAR (centre.getAlpha(), 153, 2);
    // The image stores colours multiplied by alpha, so reading them back loses a little precision.
    EXPECT_NEAR (centre.getRed(), Palette::magenta.getRed(), 3);
    EXPECT_NEAR (centre.getBlue(), Palette::magenta.getBlue(), 3);

    EXPECT_GT (pixelAt (image, c.x, c.y - 25).getAlpha(), pixelAt (image, c.x, c.y - 45).getAlpha());
    EXPECT_GT (pixelAt (image, c.x, c.y - 45).getAlpha(), 0);
    // These distances are past the fade's 50 but inside the ellipse's 150, so a fade stretched to
    // the height would leave alpha here.
    for (const auto dy : { 55.0f, 100.0f, 140.0f })
    {
        EXPECT_EQ (pixelAt (image, c.x, c.y - dy).getAlpha(), 0) << "above the centre by " << dy;
        EXPECT_EQ (pixelAt (image, c.x, c.y + dy).getAlpha(), 0) << "below the centre by " << dy;
    }
    EXPECT_EQ (pixelAt (image, 20, c.y).getAlpha(), 0) << "outside the ellipse";
}

} // namespace

} // namespace
} // namespace DecorationTest
