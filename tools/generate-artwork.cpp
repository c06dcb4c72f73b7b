// Draws the four skin images into a resources folder, each at 1x and at 2x
// (the "_2x" files, for displays of twice the density):
//
//   generate-artwork <resources folder> [cosmic|wooden]
//
// The pictures are fully deterministic (seeded noise, fixed fonts of the
// framework's default typeface), so running it again reproduces the committed
// files byte for byte. Every position comes from the editor's design canvas,
// and both sizes are drawn by the same code from it.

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
    for (const auto& file : artwork::artworkFiles())
    {
        if (only.isNotEmpty() && only != file.skin)
            continue;

        const auto target = folder.getChildFile (file.fileName);
        const auto bytes = artwork::encodeArtworkFile (file);
        const auto written = ! bytes.isEmpty() && target.replaceWithData (bytes.getData(), bytes.getSize());
        std::cout << (written ? "wrote " : "FAILED ") << target.getFullPathName() << "\n";
        ok = ok && written;
    }

    return ok ? 0 : 1;
}
