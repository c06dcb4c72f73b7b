/*
 * Decodes the skins' pictures from the data compiled into the program and chooses which of two
 * sizes to paint. embedded decodes the single-size pictures straight away and only wraps the
 * twice-size ones. backgroundFor and logoFor pass a pair to nearer, which triggers the second
 * decoding only once the drawn width exceeds the single picture's.
 */
#include "rendering/SkinImages.h"

#include <BinaryData.h>

namespace veldtone
{

DecodedOnUse::DecodedOnUse (const void* data, int size) : source (std::make_shared<Source>())
{
    source->data = data;
    source->size = size;
}

const juce::Image& DecodedOnUse::image() const
{
    // A static stands in for the missing picture, so the returned reference stays valid after the
    // call.
    static const juce::Image null;
    if (source == nullptr)
        return null;

    // Threads that arrive during the first decoding wait here until it is done, so the read below
    // needs no lock.
    std::call_once (source->decoded, [s = source.get()] { s->image = juce::ImageCache::getFromMemory (s->data, s->size); });
    return source->image;
}

bool DecodedOnUse::operator== (const DecodedOnUse& other) const noexcept
{
    // Two null pictures are equal, and a null one differs from any made from data.
    if (source == nullptr || other.source == nullptr)
        return source == other.source;
    // Compares the address and size of the data, not its bytes, and so decodes nothing.
    return source == other.source || (source->data == other.source->data && source->size == other.source->size);
}

SkinImages SkinImages::embedded()
{
    const auto load = [] (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); };
    const auto onUse = [] (const char* data, int size) { return DecodedOnUse (data, size); };

    SkinImages images;
    images.cosmicLogo         = load (BinaryData::cosmic_logo_png, BinaryData::cosmic_logo_pngSize);
    images.woodenLogo         = load (BinaryData::wooden_logo_jpg, BinaryData::wooden_logo_jpgSize);
    images.cosmicBackground   = load (BinaryData::cosmic_interface_bg_png, BinaryData::cosmic_interface_bg_pngSize);
    images.woodenBackground   = load (BinaryData::wooden_interface_bg_png, BinaryData::wooden_interface_bg_pngSize);
    images.cosmicLogo2x       = onUse (BinaryData::cosmic_logo_2x_png, BinaryData::cosmic_logo_2x_pngSize);
    images.woodenLogo2x       = onUse (BinaryData::wooden_logo_2x_jpg, BinaryData::wooden_logo_2x_jpgSize);
    images.cosmicBackground2x = onUse (BinaryData::cosmic_interface_bg_2x_png, BinaryData::cosmic_interface_bg_2x_pngSize);
    images.woodenBackground2x = onUse (BinaryData::wooden_interface_bg_2x_png, BinaryData::wooden_interface_bg_2x_pngSize);
    return images;
}

const juce::Image& SkinImages::nearer (const juce::Image& single, const DecodedOnUse& twice, float drawnWidth)
{
    if (! single.isValid() || drawnWidth <= (float) single.getWidth())
        return single;

    const auto& big = twice.image();
    if (! big.isValid())
        return single;

    // By ratio: the twice-size picture is nearer beyond the geometric mean of the two widths.
    const auto w1 = (double) single.getWidth(), w2 = (double) big.getWidth();
    // For widths of 1000 and 2000 the change comes at about 1414: 1400 squared is below the
    // product of 2,000,000, 1500 squared above it.
    return (double) drawnWidth * (double) drawnWidth > w1 * w2 ? big : single;
}

const juce::Image& SkinImages::backgroundFor (Skin skin, float drawnWidth) const
{
    return Skins::isCosmic (skin) ? nearer (cosmicBackground, cosmicBackground2x, drawnWidth)
                                  : nearer (woodenBackground, woodenBackground2x, drawnWidth);
}

const juce::Image& SkinImages::logoFor (Skin skin, float drawnWidth) const
{
    return Skins::isCosmic (skin) ? nearer (cosmicLogo, cosmicLogo2x, drawnWidth) : nearer (woodenLogo, woodenLogo2x, drawnWidth);
}

} // namespace veldtone
