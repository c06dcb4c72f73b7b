// Painting in bands on several threads gives the very picture one pass over
// the whole image gives: a stretched picture, gradients and antialiased
// shapes whose edges cross the bands' borders, at sizes that split unevenly.

#include "support/PixelCompare.h"

#include "rendering/BandPainting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace BandPaintingTest
{
namespace
{

namespace
{
/** A noisy source picture, so that every resampled pixel depends on its neighbours. */
juce::Image noiseImage (int width, int height)
{
    // The image starts uncleared, since the loop below writes every pixel.
    juce::Image image (juce::Image::RGB, width, height, false);
    // A fixed seed gives the same noise on every run, so a differing pixel can be reproduced.
    juce::Random random (20261221);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
    return image;
}

// Both ways of painting call this with the full picture's size, never a band's, so shapes and
// gradients keep the same coordinates. Most measures are fractions of that size: at 200 x 60 the
// rounded rectangle starts at (26, 12.6) and is 120 x 34.2, so its edges fall between pixel rows.
void drawScene (juce::Graphics& g, const juce::Image& source, int width, int height)
{
    const auto w = (float) width, h = (float) height;
    g.fillAll (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (source, { w, h }, juce::RectanglePlacement::stretchToFit);

    // The colours are translucent, so the resampled picture still shows through and a difference
    // in it is not painted over.
    juce::ColourGradient gradient (juce::Colour (0x80102040u), 0, 0, juce::Colour (0xc0f0a020u), w, h, false);
    gradient.addColour (0.4, juce::Colour (0x6020f0f0u));
    g.setGradientFill (gradient);
    g.fillRoundedRectangle ({ 0.13f * w, 0.21f * h, 0.6f * w, 0.57f * h }, 11.3f);

    // A radial gradient of radius 0.4 w that fades to nothing at the ellipse's left and right
    // ends.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xa0ff40c0u), 0.5f * w, 0.5f * h, juce::Colour (0x00000000u), 0.9f * w, 0.5f * h, true));
    g.fillEllipse (0.1f * w, 0.05f * h, 0.8f * w, 0.9f * h);

    juce::Path line;
    line.startNewSubPath (3.3f, 0.7f * h);
    line.cubicTo (0.3f * w, 0.1f * h, 0.6f * w, 0.95f * h, w - 2.2f, 0.33f * h);
    g.setColour (juce::Colour (0xd0e0e0ffu));
    g.strokePath (line, juce::PathStrokeType (2.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

class BandPainting : public ::testing::TestWithParam<juce::Point<int>>
{
};

TEST_P (BandPainting, BandsMakeThePictureOnePassMakes)
{
    const auto size = GetParam();
    const auto source = noiseImage (263, 151);

    // Both pictures start cleared, in one format and size, so only the way of painting can make
    // them differ.
    juce::Image whole (juce::Image::RGB, size.x, size.y, true);
    {
        juce::Graphics g (whole);
        drawScene (g, source, size.x, size.y);
    }

    juce::Image banded (juce::Image::RGB, size.x, size.y, true);
    veldtone::paintInBands (banded, [&] (juce::Graphics& g) { drawScene (g, source, size.x, size.y); });

    const auto difference = veldtone::testing::difference (whole, banded);
    EXPECT_EQ (difference.count, 0) << "differing pixels within " << difference.bounds.toString();
}

// Counts the visits to each row: a gap between bands leaves a 0, an overlap a 2.
TEST (ForEachBand, EveryRowIsPaintedOnceWhereverTheBusyRowsLie)
{
    struct Case
    {
        int height;
        juce::Range<int> busy;
    };

    // Threads started for each call, and a pool kept over all of them (twice
    // over the table, so that its threads serve again after sleeping).
    veldtone::BandThreads pool;
    for (auto* threads : { (veldtone::BandThreads*) nullptr, &pool, &pool })
    {
        // The busy rows are none, inside the picture, at its top, running past its end (388 to 900
        // of 389 rows), and the whole of a one-row picture.
        for (const auto& c : { Case { 768, {} }, Case { 768, { 430, 724 } }, Case { 767, { 0, 40 } }, Case { 389, { 388, 900 } },
                               Case { 60, { 10, 20 } }, Case { 1, { 0, 1 } } })
        {
            // The counters are atomic because bands may run at the same time; with plain ints, two
            // threads painting one row could lose a count and hide the overlap.
            std::vector<std::atomic<int>> painted ((size_t) c.height);
            auto meanwhileCalls = 0;
            veldtone::forEachBand (
                c.height,
                [&] (juce::Range<int> rows) {
                    for (auto y = rows.getStart(); y < rows.getEnd(); ++y)
                        ++painted[(size_t) y];
                },
                [&] { ++meanwhileCalls; }, c.busy, threads);

            EXPECT_EQ (meanwhileCalls, 1);
            // Stops at the first wrong row, as one misplaced border would otherwise report many.
            for (int y = 0; y < c.height; ++y)
                ASSERT_EQ (painted[(size_t) y].load(), 1) << "row " << y << " of " << c.height << ", busy " << c.busy.getStart()
                                                          << "-" << c.busy.getEnd() << (threads != nullptr ? ", pool" : "");
        }
    }
}

// Odd heights such as 767 and 389 cannot be cut into two or four equal bands.
INSTANTIATE_TEST_SUITE_P (Sizes, BandPainting,
                          ::testing::Values (juce::Point<int> { 1280, 768 }, juce::Point<int> { 1279, 767 },
                                             juce::Point<int> { 641, 389 }, juce::Point<int> { 200, 60 }),
                          [] (const auto& testCase) { return std::to_string (testCase.param.x) + "x" + std::to_string (testCase.param.y); });
} // namespace

} // namespace
} // namespace BandPaintingTest
