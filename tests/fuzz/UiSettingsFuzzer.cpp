// Feeds arbitrary bytes to the UI settings reader, as a file on disk and,
// when they are UTF-8, as text. Whatever the document holds, a reading gives
// a skin of 0 or 1 and a window size inside the editor's limits.
#include "editor/UiSettings.h"
#include "engine/TextDecoding.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
// The file the bytes are written to, under the same name every run, in the
// folder the fuzzer runs in: scripts/fuzz.sh gives each fuzzer a folder of its
// own (build/asan/fuzz/run/<fuzzer>/). A temporary file's random name, and a
// path as long as wherever the clone is, would change the sizes of the strings
// holding it from run to run and clone to clone, and so the heap's layout,
// whose addresses the mutations take up from the values the code compares;
// /proc/self/cwd names the folder in the same number of characters anywhere.
juce::File* scratchFile = nullptr;

void removeScratchFile()
{
    if (scratchFile != nullptr)
        (void) scratchFile->deleteFile();
}

void fail (const char* what)
{
    std::fprintf (stderr, "ui settings fuzzer: %s\n", what);
    std::abort();
}

void check (const veldtone::UiSettingsReading& reading)
{
    using namespace veldtone::WindowLimits;

    if (reading.defaultSkin != Skins::cosmic && reading.defaultSkin != Skins::wooden)
        fail ("a skin that is neither cosmic nor wooden");

    if (reading.windowSize.width < minWidth || reading.windowSize.width > maxWidth
        || reading.windowSize.height < minHeight || reading.windowSize.height > maxHeight)
        fail ("a window size outside the limits");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    scratchFile = new juce::File ("/proc/self/cwd/UiSettingsFuzzer-scratch.xml");
    std::atexit (removeScratchFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Only text that is strictly UTF-8 ever becomes a String; the file is
    // read whatever it holds.
    if (const auto text = veldtone::utf8Text (data, size))
        check (veldtone::readUiSettings (*text));

    // Written in place: replaceWithData would write a temporary file of a
    // random name beside it first.
    {
        juce::FileOutputStream out (*scratchFile);

        if (out.failedToOpen() || ! out.setPosition (0) || out.truncate().failed()
            || ! out.write (data, size))
            fail ("cannot write the scratch file");
    }

    const auto fromFile = veldtone::readUiSettings (*scratchFile);
    check (fromFile);

    return 0;
}
