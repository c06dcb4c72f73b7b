#pragma once

/** The wooden logo picture is a board with rounded corners on a dark ground
    (the JPEG has no transparency): the picture's size, and the board's inset
    and corner radius in its pixels. The painting shows only the board; the
    artwork generator draws the board to these numbers. */
namespace veldtone::woodenLogoBoard
{
inline constexpr int width = 1400, height = 340;
inline constexpr float inset = 10.0f, corner = 26.0f;
} // namespace veldtone::woodenLogoBoard
