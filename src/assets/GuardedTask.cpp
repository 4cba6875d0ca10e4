/*
 * Steps a sequence inside a worker's task and stores what a step throws. Start ends normally even
 * then, so the caller has to ask HasError or CheckError afterwards.
 */
#include "assets/GuardedTask.h"

#include "platform/core/Component.h"

namespace ZivGames::AssetBundleSystem {

GuardedTask::GuardedTask(std::shared_ptr<PollableSequence> enumerator)
    : _state(std::make_shared<State>(State{std::move(enumerator), nullptr})) {}

Platform::Task GuardedTask::Start(Platform::Component& worker) {
    // Run shares ownership of the state, so the sequence and the error slot outlive this object if
    // needed.
    co_await worker.StartTask(Run(_state));
}

void GuardedTask::CheckError() const {
    if (_state->exception) {
        std::rethrow_exception(_state->exception);
    }
}

Platform::Task GuardedTask::Run(std::shared_ptr<State> state) {
    while (true) {
        try {
            if (!state->enumerator->MoveNext()) {
                co_return;
            }
        } catch (...) {
            state->exception = std::current_exception();
            co_return;
        }
        co_await Platform::WaitOneFrame();
    }
}

}  // namespace ZivGames::AssetBundleSystem
