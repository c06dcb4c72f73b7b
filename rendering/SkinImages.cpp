#include "rendering/SkinImages.h"

#include <BinaryData.h>

namespace veldtone
{

SkinImages SkinImages::embedded()
{
    const auto load = [] (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); };

    SkinImages images;
    images.cosmicLogo       = load (BinaryData::cosmic_logo_png, BinaryData::cosmic_logo_pngSize);
    images.woodenLogo       = load (BinaryData::wooden_logo_jpg, BinaryData::wooden_logo_jpgSize);
    images.cosmicBackground = load (BinaryData::cosmic_interface_bg_png, BinaryData::cosmic_interface_bg_pngSize);
    images.woodenBackground = load (BinaryData::wooden_interface_bg_png, BinaryData::wooden_interface_bg_pngSize);
    return images;
}

} // namespace veldtone
