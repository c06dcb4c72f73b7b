#pragma once

// The four skin images, drawn from the editor's design canvas so that every
// control, caption and bar lands where the editor puts it. Each is drawn in
// design coordinates and made at any scale by the same code: the committed
// files are the 1x pictures and, for displays of twice the density, the 2x ones.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace artwork
{

inline constexpr int logoWidth = 1400;
inline constexpr int logoHeight = 340;

/** The pictures at scale pixels per design pixel. */
juce::Image drawCosmicBackground (float scale);
juce::Image drawCosmicLogo (float scale);
juce::Image drawWoodenBackground (float scale);
juce::Image drawWoodenLogo (float scale);

/** The label of wooden bar i as the background draws it, and the plate it lies
    on, in design coordinates. */
juce::Path woodenBarLabel (int index);
juce::Rectangle<float> woodenBarLabelPlate (int index);

//==============================================================================
/** One committed artwork file. */
struct ArtworkFile
{
    enum class Kind { cosmicBackground, cosmicLogo, woodenBackground, woodenLogo };

    Kind kind;
    int scale;              // 1 or 2
    juce::String fileName;  // in the resources folder
    juce::String skin;      // "cosmic" or "wooden"
};

/** Every file the generator writes: each picture at 1x, then at 2x ("..._2x"). */
std::vector<ArtworkFile> artworkFiles();

/** The file's bytes as the generator writes them: the same on every run. */
juce::MemoryBlock encodeArtworkFile (const ArtworkFile& file);

/** A non-interlaced PNG: RGB when the image has no alpha channel, RGBA otherwise. */
juce::MemoryBlock encodePng (const juce::Image& image);

/** A progressive three-component JPEG. */
juce::MemoryBlock encodeProgressiveJpeg (const juce::Image& image, int quality);

} // namespace artwork
