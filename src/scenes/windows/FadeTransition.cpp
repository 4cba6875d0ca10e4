/*
 * Steps the alpha of one window's holder along a curve, once per frame, and leaves the finish to
 * the base class. The windows are asked for again at each step instead of being held across a
 * wait.
 */
#include "scenes/windows/FadeTransition.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "scenes/windows/AbstractWindow.h"

namespace ZivGames {
namespace {

float FrameTime() {
    return Platform::Engine::Current().Time().deltaTime;
}

}  // namespace

FadeTransition::FadeTransition(std::string name)
    : WindowTransition(std::move(name)), _fadeCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}) {}

Platform::Task FadeTransition::BeginOpenWindowTransition(
    Platform::Ui::RectTransform* targetTransform) {
    if (AbstractWindow* next = NextWindow()) {
        MoveToTarget(*next, targetTransform);
        // Shown at alpha 0 before the first step, so the window does not flash up at full
        // strength.
        ShowHolder(*next, 0.0f);
    }
    for (float t = 0; t < _animationTime; t += FrameTime()) {
        // The curve is read over 0 to 1, whatever the duration: 0.5 s into a 2 s animation reads
        // it at 0.25. A duration of 0 skips the loop, and with it the division.
        SetAlpha(NextWindow(), _fadeCurve.Evaluate(t / _animationTime));
        co_await Platform::WaitEndOfFrame();
    }
    SetAlpha(NextWindow(), 1.0f);
    co_await FinishAfterOneFrame();
}

Platform::Task FadeTransition::BeginCloseWindowTransition(
    Platform::Ui::RectTransform* targetTransform) {
    if (AbstractWindow* next = NextWindow()) {
        MoveToTarget(*next, targetTransform);
    }
    // Runs the same curve backwards, from 1 towards 0, on the last window; the next one is only
    // moved.
    for (float t = _animationTime; t > 0; t -= FrameTime()) {
        SetAlpha(LastWindow(), _fadeCurve.Evaluate(t / _animationTime));
        co_await Platform::WaitEndOfFrame();
    }
    // The loop stops before it applies 0, so the end value is set here.
    SetAlpha(LastWindow(), 0.0f);
    co_await FinishAfterOneFrame();
}

void FadeTransition::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_fadeCurve", _fadeCurve);
    visitor.Field("_animationTime", _animationTime);
}

}  // namespace ZivGames
