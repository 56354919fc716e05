#pragma once
// What the programs under tools/ do alike with their command lines: --help and -h print the
// usage on stdout and end the run with status 0; an unknown option prints one line naming it and
// the usage on stderr, and any other refused argument or input one line, both with status 2.
// Header only, so that each program (and the separate build of battle-sim) takes it as it is.

#include <cstdio>
#include <string>
#include <string_view>

namespace program_args {

// The status of a run whose arguments or input are refused.
inline constexpr int kRefused = 2;

inline bool isHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// An argument that reads as an option ("--name"), not as a value.
inline bool isOption(std::string_view arg) {
    return arg.size() > 2 && arg.starts_with("--");
}

// The answer to --help: the usage on stdout, status 0.
inline int printUsage(std::string_view usage) {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    if (!usage.ends_with('\n')) std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}

// "program: message" on stderr, status 2.
inline int refuse(std::string_view program, std::string_view message) {
    std::fprintf(stderr, "%.*s: %.*s\n", int(program.size()), program.data(), int(message.size()),
                 message.data());
    return kRefused;
}

// "program: unknown option --x", then the usage, on stderr, status 2.
inline int refuseOption(std::string_view program, std::string_view option, std::string_view usage) {
    refuse(program, "unknown option " + std::string(option));
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    if (!usage.ends_with('\n')) std::fputc('\n', stderr);
    return kRefused;
}

}  // namespace program_args
