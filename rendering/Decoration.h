#pragma once

#include <juce_graphics/juce_graphics.h>

/** The cosmic skin's scattered stars and soft coloured glows.

    Every scatter is driven by a fixed seed and a generator made afresh on each
    call, so a repaint draws exactly the same stars in exactly the same places.
*/
namespace veldtone
{

/** Four ASCII characters packed into one 32-bit seed, the first character in
    the highest byte: fourCharSeed ("VELD"). */
constexpr int fourCharSeed (const char (&text)[5]) noexcept
{
    return (int) (((unsigned) (unsigned char) text[0] << 24) | ((unsigned) (unsigned char) text[1] << 16)
                  | ((unsigned) (unsigned char) text[2] << 8) | (unsigned) (unsigned char) text[3]);
}

/** Draws count seeded stars inside area: small dots in cyan (every fifth),
    magenta (every seventh that is not a fifth) or starlight, with a cross-shaped
    sparkle on some of the larger ones. Alphas lie between 0.08 and maxAlpha.
    The first stars of a field do not depend on count, so a field that grows
    keeps its earlier stars. Leaves the star colour set on g. */
void drawStarField (juce::Graphics& g, juce::Rectangle<float> area, int seed, int count, float maxAlpha);

/** Fills the ellipse of area with a radial fade from colour at the given alpha
    in its centre to transparent at half the area's width. Leaves the gradient
    fill set on g. */
void fillGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float alpha);

} // namespace veldtone
