#pragma once

// Drawing helpers for the artwork generator: seeded noise, soft masks (blurred
// shadows and glows) and per-pixel shading inside a shape, all on top of
// juce::Image and juce::Graphics so that vector work and pixel work mix freely.

#include "editor/DesignCanvas.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace artwork
{

//==============================================================================
/** A small deterministic generator (splitmix64), independent of any library's
    random source so that the pictures never change under our feet. */
class Rng
{
public:
    explicit Rng (std::uint64_t seed) noexcept : state (seed) {}

    std::uint64_t next() noexcept
    {
        auto z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    float uniform() noexcept { return (float) (next() >> 40) / (float) (1u << 24); }
    float range (float lo, float hi) noexcept { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t state;
};

//==============================================================================
/** Gradient noise in about -1..1, smooth, seeded. */
float noise (float x, float y, int seed) noexcept;

/** Fractal sum of noise octaves, about -1..1. */
float fbm (float x, float y, int octaves, int seed, float gain = 0.5f) noexcept;

/** Ridged fractal noise in 0..1: thin bright ridges where the noise crosses zero. */
float ridged (float x, float y, int octaves, int seed) noexcept;

float smoothstep (float edge0, float edge1, float x) noexcept;

//==============================================================================
struct Rgb
{
    float r = 0, g = 0, b = 0;

    Rgb operator+ (Rgb o) const noexcept { return { r + o.r, g + o.g, b + o.b }; }
    Rgb operator* (float k) const noexcept { return { r * k, g * k, b * k }; }
    Rgb operator* (Rgb o) const noexcept { return { r * o.r, g * o.g, b * o.b }; }
};

Rgb toRgb (juce::Colour c) noexcept;
Rgb mix (Rgb a, Rgb b, float t) noexcept;
juce::Colour toColour (Rgb c, float alpha = 1.0f) noexcept;

//==============================================================================
juce::Rectangle<float> toRect (const veldtone::design::Rect& r) noexcept;

/** A picture drawn in design coordinates (the pixels of the 1x artwork): its
    image has scale pixels for every design pixel, so one drawing makes every
    size. Paths, rectangles, radii and shader positions are all given in design
    coordinates. */
class Picture
{
public:
    Picture (juce::Image::PixelFormat format, int designWidth, int designHeight, float pixelsPerDesignPixel);

    juce::Image pixels;
    const float scale;
    const int width, height; // design pixels

    juce::Rectangle<float> getBounds() const noexcept { return { (float) width, (float) height }; }

    /** Where the centre of pixel (px, py) lies in design coordinates. */
    juce::Point<float> toDesign (int px, int py) const noexcept;

    /** The shape in pixel coordinates. */
    juce::Path toPixels (const juce::Path& designShape) const;

    /** Makes a Graphics on the picture's pixels take design coordinates. */
    void useDesignCoordinates (juce::Graphics& g) const;

    /** A cleared single-channel image of the picture's pixel size, for a mask.
        The picture keeps the ones it handed out and hands out again one that
        nobody holds any more: clearing it costs less than the fresh memory of
        a new one (every shadow and glow takes a mask as large as the picture). */
    juce::Image blankMask() const;

private:
    mutable std::vector<juce::Image> masks;
};

/** The shape rendered as an anti-aliased coverage mask of the picture's pixel size. */
juce::Image renderMask (const Picture& target, const juce::Path& shape);

/** Blurs a single-channel mask in place (three box passes, close to a Gaussian of the given radius in pixels). */
void blurMask (juce::Image& mask, float radius);

enum class Blend
{
    normal, // paint over
    screen  // light added, never darker: glows
};

/** Paints colour through a coverage mask onto an ARGB picture. */
void compositeMask (Picture& target, const juce::Image& mask, juce::Colour colour, Blend blend = Blend::normal);

/** Colour of a pixel from its centre's design coordinates. */
using Shader = std::function<juce::Colour (float x, float y)>;

/** Paints a per-pixel colour (with its own alpha) through a coverage mask, only inside the pixel area. */
void shadeMask (Picture& target, const juce::Image& mask, juce::Rectangle<int> pixelArea, const Shader& shader);

/** A soft shadow of the shape: blurred, offset, in the given colour. */
void softShadow (Picture& target, const juce::Path& shape, juce::Colour colour, float radius, juce::Point<float> offset);

/** A soft glow around the shape, screened onto the picture. */
void softGlow (Picture& target, const juce::Path& shape, juce::Colour colour, float radius);

/** A glow along the outline of the shape (its stroke), screened onto the picture. */
void outlineGlow (Picture& target, const juce::Path& shape, float thickness, juce::Colour colour, float radius);

/** Fills the shape pixel by pixel with shader, anti-aliased at its edges. */
void shadeShape (Picture& target, const juce::Path& shape, const Shader& shader);

//==============================================================================
/** The outline of a line of text laid into box, as a path. */
juce::Path textPath (const juce::String& text, float height, bool bold, juce::Rectangle<float> box,
                     juce::Justification justification, float extraKerning = 0.0f);

juce::Path roundedRect (juce::Rectangle<float> r, float corner);

//==============================================================================
/** Caption i of the skin (the table both the artwork and the editor use). */
inline juce::Rectangle<float> captionBox (Skin skin, int i)
{
    return toRect (veldtone::design::captionsFor (skin)[(size_t) i].box);
}

inline const char* captionText (Skin skin, int i)
{
    return veldtone::design::captionsFor (skin)[(size_t) i].text;
}

} // namespace artwork
