#include "tools/artwork/Artwork.h"

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace artwork
{

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}

bool writeProgressiveJpeg (const juce::Image& image, const juce::File& file, int quality)
{
    auto* handle = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    if (handle == nullptr)
        return false;

    jpeg_compress_struct cinfo {};
    jpeg_error_mgr errors {};
    cinfo.err = jpeg_std_error (&errors);
    jpeg_create_compress (&cinfo);
    jpeg_stdio_dest (&cinfo, handle);

    cinfo.image_width = (JDIMENSION) image.getWidth();
    cinfo.image_height = (JDIMENSION) image.getHeight();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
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
    jpeg_destroy_compress (&cinfo);
    return std::fclose (handle) == 0;
}

} // namespace artwork
