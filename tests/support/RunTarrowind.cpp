/*
 * Runs the program under test through the shell and hands back its exit status and output, and
 * counts the lines of such output. The call blocks until the program has closed its output and
 * ended.
 */
#include "support/RunTarrowind.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace Testing {

CommandResult RunTarrowind(const std::string& arguments, const std::string& environment) {
    // The shell splits this line into words, so arguments with spaces need their own quotes.
    const std::string command = environment + " " + std::string(TARROWIND_EXECUTABLE) + " " +
                                arguments + " 2>&1 </dev/null";
    // Returned as it stands when the pipe cannot be opened.
    CommandResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer;
    // A read of 0 bytes, at end of file or on an error, ends the loop.
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        result.output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    // A program killed by a signal has no exit code and gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace Testing
