// What the standalone lets through of libjack's messages before the framework
// takes them over: nothing about a server that is not running, one line for
// a real failure.
#include "standalone/QuietJack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace QuietJackTest
{
namespace
{

namespace
{
std::string written (std::FILE* file)
{
    std::rewind (file);
    std::string text;

    for (int c = std::fgetc (file); c != EOF; c = std::fgetc (file))
        text += static_cast<char> (c);

    return text;
}

// What libjack 1.9 (jackd2) writes when no server runs, in its order.
const char* const noServerLines[] = {
    "Cannot connect to server socket err = No such file or directory",
    "Cannot connect to server request channel",
    "jack server is not running or cannot be started",
    "JackShmReadWritePtr::~JackShmReadWritePtr - Init not done for -1, skipping unlock",
    "JackShmReadWritePtr1::~JackShmReadWritePtr1 - Init not done for -1, skipping unlock",
};
} // namespace

TEST (QuietJack, NoServerRunningWritesNothing)
{
    veldtone::standalone::JackErrorReport report;
    std::FILE* out = std::tmpfile();
    ASSERT_NE (out, nullptr);

    for (int probe = 0; probe < 2; ++probe)
        for (const char* line : noServerLines)
            EXPECT_FALSE (report.report (line, out)) << line;

    EXPECT_EQ (written (out), "");
    std::fclose (out);
}

TEST (QuietJack, ARealFailureIsOneLine)
{
    veldtone::standalone::JackErrorReport report;
    std::FILE* out = std::tmpfile();
    ASSERT_NE (out, nullptr);

    EXPECT_FALSE (report.report (noServerLines[0], out));
    EXPECT_TRUE (report.report ("Cannot open shm segment\nsecond part", out));
    EXPECT_FALSE (report.report ("JackClient::Open failed with status", out));
    EXPECT_FALSE (report.report ("Cannot open shm segment", out));

    EXPECT_EQ (written (out), "Veldtone: JACK: Cannot open shm segment second part\n");
    std::fclose (out);
}

TEST (QuietJack, LibjackIsOpenedWhereTheFrameworkOpensIt)
{
    // The build machine has libjack (the JACK development package): the
    // handlers must be set in it.
    EXPECT_TRUE (veldtone::standalone::quietenJack());
}

} // namespace
} // namespace QuietJackTest
