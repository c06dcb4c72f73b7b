// The four embedded skin images: their file formats and sizes as the editor
// expects them, and bar faces standing where the design canvas puts the bars.

#include "editor/DesignCanvas.h"

#include <BinaryData.h>
#include <cstring>
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
struct Resource
{
    const char* data;
    int size;
};

unsigned bigEndian (const unsigned char* p, int bytes)
{
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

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
    ASSERT_GT (c.resource.size, 33);

    const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    ASSERT_EQ (std::memcmp (bytes, signature, 8), 0);
    ASSERT_EQ (std::memcmp (bytes + 12, "IHDR", 4), 0);
    EXPECT_EQ (bigEndian (bytes + 16, 4), c.width);
    EXPECT_EQ (bigEndian (bytes + 20, 4), c.height);
    EXPECT_EQ (bytes[24], 8) << "8 bits per channel";
    EXPECT_EQ (bytes[25], c.colourType);
    EXPECT_EQ (bytes[28], 0) << "not interlaced";
    EXPECT_LT (c.resource.size, 4 * 1024 * 1024);

    const auto image = juce::ImageCache::getFromMemory (c.resource.data, c.resource.size);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), (int) c.width);
    EXPECT_EQ (image.getHeight(), (int) c.height);
}

INSTANTIATE_TEST_SUITE_P (
    Images, PngFormat,
    ::testing::Values (PngCase { "cosmicBackground", { BinaryData::cosmic_interface_bg_png, BinaryData::cosmic_interface_bg_pngSize }, 1619, 932, 2 },
                       PngCase { "cosmicLogo", { BinaryData::cosmic_logo_png, BinaryData::cosmic_logo_pngSize }, 1400, 340, 6 },
                       PngCase { "woodenBackground", { BinaryData::wooden_interface_bg_png, BinaryData::wooden_interface_bg_pngSize }, 1619, 971, 6 }),
    [] (const auto& p) { return std::string (p.param.name); });

TEST (JpegFormat, TheWoodenLogoIsAProgressiveThreeComponentJpeg)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (BinaryData::wooden_logo_jpg);
    const auto size = BinaryData::wooden_logo_jpgSize;
    ASSERT_EQ (bigEndian (bytes, 2), 0xFFD8u);

    // Walk the marker segments up to the frame header.
    int at = 2, frameMarker = 0;
    while (at + 4 <= size && frameMarker == 0)
    {
        ASSERT_EQ (bytes[at], 0xFF) << "marker expected at " << at;
        const auto marker = bytes[at + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            frameMarker = marker;
        else
            at += 2 + (int) bigEndian (bytes + at + 2, 2);
    }

    ASSERT_EQ (frameMarker, 0xC2) << "progressive DCT";
    const auto* frame = bytes + at + 4;
    EXPECT_EQ (frame[0], 8) << "8-bit samples";
    EXPECT_EQ (bigEndian (frame + 1, 2), 340u);
    EXPECT_EQ (bigEndian (frame + 3, 2), 1400u);
    EXPECT_EQ (frame[5], 3) << "three components";

    const auto image = juce::ImageCache::getFromMemory (BinaryData::wooden_logo_jpg, size);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1400);
    EXPECT_EQ (image.getHeight(), 340);
}

//==============================================================================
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
    const std::pair<const veldtone::design::Canvas*, Resource> skins[] = {
        { &veldtone::design::cosmic, { BinaryData::cosmic_interface_bg_png, BinaryData::cosmic_interface_bg_pngSize } },
        { &veldtone::design::wooden, { BinaryData::wooden_interface_bg_png, BinaryData::wooden_interface_bg_pngSize } },
    };

    for (const auto& [canvas, resource] : skins)
    {
        const auto image = juce::ImageCache::getFromMemory (resource.data, resource.size);
        ASSERT_EQ (image.getWidth(), canvas->width);
        ASSERT_EQ (image.getHeight(), canvas->height);

        for (int i = 0; i < veldtone::numBars; ++i)
        {
            const auto bar = canvas->bar (i);
            const juce::Rectangle<int> face (bar.x + bar.w / 5, bar.y + 12, bar.w * 3 / 5, bar.h - 60);

            // Just outside the bar's left and right edges, at the same height.
            const juce::Rectangle<int> left (bar.x - 8, face.getY(), 5, face.getHeight());
            const juce::Rectangle<int> right (bar.right() + 3, face.getY(), 5, face.getHeight());

            const auto inside = meanBrightness (image, face);
            EXPECT_GT (inside, meanBrightness (image, left) + 0.15f) << "bar " << i << " of the " << canvas->width << "x" << canvas->height << " canvas";
            EXPECT_GT (inside, meanBrightness (image, right) + 0.15f) << "bar " << i << " of the " << canvas->width << "x" << canvas->height << " canvas";
        }
    }
}

} // namespace
