#pragma once

#include "cli/render/OfflineRenderer.h"
#include "cli/render/WavOutput.h"

#include <utility>
#include <vector>

namespace veldtone::render
{

/** What the command line asks for. */
struct RenderRequest
{
    juce::File midiFile;
    juce::String outputPath; // an absolute path, or "-" for standard output
    juce::String program;  // name or index, empty for none
    juce::File stateFile;  // none when it is the default File
    juce::File scaleFile;  // a Scala .scl scale, none when default
    juce::File keymapFile; // a Scala .kbm keyboard map, none when default

    /** Parameter values from --set, by ID, in the order given; applied after
        the state and the program. */
    std::vector<std::pair<juce::String, float>> parameterValues;
    bool ignoreProgramChanges = false; // keep the start's program for the whole song
    RenderSettings settings;
    SampleFormat format = SampleFormat::int24;
    double maximumSeconds = 3600.0; // the longest render allowed
    bool showHelp = false;
    bool showVersion = false;
};

/** Reads the arguments (without the program name). Fails with a one-line
    reason for an unknown option, a missing or malformed value, or a missing
    input or output. Relative paths are taken from the current directory. */
juce::Result parseCommandLine (const juce::StringArray& arguments, RenderRequest& request);

juce::String usageText();

/** Runs the whole program: parses, loads the song and the state, renders,
    writes the file. Errors go to stderr as one line; returns the exit code
    (0 done, 1 a bad input or output, 2 a bad command line). */
int runCommandLine (const juce::StringArray& arguments);

/** The same for the arguments as main receives them (the first being the
    program's name). An argument that is not strictly UTF-8 text is a bad
    command line: it is refused before it becomes a String. */
int runCommandLine (int argc, const char* const* argv);

} // namespace veldtone::render
