/*
 * Carries an error from a task's body to its awaiter through the shared Outcome.
 */
#include "assets/CheckedTask.h"

namespace ZivGames::AssetBundleSystem {

void CheckedTask::Outcome::Fail(std::exception_ptr error) {
    if (!_awaited) {
        std::rethrow_exception(error);
    }
    _error = std::move(error);
}

bool CheckedTask::Awaiter::await_suspend(Platform::Task::Handle waiter) {
    // Set before the body is started, so that a body failing at once keeps its error for
    // await_resume.
    outcome->_awaited = true;
    return start.await_suspend(waiter);
}

void CheckedTask::Awaiter::await_resume() const {
    if (outcome->_error) {
        std::rethrow_exception(outcome->_error);
    }
}

}  // namespace ZivGames::AssetBundleSystem
