#include "standalone/QuietJack.h"

#include <cstring>
#include <dlfcn.h>
#include <initializer_list>

namespace veldtone::standalone
{
bool isNoServerMessage (const char* message)
{
    if (message == nullptr)
        return true;

    // libjack (jackd2) when no server runs: "Cannot connect to server socket
    // err = ...", "Cannot connect to server request channel", "jack server
    // is not running or cannot be started" and, as it cleans up,
    // "JackShmReadWritePtr::~JackShmReadWritePtr - Init not done for -1, ...".
    for (const char* note : { "Cannot connect to server", "server is not running", "Init not done for -1" })
        if (std::strstr (message, note) != nullptr)
            return true;

    return false;
}

bool JackErrorReport::report (const char* message, std::FILE* out)
{
    if (isNoServerMessage (message) || reported.exchange (true))
        return false;

    std::fputs ("Veldtone: JACK: ", out);

    for (const char* c = message; *c != '\0'; ++c)
        std::fputc (*c == '\n' || *c == '\r' ? ' ' : *c, out);

    std::fputc ('\n', out);
    std::fflush (out);
    return true;
}

namespace
{
JackErrorReport startReport;

void reportJackError (const char* message)
{
    startReport.report (message, stderr);
}

void ignoreJackInfo (const char*) {}
} // namespace

bool quietenJack()
{
    // The library stays loaded for the rest of the program (the framework
    // opens the same one, by the same names, and never closes it).
    void* library = dlopen ("libjack.so.0", RTLD_LAZY);

    if (library == nullptr)
        library = dlopen ("libjack.so", RTLD_LAZY);

    if (library == nullptr)
        return false;

    using SetHandler = void (*) (void (*) (const char*));
    const auto setError = reinterpret_cast<SetHandler> (dlsym (library, "jack_set_error_function"));
    const auto setInfo = reinterpret_cast<SetHandler> (dlsym (library, "jack_set_info_function"));

    if (setError != nullptr)
        setError (reportJackError);

    if (setInfo != nullptr)
        setInfo (ignoreJackInfo);

    return setError != nullptr;
}
} // namespace veldtone::standalone
