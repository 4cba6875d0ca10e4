/*
 * Starts Xvfb as a child process and waits until it reports its display number through a pipe, so
 * a constructed object is either ready for use or holds an error. The destructor stops the child.
 */
#include "XvfbDisplay.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace Platform::Testing {

XvfbDisplay::XvfbDisplay() {
    Start();
}

XvfbDisplay::~XvfbDisplay() {
    // The check matters: kill with -1 would signal every process this one may signal. The wait
    // then reaps the child.
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
}

// Xvfb writes the display number it took to the descriptor -displayfd names, once it is ready.
void XvfbDisplay::Start() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        _error = std::strerror(errno);
        return;
    }
    const std::string fd = std::to_string(pipeEnds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd",  fd,          "-screen",
                                     "0",    "1280x720x24", "-nolisten", "tcp"};
    // Points into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const int failed = posix_spawnp(&_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this end still open here, the read below would never see the end of the pipe if Xvfb
    // exited early.
    close(pipeEnds[1]);
    if (failed != 0) {
        _pid = -1;
        // Only ENOENT means not installed; other failures leave a server that is installed but not
        // running.
        _installed = failed != ENOENT;
        _error = std::strerror(failed);
        close(pipeEnds[0]);
        return;
    }
    std::string number;
    char c;
    // Blocks until the newline, the end of the pipe or an error. "99" and a newline give ":99".
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeEnds[0]);
    if (number.empty()) {
        _error = "Xvfb gave no display number";
        return;
    }
    _name = ":" + number;
}

}  // namespace Platform::Testing
