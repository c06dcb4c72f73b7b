/*
 * Lists the artwork images to produce and turns each entry into the bytes of a finished PNG or
 * JPEG. An entry from artworkFiles() goes to encodeArtworkFile(), which draws the picture for its
 * kind at its scale and hands it to the matching encoder. The bytes are returned in memory, and an
 * empty block stands for a failed PNG write or an unknown kind.
 */
#include "tools/artwork/Artwork.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace artwork
{

std::vector<ArtworkFile> artworkFiles()
{
    using Kind = ArtworkFile::Kind;
    std::vector<ArtworkFile> files;

    for (const auto scale : { 1, 2 })
    {
        // Scale 1 keeps the plain name and scale 2 adds a suffix, as in cosmic_logo_2x.png.
        const juce::String suffix = scale == 1 ? "" : "_" + juce::String (scale) + "x";
        files.push_back ({ Kind::cosmicBackground, scale, "cosmic_interface_bg" + suffix + ".png", "cosmic" });
        files.push_back ({ Kind::cosmicLogo, scale, "cosmic_logo" + suffix + ".png", "cosmic" });
        files.push_back ({ Kind::woodenBackground, scale, "wooden_interface_bg" + suffix + ".png", "wooden" });
        files.push_back ({ Kind::woodenLogo, scale, "wooden_logo" + suffix + ".jpg", "wooden" });
    }

    return files;
}

juce::MemoryBlock encodeArtworkFile (const ArtworkFile& file)
{
    const auto scale = (float) file.scale;

    switch (file.kind)
    {
        case ArtworkFile::Kind::cosmicBackground: return encodePng (drawCosmicBackground (scale));
        case ArtworkFile::Kind::cosmicLogo:       return encodePng (drawCosmicLogo (scale));
        case ArtworkFile::Kind::woodenBackground: return encodePng (drawWoodenBackground (scale));
        case ArtworkFile::Kind::woodenLogo:       return encodeProgressiveJpeg (drawWoodenLogo (scale), 92);
    }

    return {};
}

juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat png;
    if (! png.writeImageToStream (image, out))
        return {};
    return out.getMemoryBlock();
}

juce::MemoryBlock encodeProgressiveJpeg (const juce::Image& image, int quality)
{
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr errors {};
    // libjpeg needs its error manager before jpeg_create_compress(). The standard one ends the
    // process on a fatal error, so no failure comes back to the caller.
    cinfo.err = jpeg_std_error (&errors);
    jpeg_create_compress (&cinfo);

    // Starting from null makes jpeg_mem_dest() allocate the buffer itself; pointer and size are
    // final after jpeg_finish_compress().
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    jpeg_mem_dest (&cinfo, &buffer, &bufferSize);

    cinfo.image_width = (JDIMENSION) image.getWidth();
    cinfo.image_height = (JDIMENSION) image.getHeight();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and overwrite quality and scan settings, so this call
    // stays between the two groups.
    jpeg_set_defaults (&cinfo);
    jpeg_set_quality (&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_simple_progression (&cinfo);
    jpeg_start_compress (&cinfo, TRUE);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<JSAMPLE> row ((size_t) image.getWidth() * 3);

    while (cinfo.next_scanline < cinfo.image_height)
    {
        const auto y = (int) cinfo.next_scanline;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            row[(size_t) x * 3 + 0] = c.getRed();
            row[(size_t) x * 3 + 1] = c.getGreen();
            row[(size_t) x * 3 + 2] = c.getBlue();
        }
        auto* rowPointer = row.data();
        jpeg_write_scanlines (&cinfo, &rowPointer, 1);
    }

    jpeg_finish_compress (&cinfo);
    // MemoryBlock copies the bytes, so libjpeg's malloc'd buffer must still be freed here.
    juce::MemoryBlock bytes (buffer, (size_t) bufferSize);
    jpeg_destroy_compress (&cinfo);
    std::free (buffer);
    return bytes;
}

} // namespace artwork
