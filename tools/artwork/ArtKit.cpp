#include "tools/artwork/ArtKit.h"

#include "rendering/JuceCompat.h"

#include <array>
#include <cmath>
#include <vector>

namespace artwork
{

//==============================================================================
namespace
{
std::uint32_t hashPoint (int x, int y, int seed) noexcept
{
    auto h = (std::uint32_t) x * 374761393u + (std::uint32_t) y * 668265263u + (std::uint32_t) seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

const std::array<juce::Point<float>, 16>& gradients()
{
    static const auto table = []
    {
        std::array<juce::Point<float>, 16> g {};
        for (size_t i = 0; i < g.size(); ++i)
        {
            const auto a = juce::MathConstants<float>::twoPi * ((float) i + 0.5f) / (float) g.size();
            g[i] = { std::cos (a), std::sin (a) };
        }
        return g;
    }();
    return table;
}

float fade (float t) noexcept { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float cornerDot (int ix, int iy, int seed, float dx, float dy) noexcept
{
    const auto& g = gradients()[hashPoint (ix, iy, seed) & 15u];
    return g.x * dx + g.y * dy;
}
} // namespace

float noise (float x, float y, int seed) noexcept
{
    const auto fx = std::floor (x), fy = std::floor (y);
    const auto ix = (int) fx, iy = (int) fy;
    const auto dx = x - fx, dy = y - fy;
    const auto u = fade (dx), v = fade (dy);

    const auto n00 = cornerDot (ix, iy, seed, dx, dy);
    const auto n10 = cornerDot (ix + 1, iy, seed, dx - 1.0f, dy);
    const auto n01 = cornerDot (ix, iy + 1, seed, dx, dy - 1.0f);
    const auto n11 = cornerDot (ix + 1, iy + 1, seed, dx - 1.0f, dy - 1.0f);

    const auto top = n00 + (n10 - n00) * u;
    const auto bottom = n01 + (n11 - n01) * u;
    return 1.41f * (top + (bottom - top) * v);
}

float fbm (float x, float y, int octaves, int seed, float gain) noexcept
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;

    for (int o = 0; o < octaves; ++o)
    {
        // Each octave is rotated a little so the lattice never lines up.
        const auto rx = x * 0.8f - y * 0.6f, ry = x * 0.6f + y * 0.8f;
        sum += amplitude * noise (rx * frequency + 17.3f * (float) o, ry * frequency - 9.1f * (float) o, seed + 131 * o);
        norm += amplitude;
        amplitude *= gain;
        frequency *= 2.03f;
        x = rx;
        y = ry;
    }

    return sum / norm;
}

float ridged (float x, float y, int octaves, int seed) noexcept
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;

    for (int o = 0; o < octaves; ++o)
    {
        const auto n = 1.0f - std::abs (noise (x * frequency + 3.7f * (float) o, y * frequency, seed + 977 * o));
        sum += amplitude * n * n;
        norm += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.1f;
    }

    return sum / norm;
}

float smoothstep (float edge0, float edge1, float x) noexcept
{
    const auto t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

//==============================================================================
Rgb toRgb (juce::Colour c) noexcept { return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue() }; }

Rgb mix (Rgb a, Rgb b, float t) noexcept { return a * (1.0f - t) + b * t; }

juce::Colour toColour (Rgb c, float alpha) noexcept
{
    const auto byte = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * 255.0f)); };
    return juce::Colour (byte (c.r), byte (c.g), byte (c.b), juce::jlimit (0.0f, 1.0f, alpha));
}

juce::Rectangle<float> toRect (const veldtone::design::Rect& r) noexcept
{
    return { (float) r.x, (float) r.y, (float) r.w, (float) r.h };
}

//==============================================================================
Picture::Picture (juce::Image::PixelFormat format, int designWidth, int designHeight, float pixelsPerDesignPixel)
    : pixels (format, juce::roundToInt ((float) designWidth * pixelsPerDesignPixel), juce::roundToInt ((float) designHeight * pixelsPerDesignPixel), true),
      scale (pixelsPerDesignPixel), width (designWidth), height (designHeight)
{
}

juce::Point<float> Picture::toDesign (int px, int py) const noexcept
{
    if (scale == 1.0f)
        return { (float) px, (float) py };

    return { ((float) px + 0.5f) / scale - 0.5f, ((float) py + 0.5f) / scale - 0.5f };
}

juce::Path Picture::toPixels (const juce::Path& designShape) const
{
    auto shape = designShape;
    if (scale != 1.0f)
        shape.applyTransform (juce::AffineTransform::scale (scale));
    return shape;
}

void Picture::useDesignCoordinates (juce::Graphics& g) const
{
    if (scale != 1.0f)
        g.addTransform (juce::AffineTransform::scale (scale));
}

juce::Image renderMask (const Picture& target, const juce::Path& shape)
{
    juce::Image mask (juce::Image::SingleChannel, target.pixels.getWidth(), target.pixels.getHeight(), true);
    juce::Graphics g (mask);
    g.setColour (juce::Colours::white);
    g.fillPath (target.toPixels (shape));
    return mask;
}

namespace
{
// One box pass: every value becomes the mean of the 2 * radius + 1 values
// around it along a row (or a column), the end values standing in beyond the
// ends. Both directions keep one running sum per line and add and remove the
// values in the same order, so they give the same numbers; the columns are
// summed side by side, a row at a time, which keeps the memory reads in order.
void horizontalPass (std::vector<float>& data, int width, int height, int radius)
{
    const auto window = (float) (2 * radius + 1);
    std::vector<float> padded ((size_t) (width + 2 * radius + 1));

    for (int y = 0; y < height; ++y)
    {
        auto* row = data.data() + (size_t) y * (size_t) width;
        for (int i = -radius; i <= width + radius; ++i)
            padded[(size_t) (i + radius)] = row[juce::jlimit (0, width - 1, i)];

        float sum = 0.0f;
        for (int i = 0; i <= 2 * radius; ++i)
            sum += padded[(size_t) i];

        for (int i = 0; i < width; ++i)
        {
            row[i] = sum / window;
            sum += padded[(size_t) (i + 2 * radius + 1)] - padded[(size_t) i];
        }
    }
}

void verticalPass (std::vector<float>& data, int width, int height, int radius)
{
    const auto window = (float) (2 * radius + 1);
    const std::vector<float> source (data);
    const auto rowOf = [&] (int y) { return source.data() + (size_t) juce::jlimit (0, height - 1, y) * (size_t) width; };
    std::vector<float> sums ((size_t) width, 0.0f);

    for (int i = -radius; i <= radius; ++i)
    {
        const auto* row = rowOf (i);
        for (size_t x = 0; x < (size_t) width; ++x)
            sums[x] += row[x];
    }

    for (int y = 0; y < height; ++y)
    {
        auto* out = data.data() + (size_t) y * (size_t) width;
        const auto* entering = rowOf (y + radius + 1);
        const auto* leaving = rowOf (y - radius);
        for (size_t x = 0; x < (size_t) width; ++x)
        {
            out[x] = sums[x] / window;
            sums[x] += entering[x] - leaving[x];
        }
    }
}
} // namespace

void blurMask (juce::Image& mask, float radius)
{
    const auto width = mask.getWidth(), height = mask.getHeight();
    std::vector<float> data ((size_t) (width * height));

    {
        const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data[(size_t) (y * width + x)] = (float) *pixels.getPixelPointer (x, y);
    }

    // Three box passes of this half-width approach a Gaussian of sigma = radius / 2.
    const auto sigma = radius * 0.5f;
    const auto box = juce::jmax (0, (int) std::lround ((std::sqrt (4.0f * sigma * sigma + 1.0f) - 1.0f) / 2.0f));

    if (box > 0)
    {
        for (int pass = 0; pass < 3; ++pass)
        {
            horizontalPass (data, width, height, box);
            verticalPass (data, width, height, box);
        }
    }

    const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *pixels.getPixelPointer (x, y) = (juce::uint8) juce::jlimit (0, 255, (int) std::lround (data[(size_t) (y * width + x)]));
}

void compositeMask (Picture& picture, const juce::Image& mask, juce::Colour colour, Blend blend)
{
    auto& target = picture.pixels;
    const juce::Image::BitmapData dst (target, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData src (mask, juce::Image::BitmapData::readOnly);
    const auto c = toRgb (colour);

    for (int y = 0; y < target.getHeight(); ++y)
    {
        for (int x = 0; x < target.getWidth(); ++x)
        {
            const auto coverage = *src.getPixelPointer (x, y);
            if (coverage == 0)
                continue;

            const auto m = (float) coverage / 255.0f * colour.getFloatAlpha();
            if (m <= 0.0f)
                continue;

            auto* p = reinterpret_cast<juce::PixelARGB*> (dst.getPixelPointer (x, y));

            if (blend == Blend::normal)
            {
                p->blend (colour.withAlpha (m).getPixelARGB());
            }
            else
            {
                // Screen on premultiplied values: light is added and never darkens,
                // and a transparent pixel takes on the glow's own coverage.
                const auto screen = [m] (juce::uint8 d, float s) {
                    const auto v = (float) d / 255.0f, sm = s * m;
                    return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (255.0f * (v + sm - v * sm)));
                };
                const auto alpha = screen (p->getAlpha(), 1.0f);
                p->setARGB (alpha, juce::jmin (alpha, screen (p->getRed(), c.r)), juce::jmin (alpha, screen (p->getGreen(), c.g)),
                            juce::jmin (alpha, screen (p->getBlue(), c.b)));
            }
        }
    }
}

void shadeMask (Picture& picture, const juce::Image& mask, juce::Rectangle<int> area, const Shader& shader)
{
    auto& target = picture.pixels;
    area = area.getIntersection (target.getBounds());
    const juce::Image::BitmapData dst (target, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData src (mask, juce::Image::BitmapData::readOnly);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto m = *src.getPixelPointer (x, y);
            if (m == 0)
                continue;

            const auto at = picture.toDesign (x, y);
            const auto colour = shader (at.x, at.y);
            auto* p = reinterpret_cast<juce::PixelARGB*> (dst.getPixelPointer (x, y));
            p->blend (colour.withMultipliedAlpha ((float) m / 255.0f).getPixelARGB());
        }
    }
}

void softShadow (Picture& target, const juce::Path& shape, juce::Colour colour, float radius, juce::Point<float> offset)
{
    auto moved = shape;
    moved.applyTransform (juce::AffineTransform::translation (offset.x, offset.y));
    auto mask = renderMask (target, moved);
    blurMask (mask, radius * target.scale);
    compositeMask (target, mask, colour);
}

void softGlow (Picture& target, const juce::Path& shape, juce::Colour colour, float radius)
{
    auto mask = renderMask (target, shape);
    blurMask (mask, radius * target.scale);
    compositeMask (target, mask, colour, Blend::screen);
}

void outlineGlow (Picture& target, const juce::Path& shape, float thickness, juce::Colour colour, float radius)
{
    juce::Path stroke;
    juce::PathStrokeType (thickness).createStrokedPath (stroke, shape);
    softGlow (target, stroke, colour, radius);
}

void shadeShape (Picture& target, const juce::Path& shape, const Shader& shader)
{
    const auto mask = renderMask (target, shape);
    shadeMask (target, mask, (shape.getBounds() * target.scale).getSmallestIntegerContainer().expanded (1), shader);
}

//==============================================================================
juce::Path textPath (const juce::String& text, float height, bool bold, juce::Rectangle<float> box,
                     juce::Justification justification, float extraKerning)
{
    const auto font = veldtone::makeFont (height, bold ? juce::Font::bold : juce::Font::plain).withExtraKerningFactor (extraKerning);
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification, 1, 1.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

juce::Path roundedRect (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

} // namespace artwork
