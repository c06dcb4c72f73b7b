#include "rendering/Decoration.h"

#include "rendering/ConfinedClip.h"
#include "rendering/Palette.h"

#include <optional>

namespace veldtone
{

void drawStarField (juce::Graphics& g, juce::Rectangle<float> area, int seed, int count, float maxAlpha)
{
    if (count <= 0)
        return;

    juce::Random random ((juce::int64) seed);
    std::optional<juce::Colour> starColour;

    for (int s = 0; s < count; ++s)
    {
        const auto f1 = random.nextFloat();
        const auto f2 = random.nextFloat();
        const auto f3 = random.nextFloat();
        const auto f4 = random.nextFloat();

        const auto x = area.getX() + area.getWidth() * f1;
        const auto y = area.getY() + area.getHeight() * f2;
        const auto d = 0.45f + 1.55f * f3;
        const auto alpha = juce::jlimit (0.08f, maxAlpha, 0.12f + maxAlpha * f4);

        const auto sparkles = d > 1.45f && s % 4 == 0;
        const auto r = 1.6f * d;

        // A star outside the clip (painting one band of a picture) is passed
        // by without building its paths: the cross's lines are 0.6 px thick,
        // and a pixel more takes in the antialiased edge. A star inside it is
        // drawn within that reach, its paths' tables as tall as the star.
        const auto reach = (sparkles ? r + 0.3f : d / 2.0f) + 1.0f;
        const ConfinedClip confined (g, juce::Rectangle<float> (x - reach, y - reach, 2.0f * reach, 2.0f * reach).getSmallestIntegerContainer());
        if (! confined.anythingVisible())
            continue;

        const auto& base = (s % 5 == 0) ? Palette::cyan : (s % 7 == 0) ? Palette::magenta : Palette::starlight;
        starColour = base.withAlpha (alpha);
        g.setColour (*starColour);
        g.fillEllipse (x - d / 2.0f, y - d / 2.0f, d, d);

        if (sparkles)
        {
            g.drawLine (x - r, y, x + r, y, 0.6f);
            g.drawLine (x, y - r, x, y + r, 0.6f);
        }
    }

    // Each star's colour went with its confined clip.
    if (starColour)
        g.setColour (*starColour);
}

void fillGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float alpha)
{
    const auto centre = area.getCentre();
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (alpha), centre,
                                             juce::Colour (0x00000000u), { area.getRight(), centre.y }, true));
    g.fillEllipse (area);
}

} // namespace veldtone
