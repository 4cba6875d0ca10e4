/*
 * Plays a tap as one task: the sound, three scalings that each start from the value the last one
 * aimed at, the follow-up action, then input back on. _clicked spans the whole of it and turns
 * further clicks away. Tap lifts its own blocking at the end; OnDisable does so for a task cut
 * short.
 */
#include "scenes/ButtonWithAnimatedTap.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasRaycaster.h"
#include "platform/ui/Graphic.h"
#include "scenes/EaseInOut.h"
#include "services/AudioManager.h"

namespace ZivGames {

void ButtonWithAnimatedTap::AddTapActionToButton(std::function<void()> action) {
    // Needs _uiButton set beforehand, through SetUp or the visited fields.
    _uiButton->AddClickHandler(std::move(action));
}

void ButtonWithAnimatedTap::OnStart() {
    if (_uiButton == nullptr) {
        return;
    }
    // Captures a handle, as the button may outlive this component.
    _uiButton->AddClickHandler([self = Platform::Handle<ButtonWithAnimatedTap>(this)] {
        if (self) {
            self->OnClick();
        }
    });
}

void ButtonWithAnimatedTap::OnClick() {
    if (_clicked) {
        return;
    }
    _clicked = true;
    SetAnimatedScale(StartingScale);
    StartTask(Tap());
}

Platform::Task ButtonWithAnimatedTap::Tap() {
    TurnOffRaycastTargets();
    if (auto* audio = Audio::AudioManager::Instance()) {
        audio->Play("confirm");
    }
    co_await ScaleAnimatedPart(StartingScale, AnimationFirstCycleScale,
                               AnimationFirstCycleDuration);
    co_await ScaleAnimatedPart(AnimationFirstCycleScale, AnimationSecondCycleScale,
                               AnimationSecondCycleDuration);
    co_await ScaleAnimatedPart(AnimationSecondCycleScale, AnimationThirdCycleScale,
                               AnimationThirdCycleDuration);
    co_await Platform::WaitOneFrame();
    // Awaited with the raycaster still off and _clicked still set, so an override that takes
    // longer keeps taps blocked until it ends.
    co_await ExecuteAfterButtonAnimation();
    TurnOnRaycastTargets();
    co_await Platform::WaitOneFrame();
    _clicked = false;
}

Platform::Task ButtonWithAnimatedTap::ScaleAnimatedPart(float from, float to, float duration) {
    const Platform::Curve curve = EaseInOut(from, to, duration);
    // A stalled frame counts for one second at most and a negative step for nothing. The first
    // part, 1 to 0.9 over 0.15 s, stands at 0.95 after 0.075 s.
    for (float t = 0; t <= duration; t += std::clamp(Time().deltaTime, 0.0f, 1.0f)) {
        SetAnimatedScale(curve.Evaluate(t));
        co_await Platform::WaitOneFrame();
    }
}

Platform::Task ButtonWithAnimatedTap::ExecuteAfterButtonAnimation() {
    co_await Platform::WaitOneFrame();
}

void ButtonWithAnimatedTap::OnDisable() {
    // The raycaster serves the whole canvas: a button hidden while idle must not switch it on
    // under another that is mid-tap.
    if (!_clicked) {
        return;
    }
    // Tap ends here without reaching its last lines, so the lines below do their work and put the
    // scale back.
    StopAllTasks();
    SetAnimatedScale(StartingScale);
    TurnOnRaycastTargets();
    _clicked = false;
}

void ButtonWithAnimatedTap::TurnOffRaycastTargets() {
    if (UiRaycaster != nullptr) {
        UiRaycaster->SetEnabled(false);
    }
}

void ButtonWithAnimatedTap::TurnOnRaycastTargets() {
    if (UiRaycaster != nullptr) {
        UiRaycaster->SetEnabled(true);
    }
}

void ButtonWithAnimatedTap::SetAnimatedScale(float scale) {
    if (_parentAnimator != nullptr) {
        _parentAnimator->SetLocalScale(glm::vec3(scale));
    }
}

void ButtonWithAnimatedTap::SetUp(Platform::Ui::Button& button, Platform::Transform& animated,
                                  Platform::Ui::CanvasRaycaster* raycaster) {
    _uiButton = &button;
    _parentAnimator = &animated;
    UiRaycaster = raycaster;
}

void ButtonWithAnimatedTap::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_uiButton", _uiButton);
    visitor.Field("_parentAnimator", _parentAnimator);
    visitor.Field("UiRaycaster", UiRaycaster);
}

}  // namespace ZivGames
