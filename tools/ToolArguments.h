// The command line of the generators in tools/: --help (or -h) prints the
// tool's usage on standard output and exits 0; any other argument that
// starts with '-' and is not one of the tool's own options is refused with
// exit code 2, so that it is never taken for a file or folder name. "--"
// ends the options: what follows is taken as it is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace veldtone::tools
{
struct ToolArguments
{
    std::vector<std::string> operands;  // the file and folder names, in order
    std::vector<std::string> options;   // the tool's own options that were given
    int exitCode = -1;                  // 0 or more: exit with it at once

    bool has (const char* option) const
    {
        for (const auto& given : options)
            if (given == option)
                return true;

        return false;
    }
};

// For a wrong number of operands: the usage on stderr, exit code 2.
inline int refuseUsage (const char* usage)
{
    std::fputs (usage, stderr);
    return 2;
}

// usage: the whole usage text, starting "usage: <tool> ..." and ending in a
// newline. fewest, most: how many operands the tool takes.
// acceptedOptions: the tool's own options (without an argument).
inline ToolArguments parseToolArguments (int argc, char** argv, const char* usage, std::size_t fewest, std::size_t most,
                                         std::initializer_list<const char*> acceptedOptions = {})
{
    ToolArguments parsed;
    const char* const tool = argc > 0 ? argv[0] : "tool";
    bool optionsEnded = false;

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument (argv[i]);

        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-")
        {
            parsed.operands.push_back (argument);
            continue;
        }

        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }

        if (argument == "--help" || argument == "-h")
        {
            std::fputs (usage, stdout);
            parsed.exitCode = 0;
            return parsed;
        }

        bool accepted = false;

        for (const auto* option : acceptedOptions)
            accepted = accepted || argument == option;

        if (! accepted)
        {
            const char* const slash = std::strrchr (tool, '/');
            std::fprintf (stderr, "%s: unknown option '%s'\n%s", slash != nullptr ? slash + 1 : tool,
                          argument.c_str(), usage);
            parsed.exitCode = 2;
            return parsed;
        }

        parsed.options.push_back (argument);
    }

    if (parsed.operands.size() < fewest || parsed.operands.size() > most)
        parsed.exitCode = refuseUsage (usage);

    return parsed;
}
} // namespace veldtone::tools
