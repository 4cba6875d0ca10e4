#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>

namespace Platform {

// A log file that only grows: each Append writes whole lines and flushes them.
// Safe to use from several threads.
class AppendOnlyFile {
public:
    explicit AppendOnlyFile(std::filesystem::path path) : _path(std::move(path)) {}

    const std::filesystem::path& Path() const { return _path; }
    // Creates the file and its folders when missing; failures are logged.
    void Append(std::string_view lines);

private:
    std::filesystem::path _path;
    std::mutex _lock;
};

}  // namespace Platform
