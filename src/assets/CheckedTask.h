#pragma once

#include <exception>
#include <memory>

#include "platform/core/Task.h"

namespace ZivGames::AssetBundleSystem {

// A resumable task that may end with an error. Awaited with co_await, its error is thrown again
// in the awaiting task; started with Component::StartTask instead (it converts to a
// Platform::Task), the error ends it and is logged like any task's.
class CheckedTask {
public:
    // What the task's body reports its error through.
    class Outcome {
    public:
        // Keeps the error for the awaiting task, or throws it when none awaits; the body then
        // ends.
        void Fail(std::exception_ptr error);

    private:
        friend class CheckedTask;
        std::exception_ptr _error;
        bool _awaited = false;
    };

    CheckedTask(Platform::Task body, std::shared_ptr<Outcome> outcome)
        : _body(std::move(body)), _outcome(std::move(outcome)) {}

    operator Platform::Task() && { return std::move(_body); }

    struct Awaiter {
        Platform::Task::StartAwaiter start;
        std::shared_ptr<Outcome> outcome;

        bool await_ready() const noexcept { return false; }
        bool await_suspend(Platform::Task::Handle waiter);
        void await_resume() const;
    };
    Awaiter operator co_await() && { return {{std::move(_body)}, std::move(_outcome)}; }

private:
    Platform::Task _body;
    std::shared_ptr<Outcome> _outcome;
};

}  // namespace ZivGames::AssetBundleSystem
