/*
 * Runs the game executable as a child process and observes it from outside, through its pid and a
 * log file. The constructor spawns it with both output streams going to the log; tests then poll
 * that file or the process state, and end the game by signal or by waiting. `_pid` carries the
 * state: positive while a child is still to be reaped, -1 after a failed spawn or once Reap has
 * collected it.
 */
#include "WindowedGame.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace Testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The pointers borrow the strings' own buffers, so `strings` must outlive the result and stay
// unchanged. The final nullptr marks the end of the array for posix_spawn.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int ExitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

WindowedGame::WindowedGame(const std::string& display, const fs::path& data,
                           const std::vector<std::string>& arguments)
    : _log(data / "play.log") {
    fs::create_directories(data);
    std::vector<std::string> args = {TARROWIND_EXECUTABLE, "--data-dir", data.string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // Becomes the child's whole environment: nothing is inherited from the test process.
    std::vector<std::string> environment = {"DISPLAY=" + display, "ALSOFT_DRIVERS=null",
                                            "LIBGL_ALWAYS_SOFTWARE=1",
                                            "MESA_SHADER_CACHE_DISABLE=true",
                                            // Its exit scan can fault on Mesa's threads.
                                            "ASAN_OPTIONS=detect_leaks=0"};
    const std::vector<char*> argv = NullTerminated(args);
    const std::vector<char*> envp = NullTerminated(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened on 2 first, then duplicated onto 1, so both streams share one file offset and do not
    // overwrite each other.
    posix_spawn_file_actions_addopen(&actions, 2, _log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    if (posix_spawn(&_pid, TARROWIND_EXECUTABLE, &actions, nullptr, argv.data(), envp.data()) !=
        0) {
        _pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

WindowedGame::~WindowedGame() {
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        Reap(0);
    }
}

bool WindowedGame::WaitForLog(const std::string& text, std::chrono::seconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (Output().find(text) != std::string::npos) {
            return true;
        }
        if (!Running()) {
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

bool WindowedGame::Running() const {
    // WNOWAIT leaves an ended child waitable, so Reap can still collect its status. While the
    // child runs, WNOHANG makes waitid succeed with si_pid at 0.
    siginfo_t info{};
    return _pid > 0 && waitid(P_PID, _pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

std::string WindowedGame::Output() const {
    return ReadText(_log);
}

int WindowedGame::Terminate() {
    kill(_pid, SIGTERM);
    return Reap(0);
}

int WindowedGame::WaitForExit(std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // -1 comes back both for a running game and for one ended by a signal; `_pid` tells them
        // apart.
        const int status = Reap(WNOHANG);
        if (_pid <= 0) {
            return status;
        }
        std::this_thread::sleep_for(100ms);
    }
    kill(_pid, SIGKILL);
    Reap(0);
    return -1;
}

// The exit status once the game has ended (and forgets it), -1 otherwise.
int WindowedGame::Reap(int options) {
    int status = 0;
    // The pid is checked first because waitpid(-1) would wait for any child.
    if (_pid <= 0 || waitpid(_pid, &status, options) != _pid) {
        return -1;
    }
    _pid = -1;
    return ExitStatus(status);
}

}  // namespace Testing
