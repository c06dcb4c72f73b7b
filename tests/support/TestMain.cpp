// Test entry point shared by every test program: the framework's GUI and
// message manager are set up once, on this (the message) thread.
//
// Every test program runs in a scratch folder of its own, HOME and TMPDIR
// pointing into it, removed at exit (see ScratchFolder.h): nothing a test
// does can touch the real user's files or leave anything in the temporary
// directory.
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    const veldtone::testing::ScratchFolder scratch;
    if (! scratch.isReady())
        return 2;

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    return result;
}
