#include "rendering/SkinImages.h"

#include <BinaryData.h>

namespace veldtone
{

SkinImages SkinImages::embedded()
{
    const auto load = [] (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); };

    SkinImages images;
    images.cosmicLogo         = load (BinaryData::cosmic_logo_png, BinaryData::cosmic_logo_pngSize);
    images.woodenLogo         = load (BinaryData::wooden_logo_jpg, BinaryData::wooden_logo_jpgSize);
    images.cosmicBackground   = load (BinaryData::cosmic_interface_bg_png, BinaryData::cosmic_interface_bg_pngSize);
    images.woodenBackground   = load (BinaryData::wooden_interface_bg_png, BinaryData::wooden_interface_bg_pngSize);
    images.cosmicLogo2x       = load (BinaryData::cosmic_logo_2x_png, BinaryData::cosmic_logo_2x_pngSize);
    images.woodenLogo2x       = load (BinaryData::wooden_logo_2x_jpg, BinaryData::wooden_logo_2x_jpgSize);
    images.cosmicBackground2x = load (BinaryData::cosmic_interface_bg_2x_png, BinaryData::cosmic_interface_bg_2x_pngSize);
    images.woodenBackground2x = load (BinaryData::wooden_interface_bg_2x_png, BinaryData::wooden_interface_bg_2x_pngSize);
    return images;
}

const juce::Image& SkinImages::nearer (const juce::Image& single, const juce::Image& twice, float drawnWidth) noexcept
{
    if (! single.isValid() || ! twice.isValid())
        return single;

    // By ratio: the twice-size picture is nearer beyond the geometric mean of the two widths.
    const auto w1 = (double) single.getWidth(), w2 = (double) twice.getWidth();
    return (double) drawnWidth * (double) drawnWidth > w1 * w2 ? twice : single;
}

const juce::Image& SkinImages::backgroundFor (Skin skin, float drawnWidth) const noexcept
{
    return Skins::isCosmic (skin) ? nearer (cosmicBackground, cosmicBackground2x, drawnWidth)
                                  : nearer (woodenBackground, woodenBackground2x, drawnWidth);
}

const juce::Image& SkinImages::logoFor (Skin skin, float drawnWidth) const noexcept
{
    return Skins::isCosmic (skin) ? nearer (cosmicLogo, cosmicLogo2x, drawnWidth) : nearer (woodenLogo, woodenLogo2x, drawnWidth);
}

} // namespace veldtone
