// Writes the thirteen bar recordings into a resources folder:
//
//   generate-samples <resources folder>
//
// The recordings are synthesised deterministically, so running it again
// reproduces the committed files byte for byte.

#include "tools/ToolArguments.h"
#include "tools/generate-samples/BarRecording.h"

#include <iostream>

int main (int argc, char** argv)
{
    const char* const usage =
        "usage: generate-samples <resources folder>\n"
        "Writes the thirteen bar recordings into the folder.\n";
    const auto arguments = veldtone::tools::parseToolArguments (argc, argv, usage, 1, 1);

    if (arguments.exitCode >= 0)
        return arguments.exitCode;

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::CharPointer_UTF8 (arguments.operands[0].c_str())));
    folder.createDirectory();

    bool ok = true;

    for (size_t i = 0; i < veldtone::barRecordings.size(); ++i)
    {
        const auto file = folder.getChildFile (veldtone::recordings::recordingFileName (i));
        const auto wav = veldtone::recordings::makeBarRecordingWav (i);
        const bool written = file.replaceWithData (wav.getData(), wav.getSize());
        std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
        ok = ok && written;
    }

    return ok ? 0 : 1;
}
