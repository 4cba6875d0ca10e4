/*
 * Connects co_await to the task scheduler. Each awaiter takes the scheduler and the task's id from
 * the waiting coroutine's promise, which TaskScheduler::Add fills in before the first step, and
 * registers a wait there; the scheduler later resumes the task. A Task owns its coroutine frame
 * until Release hands it to the scheduler.
 */
#include "platform/core/Task.h"

#include <exception>

#include "platform/core/Component.h"
#include "platform/core/TaskScheduler.h"

namespace Platform {

// Rethrows to learn the exception's type. Nothing escapes from here, so the coroutine reaches its
// final suspend and the scheduler treats the failed task as completed: its waiters go on.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        scheduler->ReportFailure(id, e.what());
    } catch (...) {
        scheduler->ReportFailure(id, "unknown exception");
    }
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, nullptr);
    }
    return *this;
}

Task::~Task() {
    if (_handle) {
        _handle.destroy();
    }
}

bool Task::StartAwaiter::await_suspend(Task::Handle waiter) {
    TaskScheduler& scheduler = *waiter.promise().scheduler;
    const TaskId waiterId = waiter.promise().id;
    const TaskHandle child = scheduler.Owner(waiterId)->StartTask(std::move(task));
    // The child may already have ended in its first step. WaitForTask then returns false, which
    // lets the waiter go on without suspending.
    return scheduler.WaitForTask(waiterId, child.Id());
}

bool TaskHandle::IsRunning() const {
    return _scheduler != nullptr && _scheduler->IsRunning(_id);
}

bool TaskHandle::await_suspend(Task::Handle waiter) const {
    return _scheduler->WaitForTask(waiter.promise().id, _id);
}

void WaitOneFrame::await_suspend(Task::Handle task) const {
    task.promise().scheduler->WaitFrame(task.promise().id);
}

void WaitSeconds::await_suspend(Task::Handle task) const {
    task.promise().scheduler->WaitUntilTime(task.promise().id, seconds);
}

void WaitEndOfFrame::await_suspend(Task::Handle task) const {
    task.promise().scheduler->WaitEndOfFrame(task.promise().id);
}

void WaitUntil::await_suspend(Task::Handle task) {
    task.promise().scheduler->WaitCondition(task.promise().id, std::move(condition));
}

}  // namespace Platform
