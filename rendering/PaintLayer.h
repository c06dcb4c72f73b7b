#pragma once

namespace veldtone
{

/** What a part of the procedural picture draws: all of it in its own order,
    or only its fills, strokes and images (which may be painted on several
    threads at once), or only its text. */
enum class PaintLayer
{
    everything,
    shapes,
    text
};

inline constexpr bool drawsShapes (PaintLayer layer) noexcept { return layer != PaintLayer::text; }
inline constexpr bool drawsText (PaintLayer layer) noexcept { return layer != PaintLayer::shapes; }

} // namespace veldtone
