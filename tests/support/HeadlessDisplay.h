#pragma once

// Tests that build components paint into images and need no display. Without
// DISPLAY the framework would try ":0", which on a shared machine may be
// somebody else's short-lived X server; point it at one that never exists so
// that every run is headless in the same way. A DISPLAY that is already set
// (a test run under Xvfb on purpose) is left alone.

#include <cstdlib>

inline const bool veldtoneTestsRunHeadless = []
{
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        setenv ("DISPLAY", ":65000", 1);
    return true;
}();
