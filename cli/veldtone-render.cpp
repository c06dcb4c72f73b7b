// veldtone-render: plays a Standard MIDI File through the instrument and
// writes a WAV file. See cli/render/CommandLine.h and --help.
#include "cli/render/CommandLine.h"

#include <juce_events/juce_events.h>

int main (int argc, char* argv[])
{
    // The parameter tree wants a message manager; no window is ever opened.
    const juce::ScopedJuceInitialiser_GUI juce;
    return veldtone::render::runCommandLine (argc, argv);
}
