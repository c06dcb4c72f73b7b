// Draws the four skin images into a resources folder:
//
//   generate-artwork <resources folder> [cosmic|wooden]
//
// The pictures are fully deterministic (seeded noise, fixed fonts of the
// framework's default typeface), so running it again reproduces the committed
// files. Every position comes from the editor's design canvas.

#include "tools/artwork/Artwork.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: generate-artwork <resources folder> [cosmic|wooden]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();
    const juce::String only = argc > 2 ? argv[2] : "";

    bool ok = true;
    const auto report = [&] (const char* name, bool written) {
        std::cout << (written ? "wrote " : "FAILED ") << folder.getChildFile (name).getFullPathName() << "\n";
        ok = ok && written;
    };

    if (only.isEmpty() || only == "cosmic")
    {
        report ("cosmic_interface_bg.png", artwork::writePng (artwork::drawCosmicBackground(), folder.getChildFile ("cosmic_interface_bg.png")));
        report ("cosmic_logo.png", artwork::writePng (artwork::drawCosmicLogo(), folder.getChildFile ("cosmic_logo.png")));
    }

    if (only.isEmpty() || only == "wooden")
    {
        report ("wooden_interface_bg.png", artwork::writePng (artwork::drawWoodenBackground(), folder.getChildFile ("wooden_interface_bg.png")));
        report ("wooden_logo.jpg", artwork::writeProgressiveJpeg (artwork::drawWoodenLogo(), folder.getChildFile ("wooden_logo.jpg"), 92));
    }

    return ok ? 0 : 1;
}
