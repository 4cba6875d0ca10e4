#pragma once

namespace Tarrowind {

// Parses the arguments, runs the chosen subcommand and returns the exit status:
// 0 on success, 1 when the work failed, 2 for bad usage.
int RunCommandLine(int argc, char** argv);

}  // namespace Tarrowind
