#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Runs another program directly with an argument list, never through a shell, so arguments
// are passed as data.
class ExternalProgram {
public:
    struct Result {
        bool started = false;
        int exitStatus = -1;  // -1 when it did not exit normally
        std::string error;    // why it could not be started or did not succeed
        bool Succeeded() const { return started && exitStatus == 0; }
    };

    // The first executable file of that name in the folders of PATH.
    static std::optional<std::filesystem::path> FindOnPath(std::string_view name);

    // Starts the program and waits for it to end.
    static Result Run(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments);
};

}  // namespace Platform
