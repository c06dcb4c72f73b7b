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
juce::File* scratchFile = nullptr;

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
    scratchFile = new juce::File (juce::File::createTempFile ("ui-settings.xml"));
    // Not left in the temporary directory when the run ends (libFuzzer's
    // runs end through exit()).
    std::atexit ([] { scratchFile->deleteFile(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Only text that is strictly UTF-8 ever becomes a String; the file is
    // read whatever it holds.
    if (const auto text = veldtone::utf8Text (data, size))
        check (veldtone::readUiSettings (*text));

    if (! scratchFile->replaceWithData (data, size))
        fail ("cannot write the scratch file");

    const auto fromFile = veldtone::readUiSettings (*scratchFile);
    check (fromFile);

    return 0;
}
