#pragma once

#include <string>

namespace Testing {

struct CommandResult {
    int status;          // the exit status, -1 when the program did not exit normally
    std::string output;  // standard output and standard error
};

// Runs the built `tarrowind` with the arguments (a shell word list) and no standard input;
// `environment` goes before the command, e.g. "TARROWIND_DATA_DIR=/tmp/x".
CommandResult RunTarrowind(const std::string& arguments, const std::string& environment = "");

int LineCount(const std::string& text);

}  // namespace Testing
