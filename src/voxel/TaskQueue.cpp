/*
 * Limits concurrency by wrapping each started task in a coroutine that counts it in, awaits it and
 * counts it out. The end of one task starts the one at the front of the queue.
 */
#include "voxel/TaskQueue.h"

#include <stdexcept>
#include <utility>

namespace VoxelEngine {

TaskQueue::TaskQueue(unsigned maxActive, TaskStarter taskStarter)
    : _maxActive(maxActive), _taskStarter(std::move(taskStarter)) {
    if (maxActive == 0) {
        throw std::invalid_argument("TaskQueue: maxActive must be at least 1, not 0");
    }
}

void TaskQueue::Run(Platform::Task task) {
    if (_numActive < _maxActive) {
        _taskStarter(Counted(std::move(task)));
    } else {
        _queue.push_back(std::move(task));
    }
}

Platform::Task TaskQueue::Counted(Platform::Task task) {
    ++_numActive;
    co_await std::move(task);
    // The count falls before Run is called, or Run could still see the limit reached and put the
    // task at the back of the queue.
    --_numActive;
    if (!_queue.empty()) {
        Platform::Task next = std::move(_queue.front());
        _queue.pop_front();
        Run(std::move(next));
    }
}

}  // namespace VoxelEngine
