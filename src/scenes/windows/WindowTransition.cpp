/*
 * Carries a run from its request to its finish. InitializeTransition must come first, as it sets
 * the windows that the two Init methods check; these build a task from the overridable Begin
 * methods and Start hands it to the controller. The run ends in FinishTransition, which reads the
 * windows through handles, so either may be null by then.
 */
#include "scenes/windows/WindowTransition.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTween.h"
#include "scenes/windows/AbstractWindow.h"
#include "scenes/windows/WindowTransitionController.h"

namespace ZivGames {
namespace {

constexpr std::string_view NotCompleted = "Transition could not be completed.";

}  // namespace

void WindowTransition::InitializeTransition(AbstractWindow* lastWindow,
                                            AbstractWindow* nextWindow) {
    // Stopped before the windows are replaced; otherwise the old task could finish with the
    // windows of the new run.
    if (WindowTransitionController* runner = _runner.Get()) {
        runner->StopTask(_running);
    }
    _lastWindow = lastWindow;
    _nextWindow = nextWindow;
}

void WindowTransition::InitOpenWindowTransition(Callback finished,
                                                Platform::Ui::RectTransform* targetTransform) {
    if (NextWindow() == nullptr) {
        Platform::Log::Error(NotCompleted);
        // The finished callback is dropped here, so the caller hears of no finish.
        return;
    }
    Start(std::move(finished), BeginOpenWindowTransition(targetTransform));
}

void WindowTransition::InitClosePageTransition(Callback finished,
                                               Platform::Ui::RectTransform* targetTransform) {
    if (LastWindow() == nullptr) {
        Platform::Log::Error(NotCompleted);
        return;
    }
    Start(std::move(finished), BeginCloseWindowTransition(targetTransform));
}

void WindowTransition::FinishTransition() {
    // The callback comes first, so OnFinish listeners run after the controller has dealt with the
    // last window. It stays stored until the next Start replaces it.
    if (callback) {
        callback(LastWindow(), NextWindow());
    }
    OnFinish.Invoke();
}

Platform::Task WindowTransition::BeginOpenWindowTransition(
    Platform::Ui::RectTransform* /*targetTransform*/) {
    // This method is no coroutine itself: the window is shown during the call, and only the finish
    // waits for a frame.
    if (AbstractWindow* next = NextWindow()) {
        ShowHolder(*next, 1.0f);
    }
    return FinishAfterOneFrame();
}

Platform::Task WindowTransition::BeginCloseWindowTransition(
    Platform::Ui::RectTransform* /*targetTransform*/) {
    return FinishAfterOneFrame();
}

Platform::Task WindowTransition::FinishAfterOneFrame() {
    co_await Platform::WaitOneFrame();
    FinishTransition();
}

void WindowTransition::MoveToTarget(AbstractWindow& window,
                                    Platform::Ui::RectTransform* targetTransform) {
    auto* rect = window.Object().GetComponent<Platform::Ui::RectTransform>();
    if (rect != nullptr && targetTransform != nullptr) {
        Platform::Ui::SetScreenPosition(*rect, Platform::Ui::ScreenPosition(*targetTransform));
    }
}

void WindowTransition::ShowHolder(AbstractWindow& window, float alpha) {
    // Alpha is set before activation, so the window does not show at an earlier alpha.
    SetAlpha(&window, alpha);
    if (Platform::SceneObject* holder = window.WindowHolder()) {
        holder->SetActive(true);
    }
}

void WindowTransition::SetAlpha(AbstractWindow* window, float alpha) {
    if (window == nullptr) {
        return;
    }
    if (Platform::Ui::CanvasGroup* group = window->WindowCanvasGroup()) {
        group->SetAlpha(alpha);
    }
}

// The unnamed parameter does the work: the coroutine keeps its copy of the shared pointer until
// the awaited task ends. The transition's own coroutines hold no more than a raw this.
Platform::Task WindowTransition::KeepAlive(std::shared_ptr<WindowTransition> /*self*/,
                                           Platform::TaskHandle running) {
    co_await running;
}

void WindowTransition::Start(Callback finished, Platform::Task transition) {
    // Stored before the task starts, so the finish finds the callback of its own run.
    callback = std::move(finished);
    WindowTransitionController* controller = WindowTransitionController::Instance();
    if (controller == nullptr) {
        Platform::Log::Error("[ZivGames.WindowTransition] No window transition controller: " +
                             std::string(NotCompleted));
        return;
    }
    // The controller is remembered with the task handle, because a later InitializeTransition must
    // stop the task on the controller that started it.
    _runner = controller;
    _running = controller->StartTask(std::move(transition));
    controller->StartTask(KeepAlive(shared_from_this(), _running));
}

}  // namespace ZivGames
