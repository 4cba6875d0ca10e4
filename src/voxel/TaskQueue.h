#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "platform/core/Task.h"

namespace VoxelEngine {

// Runs resumable tasks with at most a fixed number running at once; the others wait in
// first-in, first-out order and start, one each, as running tasks end. Main thread only.
// Tasks started on the starter component directly are not counted.
class TaskQueue {
public:
    // Starts a task on a component and returns its handle.
    using TaskStarter = std::function<Platform::TaskHandle(Platform::Task)>;

    // Throws std::invalid_argument for a maxActive of 0.
    TaskQueue(unsigned maxActive, TaskStarter taskStarter);
    // Running tasks refer to the queue.
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Starts the task now, its first step included, when fewer than the limit run; otherwise
    // queues it.
    void Run(Platform::Task task);

    unsigned MaxActive() const { return _maxActive; }
    unsigned NumActive() const { return _numActive; }
    std::size_t NumQueued() const { return _queue.size(); }

private:
    Platform::Task Counted(Platform::Task task);

    unsigned _maxActive;
    TaskStarter _taskStarter;
    std::deque<Platform::Task> _queue;
    unsigned _numActive = 0;
};

}  // namespace VoxelEngine
