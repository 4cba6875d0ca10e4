/*
 * Looks up programs in the folders of PATH and runs them as child processes with this process's
 * environment. Run starts the child and then blocks the calling thread in WaitFor until it ends,
 * which also reaps it. Failures come back in the Result rather than as exceptions: started tells a
 * failed start from a program that ran and did not succeed.
 */
#include "platform/device/ExternalProgram.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace Platform {

namespace {

// The regular file test matters because folders usually carry the execute bit too and would pass
// access() alone.
bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0;
}

ExternalProgram::Result WaitFor(pid_t child, const std::filesystem::path& program) {
    ExternalProgram::Result result;
    result.started = true;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // A signal handled by this process can interrupt the wait; only other errors end it.
        if (errno != EINTR) {
            result.error =
                fmt::format("waiting for {}: {}", program.string(), std::strerror(errno));
            return result;
        }
    }
    // A child ended by a signal has no exit status, so exitStatus stays -1 and counts as a failure
    // below.
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    }
    if (result.exitStatus != 0) {
        result.error =
            fmt::format("{} ended with status {}", program.filename().string(), result.exitStatus);
    }
    return result;
}

}  // namespace

std::optional<std::filesystem::path> ExternalProgram::FindOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    // A name containing a slash is a path, not something to search for.
    if (path == nullptr || name.empty() || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view folders = path;
    while (!folders.empty()) {
        // Without a further colon, find gives npos and the minimum takes the whole rest. For
        // "/usr/bin:/bin" end is 8, then 4; the clamp in remove_prefix keeps the last step within
        // the view.
        const std::size_t end = std::min(folders.find(':'), folders.size());
        const std::string_view folder = folders.substr(0, end);
        folders.remove_prefix(std::min(end + 1, folders.size()));
        // An empty entry, as in "/a::/b", is skipped instead of standing for the current folder.
        if (folder.empty()) {
            continue;
        }
        std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

ExternalProgram::Result ExternalProgram::Run(const std::filesystem::path& program,
                                             const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until the spawn
    // has returned.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    // posix_spawn returns the error number itself, so that is what strerror gets, not errno.
    const int failure =
        ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failure != 0) {
        Result result;
        result.error = fmt::format("cannot start {}: {}", program.string(), std::strerror(failure));
        return result;
    }
    return WaitFor(child, program);
}

}  // namespace Platform
