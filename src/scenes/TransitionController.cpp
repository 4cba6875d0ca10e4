/*
 * Covers the screen with one picture before a scene change and uncovers it afterwards. FadeIn and
 * FadeOut each store a finish task and ask the state machine for a change; an accepted change runs
 * the fade, whose end step tries to move the machine on and then runs the finish task. Each stage
 * is awaited by the one before, so awaiting FadeIn or FadeOut also waits for the finish task's
 * work. SkipFadeout is static and thus shared by all controllers.
 */
#include "scenes/TransitionController.h"

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/EaseInOut.h"

namespace ZivGames::SceneManagement {

namespace {

glm::vec4 White(float alpha) {
    return {1.0f, 1.0f, 1.0f, alpha};
}

}  // namespace

Platform::Task TransitionController::FadeIn(FinishTask onFinish, std::string scene) {
    _canvas->Object().SetActive(true);
    if (_background.Contains(scene)) {
        _transitionImage->SetSprite(_background[scene]._backgroundSprite);
    }
    _onFadeInFinished = std::move(onFinish);
    co_await TryChangeToNextState(State::FadeIn);
}

Platform::Task TransitionController::FadeOut(FinishTask onFinish) {
    _onFadeOutFinished = std::move(onFinish);
    co_await TryChangeToNextState(State::FadeOut);
}

// A refused change ends the task at once, with no error and no sign to the caller.
Platform::Task TransitionController::TryChangeToNextState(State nextState) {
    if (CanChangeToNextState(nextState)) {
        co_await ChangeToNextState(nextState);
    }
}

bool TransitionController::CanChangeToNextState(State nextState) const {
    switch (_currentState) {
        case State::Idle:
            return nextState == State::FadeIn;
        case State::FadeIn:
            // The state is FadeIn from the first step of that fade, so this does not prove that
            // the screen is covered. Callers wait for the fade-in's finish task before they ask
            // for FadeOut.
            return nextState == State::FadeOut;
        case State::FadeOut:
            return nextState == State::Idle;
        case State::TransitionOn:
            return false;
    }
    return false;
}

Platform::Task TransitionController::ChangeToNextState(State nextState) {
    // Set before the fade is awaited, so a second FadeIn arriving during the fade is checked
    // against the new state and refused.
    _currentState = nextState;
    switch (nextState) {
        case State::Idle:
            co_await SetIdleState();
            break;
        case State::FadeIn:
            co_await SetFadeInState();
            break;
        case State::FadeOut:
            co_await SetFadeOutState();
            break;
        case State::TransitionOn:
            break;
    }
}

Platform::Task TransitionController::SetIdleState() {
    if (SkipFadeout) {
        SkipFadeout = false;  // the picture keeps covering the screen until the next fade
    } else {
        _canvas->Object().SetActive(false);
        _transitionImage->SetColor(White(0));
    }
    // The finish task of the fade-out runs only after this frame.
    co_await Platform::WaitOneFrame();
}

Platform::Task TransitionController::SetFadeInState() {
    _canvas->SetEnabled(true);
    // A refused FadeIn meanwhile replaces the field; the change that was accepted goes on.
    FinishTask onFadeInEnd =
        std::bind_front(&TransitionController::OnFadeInEnd, this, _onFadeInFinished);
    // Starts from the image's present alpha: 0 after a normal return to Idle, but 1 after a
    // skipped fade-out, so the cover is not dropped before the next change.
    co_await FadeImage(*_transitionImage, _transitionImage->Color().a, 1, FadeTime,
                       std::move(onFadeInEnd));
}

Platform::Task TransitionController::OnFadeInEnd(FinishTask onFadeInFinished) {
    // CanChangeToNextState refuses this step, so the machine stays in FadeIn, the one state from
    // which FadeOut is accepted.
    co_await TryChangeToNextState(State::TransitionOn);
    co_await RunIfSet(std::move(onFadeInFinished));
}

Platform::Task TransitionController::SetFadeOutState() {
    if (SkipFadeout) {
        co_await OnFadeOutEnd(_onFadeOutFinished);
    } else {
        FinishTask onFadeOutEnd =
            std::bind_front(&TransitionController::OnFadeOutEnd, this, _onFadeOutFinished);
        // FadeImage leaves the image opaque even when fading to 0; SetIdleState, reached through
        // the end step, then hides the canvas and clears the alpha.
        co_await FadeImage(*_transitionImage, 1, 0, FadeTime, std::move(onFadeOutEnd));
    }
}

Platform::Task TransitionController::OnFadeOutEnd(FinishTask onFadeOutFinished) {
    // Idle comes first, so that the finish task can itself begin a new FadeIn.
    co_await TryChangeToNextState(State::Idle);
    co_await RunIfSet(std::move(onFadeOutFinished));
}

Platform::Task TransitionController::FadeImage(Platform::Ui::Image& image, float startAlpha,
                                               float endAlpha, float fadeTime,
                                               FinishTask onFinish) {
    const Platform::Curve curve = EaseInOut(startAlpha, endAlpha, fadeTime);
    // Time is in seconds and the end value is not reached inside the loop. With a fadeTime of 0.15
    // and frames of 0.06, the steps are at 0, 0.06 and 0.12; 0.18 ends it.
    for (float t = 0; t < fadeTime; t += Time().deltaTime) {
        image.SetColor(White(curve.Evaluate(t)));
        co_await Platform::WaitOneFrame();
    }
    image.SetColor(White(1));
    co_await RunIfSet(onFinish);
}

// The by-value parameter stays in this coroutine's frame, so a callable that is a coroutine lambda
// keeps its captures until its task has ended.
Platform::Task TransitionController::RunIfSet(FinishTask onFinish) {
    if (onFinish) {
        co_await onFinish();
    }
}

void TransitionController::SetUp(Platform::Ui::Image& image, Platform::Ui::Canvas& canvas,
                                 TransitionBackground background) {
    _transitionImage = &image;
    _canvas = &canvas;
    _background = std::move(background);
}

void TransitionController::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_transitionImage", _transitionImage);
    visitor.Field("_canvas", _canvas);
    visitor.Field("_background", _background);
}

}  // namespace ZivGames::SceneManagement
