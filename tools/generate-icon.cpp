// Draws the standalone application's desktop icon: seven tuned bars on two
// rails with a mallet, on the cosmic skin's night-blue tile. Deterministic:
// the same pixels on every run.
//
//   generate-icon packaging/veldtone.png     writes the icon (256 x 256 PNG)
//   generate-icon --check packaging/veldtone.png
//                                            exits 1 when the file's pixels
//                                            differ from a fresh drawing
#include "rendering/Palette.h"
#include "tools/ToolArguments.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdio>

namespace
{
// Side of the square image in pixels. Measures in drawIcon are on a 256-unit grid and multiplied
// by s, so at 256 one unit is one pixel; at 512 s would be 2 and the picture would keep its
// proportions.
constexpr int iconSize = 256;

juce::Image drawIcon()
{
    // Starts cleared, so the 8-unit margin and the tile's rounded corners stay transparent. The
    // software image type uses the framework's own renderer instead of the platform's.
    juce::Image image (juce::Image::ARGB, iconSize, iconSize, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    const auto s = (float) iconSize / 256.0f;
    const auto tile = juce::Rectangle<float> (8.0f, 8.0f, 240.0f, 240.0f) * s;

    // The tile: a night sky with a violet glow behind the bars.
    g.setGradientFill (juce::ColourGradient (Palette::indigo, tile.getCentreX(), tile.getY(),
                                             Palette::midnight, tile.getCentreX(), tile.getBottom(), false));
    g.fillRoundedRectangle (tile, 44.0f * s);

    // Radial, with the second point setting a radius of 110 units. Both ends are the same violet
    // and only the alpha falls to zero, so the second fill of the tile leaves no visible edge.
    juce::ColourGradient glow (Palette::violet.withAlpha (0.55f), tile.getCentreX(), 120.0f * s,
                               Palette::violet.withAlpha (0.0f), tile.getCentreX() + 110.0f * s, 120.0f * s, true);
    g.setGradientFill (glow);
    g.fillRoundedRectangle (tile, 44.0f * s);

    g.setColour (Palette::cyan.withAlpha (0.7f));
    // A stroke is centred on its path, so insetting by half of its 3 units puts its outer edge on
    // the tile's edge.
    g.drawRoundedRectangle (tile.reduced (1.5f * s), 43.0f * s, 3.0f * s);

    // Seven bars, longest (lowest) on the left, on two rails.
    constexpr int numBars = 7;
    const auto barWidth = 20.0f * s;
    const auto gap = 8.0f * s;
    // Centres the row on x = 128: 7 * 20 + 6 * 8 = 188 units, so the bars run from 34 to 222.
    const auto left = 128.0f * s - (numBars * barWidth + (numBars - 1) * gap) * 0.5f;
    const auto centreY = 124.0f * s;

    g.setColour (Palette::walnut);
    // Seven pitches of 28 plus 12 give 208 units, from 24 to 232, so the rails stick out 10 units
    // on both sides. They are drawn before the bars, which then lie over them.
    g.fillRoundedRectangle (juce::Rectangle<float> (left - 10.0f * s, centreY - 52.0f * s, numBars * (barWidth + gap) + 12.0f * s, 7.0f * s), 3.0f * s);
    g.fillRoundedRectangle (juce::Rectangle<float> (left - 10.0f * s, centreY + 30.0f * s, numBars * (barWidth + gap) + 12.0f * s, 7.0f * s), 3.0f * s);

    for (int i = 0; i < numBars; ++i)
    {
        // From 150 units down to 84. Bars share one centre line, so each step takes 5.5 units off
        // both ends.
        const auto length = (150.0f - 11.0f * (float) i) * s;
        const auto bar = juce::Rectangle<float> (left + (float) i * (barWidth + gap), centreY - length * 0.5f, barWidth, length);

        g.setGradientFill (juce::ColourGradient (Palette::cream, bar.getX(), bar.getY(),
                                                 Palette::brass.darker (0.35f), bar.getRight(), bar.getY(), false));
        g.fillRoundedRectangle (bar, 6.0f * s);
        g.setColour (Palette::amber.darker (0.6f));
        g.drawRoundedRectangle (bar, 6.0f * s, 1.5f * s);

        // The two nodes where a bar rests on its rails.
        g.setColour (Palette::ebony.withAlpha (0.8f));
        // Fractions of the bar's own length: on the 150-unit bar the dots sit 33 and 117 units
        // from its top, and they move closer together as the bars shorten.
        for (const auto node : { 0.22f, 0.78f })
            g.fillEllipse (juce::Rectangle<float> (5.0f * s, 5.0f * s).withCentre ({ bar.getCentreX(), bar.getY() + node * length }));
    }

    // A mallet striking the fourth bar, with a cyan ring where it lands.
    const auto strike = juce::Point<float> (left + 3.0f * (barWidth + gap) + barWidth * 0.5f, centreY + 4.0f * s);
    g.setColour (Palette::cyan.withAlpha (0.85f));
    // The strike point works out at (128, 128), the middle of the tile.
    g.drawEllipse (juce::Rectangle<float> (46.0f * s, 46.0f * s).withCentre (strike), 3.0f * s);
    g.setColour (Palette::cyan.withAlpha (0.4f));
    g.drawEllipse (juce::Rectangle<float> (72.0f * s, 72.0f * s).withCentre (strike), 2.0f * s);

    // The head lands at (158, 170) and the shaft ends at (220, 232), still inside the tile's
    // rounded corner. The shaft is stroked first so that the head covers its upper end.
    const auto head = strike.translated (30.0f * s, 42.0f * s);
    juce::Path shaft;
    shaft.startNewSubPath (head);
    shaft.lineTo (head.translated (62.0f * s, 62.0f * s));
    g.setColour (Palette::walnut.brighter (0.2f));
    g.strokePath (shaft, juce::PathStrokeType (7.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Palette::magenta);
    g.fillEllipse (juce::Rectangle<float> (30.0f * s, 30.0f * s).withCentre (head));
    g.setColour (Palette::starlight.withAlpha (0.7f));
    g.fillEllipse (juce::Rectangle<float> (9.0f * s, 9.0f * s).withCentre (head.translated (-6.0f * s, -6.0f * s)));

    return image;
}

// Exact comparison without tolerance: one channel off by one step in one pixel is a mismatch.
// Sizes are compared first, so the loops stay within both images.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;

    return true;
}

// Returns the exit code along with printing, so main can leave with "return fail (...)".
int fail (const juce::String& message)
{
    std::fprintf (stderr, "generate-icon: %s\n", message.toRawUTF8());
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    const char* const usage =
        "usage: generate-icon [--check] FILE.png\n"
        "Writes the desktop icon (256 x 256 PNG) to FILE.png; with --check, exits 1\n"
        "when the file's pixels differ from a fresh drawing.\n";
    const auto arguments = veldtone::tools::parseToolArguments (argc, argv, usage, 1, 1, { "--check" });

    if (arguments.exitCode >= 0)
        return arguments.exitCode;

    const juce::ScopedJuceInitialiser_GUI juce;
    const bool check = arguments.has ("--check");
    // A relative path counts from the working directory and an absolute one is taken as it is. The
    // UTF-8 wrapper keeps names outside ASCII intact.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::CharPointer_UTF8 (arguments.operands[0].c_str()));
    juce::MemoryOutputStream png;

    if (! juce::PNGImageFormat().writeImageToStream (drawIcon(), png))
        return fail ("cannot encode the icon");

    if (check)
    {
        // Compared as decoded pixels, so that another zlib's compression of
        // the same picture still matches.
        const auto stored = juce::ImageFileFormat::loadFrom (file);
        // The fresh drawing goes through PNG too. The image holds premultiplied colours and PNG
        // does not, so translucent edge pixels may round differently on the way; decoding both
        // sides gives both the same rounding.
        const auto fresh = juce::ImageFileFormat::loadFrom (png.getData(), png.getDataSize());

        if (! stored.isValid())
            return fail ("cannot read " + file.getFullPathName());

        // A decoder may pick another pixel format for a file without transparency, so both are
        // brought to ARGB first.
        return samePixels (fresh.convertedToFormat (juce::Image::ARGB), stored.convertedToFormat (juce::Image::ARGB))
                   ? 0
                   : fail (file.getFullPathName() + " differs from the drawing: run generate-icon " + file.getFullPathName());
    }

    if (! file.replaceWithData (png.getData(), png.getDataSize()))
        return fail ("cannot write " + file.getFullPathName());

    return 0;
}
