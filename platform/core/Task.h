#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

namespace Platform {

class TaskScheduler;

struct TaskId {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    friend bool operator==(const TaskId&, const TaskId&) = default;
};

// A resumable task: a coroutine run by the engine's task scheduler on the main thread.
// Write it as a member returning Task, start it with Component::StartTask, and inside it
// co_await WaitOneFrame(), WaitSeconds(s), WaitEndOfFrame(), WaitUntil(condition), another
// task's handle, or a new task (which then runs its first step at once).
class Task {
public:
    struct promise_type {
        TaskScheduler* scheduler = nullptr;
        TaskId id;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // co_await on a task not yet started: starts it on the awaiting task's owner.
    struct StartAwaiter;
    StartAwaiter operator co_await() && noexcept;

private:
    friend class TaskScheduler;
    explicit Task(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, nullptr); }

    Handle _handle;
};

// Refers to a started task; awaiting it waits until the task ends.
class TaskHandle {
public:
    TaskHandle() = default;
    TaskHandle(TaskScheduler* scheduler, TaskId id) : _scheduler(scheduler), _id(id) {}

    bool IsRunning() const;
    TaskId Id() const { return _id; }

    bool await_ready() const { return !IsRunning(); }
    bool await_suspend(Task::Handle waiter) const;
    void await_resume() const noexcept {}

private:
    TaskScheduler* _scheduler = nullptr;
    TaskId _id;
};

struct Task::StartAwaiter {
    Task task;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle waiter);
    void await_resume() const noexcept {}
};

inline Task::StartAwaiter Task::operator co_await() && noexcept {
    return {std::move(*this)};
}

// Resumes in the task stage of the next frame.
struct WaitOneFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle task) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame whose game time is at least the given seconds later.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle task) const;
    void await_resume() const noexcept {}
};

// Resumes after the frame has been drawn, before destroyed objects go.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle task) const;
    void await_resume() const noexcept {}
};

// Goes on at once if the condition holds, else checks it in the task stage of every frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Task::Handle task);
    void await_resume() const noexcept {}
};

}  // namespace Platform
