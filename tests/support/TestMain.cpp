// Test entry point shared by every test program: the framework's GUI and
// message manager are set up once, on this (the message) thread.
//
// Every test program runs with HOME pointing at a fresh temporary folder, so
// nothing a test does (an editor reading or writing its settings file, say)
// can touch the real user's files.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    std::string home = "/tmp/veldtone-test-home-XXXXXX";
    if (mkdtemp (home.data()) == nullptr)
        return 2;

    setenv ("HOME", home.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
