// libjack writes to stderr through handlers of its own until a client has
// opened, and the framework sets its handler only then: the audio device
// manager's first look for a JACK server, made at every start, prints ten
// lines when no server runs. quietenJack() sets quiet handlers before that
// look, in the same library the framework opens.
#pragma once

#include <atomic>
#include <cstdio>

namespace veldtone::standalone
{
// True for what libjack writes when it finds no server to connect to: no
// failure, the program then plays through ALSA.
bool isNoServerMessage (const char* message);

// libjack's error messages as the standalone reports them: those about a
// server that is not running are dropped, and of the others the first is
// written as one line ("Veldtone: JACK: ...") and the rest, which follow
// from it, are dropped too.
class JackErrorReport
{
public:
    // True when the message was written to out.
    bool report (const char* message, std::FILE* out);

private:
    std::atomic<bool> reported { false };
};

// Opens libjack as the framework does (libjack.so.0, else libjack.so) and
// hands it quiet error and information handlers; the error handler reports
// through a JackErrorReport to stderr. False when there is no libjack. Once a
// JACK client has opened, the framework's own handler takes over as before.
bool quietenJack();
} // namespace veldtone::standalone
