// Draws the four skin images into a resources folder:
//
//   generate-artwork <resources folder> [cosmic|wooden]
//
// The pictures are fully deterministic (seeded noise, fixed fonts of the
// framework's default typeface), so running it again reproduces the committed
// files. Every position comes from the editor's design canvas.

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
