#pragma once

#include "rendering/Skin.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <mutex>

namespace veldtone
{

/** A picture decoded from image file data when it is first asked for, by
    whichever thread asks first; copies share the one decoding. Equal when
    made from the same data. A null picture stays null. */
class DecodedOnUse
{
public:
    DecodedOnUse() = default;

    /** The data must outlive every copy (the resources compiled into the program do). */
    DecodedOnUse (const void* data, int size);

    /** The decoded picture, null when the data did not decode. */
    const juce::Image& image() const;

    bool operator== (const DecodedOnUse& other) const noexcept;
    bool operator!= (const DecodedOnUse& other) const noexcept { return ! operator== (other); }

private:
    struct Source
    {
        const void* data = nullptr;
        int size = 0;
        std::once_flag decoded;
        juce::Image image;
    };

    std::shared_ptr<Source> source;
};

/** The pictures of the two skins: each skin's full-window artwork and its
    logo, each at its own size and at twice that size, for displays with two
    device pixels to a window pixel. An image that did not decode is null;
    painting then draws that part itself. A twice-size picture is used only
    with its single-size one: without that, the part is drawn procedurally
    whatever the twice-size picture is. The single-size images are decoded
    at once, the twice-size ones (four times the pixels) only when a window
    is painted large enough on its device to show one. The images share their
    pixels with the framework's image cache. */
struct SkinImages
{
    juce::Image cosmicLogo, woodenLogo, cosmicBackground, woodenBackground;
    DecodedOnUse cosmicLogo2x, woodenLogo2x, cosmicBackground2x, woodenBackground2x;

    /** The images decoded from the resources compiled into the program. */
    static SkinImages embedded();

    juce::Image& background (Skin skin) noexcept { return Skins::isCosmic (skin) ? cosmicBackground : woodenBackground; }
    const juce::Image& background (Skin skin) const noexcept { return Skins::isCosmic (skin) ? cosmicBackground : woodenBackground; }
    juce::Image& logo (Skin skin) noexcept { return Skins::isCosmic (skin) ? cosmicLogo : woodenLogo; }
    const juce::Image& logo (Skin skin) const noexcept { return Skins::isCosmic (skin) ? cosmicLogo : woodenLogo; }

    /** The skin's artwork, or its logo, at the size nearer to drawnWidth
        device pixels across: the twice-size picture when drawing it needs
        less stretching or shrinking than the single one (by ratio), it is
        valid and so is the single one; else the single one. Drawn no wider
        than the single one, that is the nearer (the twice-size picture is
        not decoded for it). Safe to call from several threads at once. */
    const juce::Image& backgroundFor (Skin, float drawnWidth) const;
    const juce::Image& logoFor (Skin, float drawnWidth) const;

    /** Of a picture and its twice-size version, the one nearer drawnWidth as above. */
    static const juce::Image& nearer (const juce::Image& single, const DecodedOnUse& twice, float drawnWidth);
};

} // namespace veldtone
