#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorShell, Placeholder)
{
    VeldtoneAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Veldtone");
}
