#pragma once

// Every test program (tests/support/TestMain.cpp, and the hosting programs
// with mains of their own) runs in a scratch folder of its own, made at
// start below the temporary directory it was given (TMPDIR, else /tmp) and
// removed with all it holds at exit. HOME points at its home/, so nothing a
// test does (an editor reading or writing its settings file, say) can touch
// the real user's files; TMPDIR at its tmp/, so whatever the program, the
// framework or a program it starts leaves in the temporary directory goes
// with it: the framework's LV2 hosting, for one, writes a folder of LV2
// bundles there that it removes only when its format is destroyed, which a
// program that keeps its format to the end never does. It is still a real
// temporary directory, on the file system of the one given.
//
// Set up before anything reads the environment (before the framework is
// initialised, before any thread starts).

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace veldtone::testing
{

class ScratchFolder
{
public:
    /** The prefix of the folder's name; HOME is its home/, TMPDIR its tmp/. */
    static constexpr const char* namePrefix = "veldtone-test-";

    ScratchFolder()
    {
        const char* given = std::getenv ("TMPDIR");
        const std::string parent = given != nullptr && given[0] == '/' ? given : "/tmp";
        std::string pattern = parent + "/" + namePrefix + "XXXXXX";

        if (mkdtemp (pattern.data()) == nullptr)
            return;

        path = pattern;
        const auto home = path + "/home";
        const auto temporary = path + "/tmp";

        if (mkdir (home.c_str(), 0700) != 0 || mkdir (temporary.c_str(), 0700) != 0)
            return;

        setenv ("HOME", home.c_str(), 1);
        setenv ("TMPDIR", temporary.c_str(), 1);

        for (const auto* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
            unsetenv (variable);

        ready = true;
    }

    ~ScratchFolder()
    {
        if (! path.empty())
            juce::File (juce::String (path)).deleteRecursively();
    }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    /** False when the folder could not be made: the program should not run. */
    bool isReady() const noexcept { return ready; }

private:
    std::string path;
    bool ready = false;
};

/** True when HOME is the home/ of a scratch folder. */
inline bool homeIsScratch()
{
    const char* home = std::getenv ("HOME");

    if (home == nullptr)
        return false;

    const juce::File folder { juce::String (home) };
    return folder.getFileName() == "home"
        && folder.getParentDirectory().getFileName().startsWith (ScratchFolder::namePrefix);
}

} // namespace veldtone::testing
