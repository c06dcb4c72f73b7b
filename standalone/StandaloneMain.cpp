// The standalone program's entry point. It answers --help and --version
// without starting anything, makes libjack quiet before the audio device
// manager first looks for a JACK server (see QuietJack.h), then runs the
// framework's own standalone application as its own entry point would.

#include "standalone/QuietJack.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstring>

// Defined by the framework's standalone wrapper: creates its application.
juce::JUCEApplicationBase* juce_CreateApplication();

namespace
{
const char* const usage =
    "Veldtone " VELDTONE_VERSION_STRING "\n"
    "A mallet instrument of thirteen recorded tuned bars, played from MIDI or\n"
    "with the mouse, in a window of its own.\n"
    "\n"
    "usage: Veldtone [options]\n"
    "\n"
    "  -h, --help            show this text\n"
    "  --version             show the version\n"
    "\n"
    "The audio and MIDI devices (ALSA or JACK) are chosen in the window's Options\n"
    "menu, which also saves and loads the instrument's state.\n";

// -1 to go on and start, else the exit code. The first argument decides:
// the program takes no other.
int answerCommandLine (int argc, char* argv[])
{
    if (argc < 2)
        return -1;

    const char* const argument = argv[1];

    if (std::strcmp (argument, "--help") == 0 || std::strcmp (argument, "-h") == 0)
    {
        std::fputs (usage, stdout);
        return 0;
    }

    if (std::strcmp (argument, "--version") == 0)
    {
        std::puts (VELDTONE_VERSION_STRING);
        return 0;
    }

    std::fprintf (stderr, "Veldtone: unknown option '%s' (see --help)\n", argument);
    return 2;
}
} // namespace

int main (int argc, char* argv[])
{
    if (const auto exitCode = answerCommandLine (argc, argv); exitCode >= 0)
        return exitCode;

    veldtone::standalone::quietenJack();
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
