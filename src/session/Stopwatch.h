#pragma once

#include <chrono>

namespace VoxelEngine {

// Wall-clock time since it was started, for the session's timing log lines.
class Stopwatch {
public:
    Stopwatch() : _start(Clock::now()) {}

    void Restart() { _start = Clock::now(); }
    long long ElapsedMilliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - _start).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _start;
};

}  // namespace VoxelEngine
