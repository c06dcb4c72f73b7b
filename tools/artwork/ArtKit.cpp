#include "tools/artwork/ArtKit.h"

#include "rendering/JuceCompat.h"

#include <cmath>
#include <cstring>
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

struct Gradient
{
    float x, y;
};

// Sixteen directions evenly round the circle, made once. (A plain array:
// noise() reads four of them for every value it gives.)
struct GradientTable
{
    Gradient directions[16];

    GradientTable() noexcept
    {
        for (int i = 0; i < 16; ++i)
        {
            const auto a = juce::MathConstants<float>::twoPi * ((float) i + 0.5f) / 16.0f;
            directions[i] = { std::cos (a), std::sin (a) };
        }
    }
};

const Gradient* gradients() noexcept
{
    static const GradientTable table;
    return table.directions;
}

float fade (float t) noexcept { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float dot (const Gradient& g, float dx, float dy) noexcept { return g.x * dx + g.y * dy; }
} // namespace

float noise (float x, float y, int seed) noexcept
{
    const auto fx = std::floor (x), fy = std::floor (y);
    const auto ix = (int) fx, iy = (int) fy;
    const auto dx = x - fx, dy = y - fy;
    const auto u = fade (dx), v = fade (dy);

    const auto* g = gradients();
    const auto n00 = dot (g[hashPoint (ix, iy, seed) & 15u], dx, dy);
    const auto n10 = dot (g[hashPoint (ix + 1, iy, seed) & 15u], dx - 1.0f, dy);
    const auto n01 = dot (g[hashPoint (ix, iy + 1, seed) & 15u], dx, dy - 1.0f);
    const auto n11 = dot (g[hashPoint (ix + 1, iy + 1, seed) & 15u], dx - 1.0f, dy - 1.0f);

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

juce::Image Picture::blankMask() const
{
    for (auto& mask : masks)
    {
        if (mask.getReferenceCount() == 1)
        {
            const juce::Image::BitmapData data (mask, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < data.height; ++y)
                std::memset (data.getLinePointer (y), 0, (size_t) data.width);
            return mask;
        }
    }

    masks.emplace_back (juce::Image::SingleChannel, pixels.getWidth(), pixels.getHeight(), true);
    return masks.back();
}

juce::Image renderMask (const Picture& target, const juce::Path& shape)
{
    auto mask = target.blankMask();
    juce::Graphics g (mask);
    g.setColour (juce::Colours::white);
    g.fillPath (target.toPixels (shape));
    return mask;
}

namespace
{
// A blurred mask while its passes run, kept only where it can differ from its
// surroundings: a box of values, zero to the left of it and above it, and every
// row (column) going on to the right (bottom) edge of the image with the box's
// last value on that row (column). A mask is zero outside its shape, so a box
// around the shape with one zero column and row beyond it describes it exactly.
//
// The passes keep that form without changing a single number. Where a pass's
// window holds only zeros its running sum is exactly zero, so the values left
// of (above) the grown box stay zero; where the window holds only the repeated
// last value, the running sum adds and removes the same number and so stays as
// it is: the values beyond the grown box repeat its last one. That running sum
// is not always zero (adding and removing the same fractions can leave a
// rounding residue behind), which is why the tails repeat a value instead of
// being taken as zero. The rows (columns) outside the box are zeros or copies
// of its last one, and a pass turns them into zeros or copies of its new last
// one, so a pass works only on the box's own lines.
struct BlurField
{
    std::vector<float> values; // w * h, row by row
    int x = 0, y = 0, w = 0, h = 0;

    float* row (int i) noexcept { return values.data() + (size_t) i * (size_t) w; }
    const float* row (int i) const noexcept { return values.data() + (size_t) i * (size_t) w; }

    void resize (int newX, int newY, int newW, int newH)
    {
        x = newX;
        y = newY;
        w = newW;
        h = newH;
        values.resize ((size_t) w * (size_t) h);
    }
};

// One box pass: every value becomes the mean of the 2 * radius + 1 values
// around it along a row (or a column), the end values standing in beyond the
// ends. Both directions keep one running sum per line and add and remove the
// values in the same order, so they give the same numbers; the columns are
// summed side by side, a row at a time, which keeps the memory reads in order.
// The sums start where the window last holds only zeros (a sum of exactly
// zero), or at the image's edge, and end where the window has taken in the
// box's last value.
void horizontalPass (const BlurField& in, BlurField& out, int imageWidth, int radius, std::vector<float>& padded)
{
    const auto window = (float) (2 * radius + 1);
    const auto right = juce::jmin (imageWidth, in.x + in.w + radius + 1);
    out.resize (juce::jmax (0, in.x - radius), in.y, right - juce::jmax (0, in.x - radius), in.h);

    // The first window of the sum: the one just before the box's reach, or the
    // one at the image's left edge.
    const auto first = juce::jmax (0, in.x - radius - 1);
    const auto ends = (size_t) (right - first + 2 * radius + 1);
    padded.resize (ends);

    for (int y = 0; y < in.h; ++y)
    {
        const auto* source = in.row (y);
        const auto valueAt = [&] (int i) {
            i = juce::jlimit (0, imageWidth - 1, i);
            return i < in.x ? 0.0f : source[juce::jmin (i - in.x, in.w - 1)];
        };
        for (size_t i = 0; i < ends; ++i)
            padded[i] = valueAt (first - radius + (int) i);

        float sum = 0.0f;
        if (first == 0)
            for (int i = 0; i <= 2 * radius; ++i)
                sum += padded[(size_t) i];

        auto* target = out.row (y) - out.x;
        for (int i = first; i < right; ++i)
        {
            if (i >= out.x)
                target[i] = sum / window;
            const auto k = (size_t) (i - first);
            sum += padded[k + (size_t) (2 * radius + 1)] - padded[k];
        }
    }
}

void verticalPass (const BlurField& in, BlurField& out, int imageHeight, int radius, std::vector<float>& sums, std::vector<float>& zeros)
{
    const auto window = (float) (2 * radius + 1);
    const auto bottom = juce::jmin (imageHeight, in.y + in.h + radius + 1);
    out.resize (in.x, juce::jmax (0, in.y - radius), in.w, bottom - juce::jmax (0, in.y - radius));

    const auto width = (size_t) in.w;
    zeros.assign (width, 0.0f);
    const auto rowOf = [&] (int y) {
        y = juce::jlimit (0, imageHeight - 1, y);
        return y < in.y ? zeros.data() : in.row (juce::jmin (y - in.y, in.h - 1));
    };

    const auto first = juce::jmax (0, in.y - radius - 1);
    sums.assign (width, 0.0f);
    if (first == 0)
    {
        for (int i = -radius; i <= radius; ++i)
        {
            const auto* row = rowOf (i);
            for (size_t x = 0; x < width; ++x)
                sums[x] += row[x];
        }
    }

    for (int y = first; y < bottom; ++y)
    {
        const auto* entering = rowOf (y + radius + 1);
        const auto* leaving = rowOf (y - radius);
        if (y >= out.y)
        {
            auto* target = out.row (y - out.y);
            for (size_t x = 0; x < width; ++x)
                target[x] = sums[x] / window;
        }
        for (size_t x = 0; x < width; ++x)
            sums[x] += entering[x] - leaving[x];
    }
}

// The rows of the mask holding anything but zeros, and the columns of those.
juce::Rectangle<int> coveredArea (const juce::Image::BitmapData& pixels)
{
    const std::vector<juce::uint8> empty ((size_t) pixels.width, 0);
    int left = pixels.width, right = 0, top = pixels.height, bottom = 0;

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* line = pixels.getLinePointer (y);
        if (std::memcmp (line, empty.data(), empty.size()) == 0)
            continue;

        top = juce::jmin (top, y);
        bottom = y + 1;
        int x = 0;
        while (line[x] == 0)
            ++x;
        left = juce::jmin (left, x);
        x = pixels.width - 1;
        while (line[x] == 0)
            --x;
        right = juce::jmax (right, x + 1);
    }

    return top < bottom ? juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom) : juce::Rectangle<int>();
}
} // namespace

void blurMask (juce::Image& mask, float radius)
{
    const auto width = mask.getWidth(), height = mask.getHeight();

    // Three box passes of this half-width approach a Gaussian of sigma = radius / 2.
    const auto sigma = radius * 0.5f;
    const auto box = juce::jmax (0, (int) std::lround ((std::sqrt (4.0f * sigma * sigma + 1.0f) - 1.0f) / 2.0f));

    const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readWrite);
    const auto covered = coveredArea (pixels);
    if (box == 0 || covered.isEmpty())
        return; // (the passes would give back the same bytes)

    // One column and row of zeros beyond the covered area: the values the
    // field repeats to the right and below.
    const auto area = covered.withRight (juce::jmin (width, covered.getRight() + 1)).withBottom (juce::jmin (height, covered.getBottom() + 1));
    BlurField field, other;
    field.resize (area.getX(), area.getY(), area.getWidth(), area.getHeight());
    for (int y = 0; y < field.h; ++y)
    {
        const auto* line = pixels.getLinePointer (field.y + y) + field.x;
        auto* values = field.row (y);
        for (int x = 0; x < field.w; ++x)
            values[x] = (float) line[x];
    }

    std::vector<float> padded, sums, zeros;
    for (int pass = 0; pass < 3; ++pass)
    {
        horizontalPass (field, other, width, box, padded);
        verticalPass (other, field, height, box, sums, zeros);
    }

    const auto toByte = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v)); };
    for (int y = 0; y < height; ++y)
    {
        auto* line = pixels.getLinePointer (y);
        if (y < field.y)
        {
            std::memset (line, 0, (size_t) width);
            continue;
        }

        const auto* values = field.row (juce::jmin (y - field.y, field.h - 1));
        std::memset (line, 0, (size_t) field.x);
        for (int x = 0; x < field.w; ++x)
            line[field.x + x] = toByte (values[x]);
        std::memset (line + field.x + field.w, toByte (values[field.w - 1]), (size_t) (width - field.x - field.w));
    }
}

void compositeMask (Picture& picture, const juce::Image& mask, juce::Colour colour, Blend blend)
{
    auto& target = picture.pixels;
    const juce::Image::BitmapData dst (target, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData src (mask, juce::Image::BitmapData::readOnly);
    const auto c = toRgb (colour);
    const auto alpha = colour.getFloatAlpha();
    const auto width = target.getWidth(), height = target.getHeight();
    const std::vector<juce::uint8> empty ((size_t) width, 0);

    for (int y = 0; y < height; ++y)
    {
        const auto* coverageLine = src.getLinePointer (y);
        if (std::memcmp (coverageLine, empty.data(), empty.size()) == 0)
            continue; // most rows of a shadow or a glow lie outside it

        auto* line = reinterpret_cast<juce::PixelARGB*> (dst.getLinePointer (y));

        for (int x = 0; x < width; ++x)
        {
            const auto coverage = coverageLine[x];
            if (coverage == 0)
                continue;

            const auto m = (float) coverage / 255.0f * alpha;
            if (m <= 0.0f)
                continue;

            auto* p = line + x;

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
                const auto a = screen (p->getAlpha(), 1.0f);
                p->setARGB (a, juce::jmin (a, screen (p->getRed(), c.r)), juce::jmin (a, screen (p->getGreen(), c.g)),
                            juce::jmin (a, screen (p->getBlue(), c.b)));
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
        const auto* coverageLine = src.getLinePointer (y);
        auto* line = reinterpret_cast<juce::PixelARGB*> (dst.getLinePointer (y));

        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto m = coverageLine[x];
            if (m == 0)
                continue;

            const auto at = picture.toDesign (x, y);
            const auto colour = shader (at.x, at.y);
            line[x].blend (colour.withMultipliedAlpha ((float) m / 255.0f).getPixelARGB());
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
