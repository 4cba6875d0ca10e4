#pragma once

#include <functional>

namespace Platform {

// Short jobs that must not block the frame (waiting for a spawned program), each on its own
// thread. Threads still running at exit are joined then.
class WorkerJobs {
public:
    static void Run(std::function<void()> job);
    // Blocks until every job started so far has ended.
    static void WaitAll();
};

}  // namespace Platform
