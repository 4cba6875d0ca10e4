#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace Testing {

// `tarrowind --data-dir DATA <arguments>` in a window of its own on an X display, with the
// null sound driver and Mesa's software OpenGL; its output goes to DATA/play.log. Killed on
// destruction if still running.
class WindowedGame {
public:
    WindowedGame(const std::string& display, const std::filesystem::path& data,
                 const std::vector<std::string>& arguments);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    bool Started() const { return _pid > 0; }
    pid_t Pid() const { return _pid; }
    // Not ended yet.
    bool Running() const;
    // Polls the output until it holds the text; false when the time ran out or the game ended.
    bool WaitForLog(const std::string& text, std::chrono::seconds timeout) const;
    std::string Output() const;
    // SIGTERM, then waits: the exit status, -1 unless it exited normally.
    int Terminate();
    // Waits for the game to leave on its own: the exit status, -1 unless it exited normally
    // within the time (it is killed then).
    int WaitForExit(std::chrono::seconds timeout);

private:
    int Reap(int options);

    pid_t _pid = -1;
    std::filesystem::path _log;
};

}  // namespace Testing
