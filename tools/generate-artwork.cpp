// Draws the four skin images into a resources folder, each at 1x and at 2x
// (the "_2x" files, for displays of twice the density):
//
//   generate-artwork <resources folder> [cosmic|wooden]
//
// The pictures are fully deterministic (seeded noise, fixed fonts of the
// framework's default typeface), so running it again reproduces the committed
// files byte for byte. Every position comes from the editor's design canvas,
// and both sizes are drawn by the same code from it.

#include "tools/ToolArguments.h"
#include "tools/artwork/Artwork.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    const char* const usage =
        "usage: generate-artwork <resources folder> [cosmic|wooden]\n"
        "Draws the four skin images (both skins, or the one named) into the folder.\n";
    const auto arguments = veldtone::tools::parseToolArguments (argc, argv, usage, 1, 2);

    if (arguments.exitCode >= 0)
        return arguments.exitCode;

    const auto& operands = arguments.operands;

    if (operands.size() == 2 && operands[1] != "cosmic" && operands[1] != "wooden")
        return veldtone::tools::refuseUsage (usage);

    juce::ScopedJuceInitialiser_GUI framework;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::CharPointer_UTF8 (operands[0].c_str())));
    folder.createDirectory();
    const juce::String only = operands.size() > 1 ? operands[1] : "";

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
