#pragma once

#include <exception>
#include <memory>

#include "assets/PollableSequence.h"
#include "platform/core/Task.h"

namespace Platform {
class Component;
}

namespace ZivGames::AssetBundleSystem {

// Runs a pollable sequence, one step per frame, and keeps an error thrown by a step instead of
// letting it escape.
class GuardedTask {
public:
    explicit GuardedTask(std::shared_ptr<PollableSequence> enumerator);

    // Runs the sequence as a task of the worker and waits until it ends.
    Platform::Task Start(Platform::Component& worker);
    bool HasError() const { return _state->exception != nullptr; }
    // Throws the stored error again; does nothing without one.
    void CheckError() const;

private:
    struct State {
        std::shared_ptr<PollableSequence> enumerator;
        std::exception_ptr exception;
    };
    static Platform::Task Run(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
};

}  // namespace ZivGames::AssetBundleSystem
