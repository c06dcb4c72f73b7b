// The embedded skin images, each at 1x and 2x: their file formats and sizes as
// the editor expects them, the committed files against what the generator draws,
// the 2x pictures against the 1x ones, bar faces standing where the design canvas
// puts the bars, and the wooden bars' labels readable against what surrounds them.

#include "editor/DesignCanvas.h"
#include "tools/artwork/Artwork.h"
#include "support/LabelContrast.h"

#include <BinaryData.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace ArtworkTest
{
namespace
{

namespace
{
// A view of one embedded file: the pointer refers to the constant array in BinaryData, so nothing
// is owned, copied or freed here, and size counts bytes.
struct Resource
{
    const char* data;
    int size;
};

// Folds the bytes into one number, most significant first, which is how both PNG and JPEG store
// their sizes. The bytes 00 00 06 53 give 6 * 256 + 83 = 1619. The caller must make sure that many
// bytes can be read, and four is the most that fit a 32-bit result.
unsigned bigEndian (const unsigned char* p, int bytes)
{
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The expected sizes are written out as numbers in the table rather than taken from the design
// canvas, so a picture and a canvas that change together still fail here until the table is
// changed too.
struct PngCase
{
    const char* name;
    Resource resource;
    unsigned width, height;
    int colourType; // 2 = RGB, 6 = RGBA
};

class PngFormat : public ::testing::TestWithParam<PngCase> {};

TEST_P (PngFormat, HasItsSizeAndPixelFormatAndIsNotInterlaced)
{
    const auto c = GetParam();
    const auto* bytes = reinterpret_cast<const unsigned char*> (c.resource.data);
    // The signature takes 8 bytes and the whole IHDR chunk 25 (length 4, type 4, data 13, checksum
    // 4), 33 together. This must stop the test when it fails, since the checks below read as far
    // as byte 28.
    ASSERT_GT (c.resource.size, 33);

    const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    ASSERT_EQ (std::memcmp (bytes, signature, 8), 0);
    // The chunk's length stands in bytes 8 to 11 and its type in 12 to 15, so its data begins at
    // 16: width, height, then one byte each for depth (24), colour type (25), compression (26),
    // filter (27) and interlacing (28).
    ASSERT_EQ (std::memcmp (bytes + 12, "IHDR", 4), 0);
    EXPECT_EQ (bigEndian (bytes + 16, 4), c.width);
    EXPECT_EQ (bigEndian (bytes + 20, 4), c.height);
    EXPECT_EQ (bytes[24], 8) << "8 bits per channel";
    EXPECT_EQ (bytes[25], c.colourType);
    EXPECT_EQ (bytes[28], 0) << "not interlaced";
    EXPECT_LT (c.resource.size, 4 * 1024 * 1024);

    // The header only states a size. Decoding shows that the framework can read the pixel data as
    // well and arrives at the same size.
    const auto image = juce::ImageCache::getFromMemory (c.resource.data, c.resource.size);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), (int) c.width);
    EXPECT_EQ (image.getHeight(), (int) c.height);
}

// The lambda turns each name into the end of a test's name, so names must be unique and hold only
// letters, digits and underscores. Each 2x entry is exactly double its 1x entry, as 1619 x 932 and
// 3238 x 1864.
INSTANTIATE_TEST_SUITE_P (
    Images, PngFormat,
    ::testing::Values (PngCase { "cosmicBackground", { BinaryData::cosmic_interface_bg_png, BinaryData::cosmic_interface_bg_pngSize }, 1619, 932, 2 },
                       PngCase { "cosmicLogo", { BinaryData::cosmic_logo_png, BinaryData::cosmic_logo_pngSize }, 1400, 340, 6 },
                       PngCase { "woodenBackground", { BinaryData::wooden_interface_bg_png, BinaryData::wooden_interface_bg_pngSize }, 1619, 971, 6 },
                       PngCase { "cosmicBackground2x", { BinaryData::cosmic_interface_bg_2x_png, BinaryData::cosmic_interface_bg_2x_pngSize }, 3238, 1864, 2 },
                       PngCase { "cosmicLogo2x", { BinaryData::cosmic_logo_2x_png, BinaryData::cosmic_logo_2x_pngSize }, 2800, 680, 6 },
                       PngCase { "woodenBackground2x", { BinaryData::wooden_interface_bg_2x_png, BinaryData::wooden_interface_bg_2x_pngSize }, 3238, 1942, 6 }),
    [] (const auto& p) { return std::string (p.param.name); });

struct JpegCase
{
    const char* name;
    Resource resource;
    unsigned width, height;
};

class JpegFormat : public ::testing::TestWithParam<JpegCase> {};

TEST_P (JpegFormat, IsAProgressiveThreeComponentJpegOfItsSize)
{
    const auto c = GetParam();
    const auto* bytes = reinterpret_cast<const unsigned char*> (c.resource.data);
    const auto size = c.resource.size;
    ASSERT_EQ (bigEndian (bytes, 2), 0xFFD8u);

    // Walk the marker segments up to the frame header.
    int at = 2, frameMarker = 0;
    // Zero means that no frame header has been found yet. The bound keeps the two marker bytes and
    // the two length bytes inside the data; if the walk runs out of data first, frameMarker stays
    // zero and the check for a progressive frame fails.
    while (at + 4 <= size && frameMarker == 0)
    {
        ASSERT_EQ (bytes[at], 0xFF) << "marker expected at " << at;
        const auto marker = bytes[at + 1];
        // Frame headers use the markers C0 to CF except C4, C8 and CC, which lie in the range but
        // do not start a frame. Other segments are skipped by their length, which counts its own
        // two bytes but not the marker's two: a segment at 2 with length 16 leads to 2 + 2 + 16 =
        // 20.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            frameMarker = marker;
        else
            at += 2 + (int) bigEndian (bytes + at + 2, 2);
    }

    ASSERT_EQ (frameMarker, 0xC2) << "progressive DCT";
    // The walk leaves at on the frame's marker, so four bytes further, past marker and length,
    // come the sample depth, the height, the width and the number of components. The height stands
    // before the width, the reverse of a PNG.
    const auto* frame = bytes + at + 4;
    EXPECT_EQ (frame[0], 8) << "8-bit samples";
    EXPECT_EQ (bigEndian (frame + 1, 2), c.height);
    EXPECT_EQ (bigEndian (frame + 3, 2), c.width);
    EXPECT_EQ (frame[5], 3) << "three components";

    const auto image = juce::ImageCache::getFromMemory (c.resource.data, size);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), (int) c.width);
    EXPECT_EQ (image.getHeight(), (int) c.height);
}

INSTANTIATE_TEST_SUITE_P (
    Images, JpegFormat,
    ::testing::Values (JpegCase { "woodenLogo", { BinaryData::wooden_logo_jpg, BinaryData::wooden_logo_jpgSize }, 1400, 340 },
                       JpegCase { "woodenLogo2x", { BinaryData::wooden_logo_2x_jpg, BinaryData::wooden_logo_2x_jpgSize }, 2800, 680 }),
    [] (const auto& p) { return std::string (p.param.name); });

//==============================================================================
// The generator draws every committed file again, byte for byte.

class GeneratedArtwork : public ::testing::TestWithParam<artwork::ArtworkFile> {};

TEST_P (GeneratedArtwork, TheCommittedFileIsWhatTheGeneratorWrites)
{
    const auto& file = GetParam();
    int size = 0;
    // Resources are looked up by their C++ identifier, so a file called a.png is asked for as
    // a_png. The call also fills in size, and returns null for a name it does not know.
    const auto* embedded = BinaryData::getNamedResource (file.fileName.replaceCharacter ('.', '_').toRawUTF8(), size);
    ASSERT_NE (embedded, nullptr) << file.fileName << " is not embedded";

    const auto written = artwork::encodeArtworkFile (file);
    // The sizes must agree before the contents are compared, or memcmp could read past the end of
    // the shorter one.
    ASSERT_EQ (written.getSize(), (size_t) size) << file.fileName;
    EXPECT_EQ (std::memcmp (written.getData(), embedded, (size_t) size), 0) << file.fileName;
}

INSTANTIATE_TEST_SUITE_P (
    Files, GeneratedArtwork, ::testing::ValuesIn (artwork::artworkFiles()),
    [] (const auto& p) { return p.param.fileName.replaceCharacters (".", "_").toStdString(); });

//==============================================================================
juce::Image decode (Resource r)
{
    // Data that cannot be decoded gives a null image, whose width and height are 0.
    return juce::ImageFileFormat::loadFrom (r.data, (size_t) r.size);
}

// One skin's background at both scales, with the canvas whose bar rectangles are given in pixels
// of the single picture.
struct SkinPictures
{
    const veldtone::design::Canvas* canvas;
    Resource single, twice;
};

// The order matters: later tests take the cosmic pictures as entry 0 and the wooden ones as entry
// 1.
const SkinPictures backgrounds[] = {
    { &veldtone::design::cosmic, { BinaryData::cosmic_interface_bg_png, BinaryData::cosmic_interface_bg_pngSize },
      { BinaryData::cosmic_interface_bg_2x_png, BinaryData::cosmic_interface_bg_2x_pngSize } },
    { &veldtone::design::wooden, { BinaryData::wooden_interface_bg_png, BinaryData::wooden_interface_bg_pngSize },
      { BinaryData::wooden_interface_bg_2x_png, BinaryData::wooden_interface_bg_2x_pngSize } },
};

// The mean lies between 0 and 1. An empty area gives 0 instead of a division by zero.
float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    return (float) (sum / (double) juce::jmax (1, area.getWidth() * area.getHeight()));
}

TEST (ArtworkBars, EveryBarFaceStandsInItsDesignRectangle)
{
    for (const auto& skin : backgrounds)
    {
        const auto* canvas = skin.canvas;
        for (const auto scale : { 1, 2 })
        {
            const auto image = decode (scale == 1 ? skin.single : skin.twice);
            // A picture of another size would put the scaled rectangles in the wrong places, so
            // the test ends here rather than measure them.
            ASSERT_EQ (image.getWidth(), canvas->width * scale);
            ASSERT_EQ (image.getHeight(), canvas->height * scale);

            for (int i = 0; i < veldtone::numBars; ++i)
            {
                const auto bar = canvas->bar (i);
                // The middle three fifths of the bar's width, from 12 pixels below its top to 48
                // above its bottom, so that the bar's edges and ends stay out of the mean. A bar
                // 100 wide is measured from 20 to 80.
                const juce::Rectangle<int> face (bar.x + bar.w / 5, bar.y + 12, bar.w * 3 / 5, bar.h - 60);

                // Just outside the bar's left and right edges, at the same height.
                const juce::Rectangle<int> left (bar.x - 8, face.getY(), 5, face.getHeight());
                // Both strips are 5 pixels wide and keep 3 pixels away from the bar's edge, the
                // left one covering bar.x - 8 up to bar.x - 3.
                const juce::Rectangle<int> right (bar.right() + 3, face.getY(), 5, face.getHeight());

                const auto inside = meanBrightness (image, face * scale);
                const auto where = "bar " + std::to_string (i) + " of the " + std::to_string (canvas->width) + "x"
                                   + std::to_string (canvas->height) + " canvas at " + std::to_string (scale) + "x";
                // Each side is compared by itself, because a bar drawn too far to one side
                // brightens the strip on that side while the other stays dark.
                EXPECT_GT (inside, meanBrightness (image, left * scale) + 0.15f) << where;
                EXPECT_GT (inside, meanBrightness (image, right * scale) + 0.15f) << where;
            }
        }
    }
}

//==============================================================================
// The 2x pictures are the 1x pictures drawn with twice the detail: halved, they
// give the 1x picture back everywhere, tile by tile.

/** The largest mean difference (0..255, over the premultiplied colour channels
    and alpha) between the 2x picture halved and the 1x picture, over tiles of
    tile x tile 1x pixels. */
double largestTileDifference (const juce::Image& single, const juce::Image& twice, int tile, juce::Rectangle<int>& worst)
{
    // Pixels are read straight from the bitmaps by coordinate, so twice must be at least double
    // single in both directions; the caller asserts this first.
    const juce::Image::BitmapData a (single, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (twice, juce::Image::BitmapData::readOnly);
    // Premultiplied values weigh colour by its opacity, so whatever colour a fully transparent
    // pixel holds does not count as a difference.
    const auto channels = [] (juce::Colour c) {
        const auto p = c.getPixelARGB();
        return std::array<float, 4> { (float) p.getRed(), (float) p.getGreen(), (float) p.getBlue(), (float) p.getAlpha() };
    };
    double largest = 0.0;

    for (int ty = 0; ty < single.getHeight(); ty += tile)
        for (int tx = 0; tx < single.getWidth(); tx += tile)
        {
            // Tiles at the right and bottom edges are cut to the picture: with tiles of 16, a
            // width of 1619 leaves a last column 3 pixels wide.
            const auto area = juce::Rectangle<int> (tx, ty, tile, tile).getIntersection (single.getBounds());
            double sum = 0.0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    std::array<float, 4> halved {};
                    // The low bit of k picks the column and the high bit the row of a 2 x 2 block.
                    // The single pixel (5, 3) is compared with the mean of (10, 6), (11, 6), (10,
                    // 7) and (11, 7).
                    for (int k = 0; k < 4; ++k)
                    {
                        const auto c = channels (b.getPixelColour (2 * x + (k & 1), 2 * y + (k >> 1)));
                        for (size_t ch = 0; ch < 4; ++ch)
                            halved[ch] += c[ch] / 4.0f;
                    }
                    const auto one = channels (a.getPixelColour (x, y));
                    for (size_t ch = 0; ch < 4; ++ch)
                        sum += std::abs (halved[ch] - one[ch]);
                }

            // Dividing by the tile's real area lets a cut tile count like a whole one. One channel
            // off by 32 throughout a tile, with the other three equal, gives a mean of 8.
            const auto mean = sum / (4.0 * area.getWidth() * area.getHeight());
            // Of equal tiles the first is kept, and worst is left as the caller passed it when the
            // pictures do not differ at all.
            if (mean > largest)
            {
                largest = mean;
                worst = area;
            }
        }

    return largest;
}

TEST (ArtworkScales, TheTwiceSizePictureHalvedIsTheSinglePicture)
{
    const std::pair<const char*, std::pair<Resource, Resource>> pairs[] = {
        { "cosmic background", { backgrounds[0].single, backgrounds[0].twice } },
        { "wooden background", { backgrounds[1].single, backgrounds[1].twice } },
        { "cosmic logo", { { BinaryData::cosmic_logo_png, BinaryData::cosmic_logo_pngSize }, { BinaryData::cosmic_logo_2x_png, BinaryData::cosmic_logo_2x_pngSize } } },
        { "wooden logo", { { BinaryData::wooden_logo_jpg, BinaryData::wooden_logo_jpgSize }, { BinaryData::wooden_logo_2x_jpg, BinaryData::wooden_logo_2x_jpgSize } } },
    };

    for (const auto& [name, files] : pairs)
    {
        const auto single = decode (files.first), twice = decode (files.second);
        ASSERT_EQ (twice.getWidth(), 2 * single.getWidth()) << name;
        ASSERT_EQ (twice.getHeight(), 2 * single.getHeight()) << name;

        juce::Rectangle<int> worst;
        const auto largest = largestTileDifference (single, twice, 16, worst);
        std::cout << name << ": largest difference of a 16 px tile " << largest << " at " << worst.toString() << "\n";
        // Working by tiles keeps a local fault, such as one shifted detail, from being averaged
        // away over the whole picture, while a few differing pixels at an edge still pass.
        EXPECT_LT (largest, 8.0) << name << ", tile " << worst.toString();
    }
}

//==============================================================================
// The wooden bars' note labels against what surrounds them, measured from the
// pixels: the labels' colour where the letters cover the pixels fully, against
// every pixel between 1.5 and 3.5 design pixels away from the letters.

veldtone::testing::LabelContrast measureLabelContrast (const juce::Image& picture, int scale, int bar)
{
    // The label's shape is in design pixels, so it is scaled to lie over the letters in a picture
    // of either size.
    return veldtone::testing::measureLabelContrast (picture, artwork::woodenBarLabel (bar), juce::AffineTransform::scale ((float) scale));
}

TEST (WoodenBarLabels, ReadAgainstTheirSurroundAtLeastFourAndAHalfToOne)
{
    for (const auto scale : { 1, 2 })
    {
        const auto picture = decode (scale == 1 ? backgrounds[1].single : backgrounds[1].twice);
        // Both start far above any contrast ratio, so the first bar measured replaces them.
        double lowest = 1.0e9, lowestMean = 1.0e9;

        for (int i = 0; i < veldtone::numBars; ++i)
        {
            const auto measured = measureLabelContrast (picture, scale, i);
            // Only the contrast with the least favourable surrounding pixel decides. The contrast
            // with the mean is gathered for the printed line and can fail nothing.
            EXPECT_GE (measured.lowest, 4.5) << "bar " << i << " at " << scale << "x";
            lowest = std::min (lowest, measured.lowest);
            lowestMean = std::min (lowestMean, measured.againstMean);
        }

        std::cout << "wooden bar labels at " << scale << "x: at least " << lowest << " : 1 against every pixel around them, "
                  << lowestMean << " : 1 against their mean\n";
    }
}

} // namespace

} // namespace
} // namespace ArtworkTest
