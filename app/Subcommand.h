#pragma once

#include <CLI/CLI.hpp>
#include <functional>

namespace Tarrowind {

// Exit statuses of every subcommand.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;  // the work failed: bad file, unwritable folder, ...
inline constexpr int ExitUsage = 2;    // bad arguments

// A subcommand adds its options to the command line; `run` is called after a successful parse,
// once the folders are set up, and returns the exit status. Errors are one line on stderr.
struct Subcommand {
    CLI::App* command;
    std::function<int()> run;
};

}  // namespace Tarrowind
