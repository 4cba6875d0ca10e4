#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Platform {
class Transform;
namespace Ui {
class Button;
class CanvasRaycaster;
}  // namespace Ui
}  // namespace Platform

namespace ZivGames {

// A button that answers a tap with the "confirm" sound and a squash-and-bounce of its visual
// part, blocking taps on its canvas meanwhile, and acts only once the animation has ended.
class ButtonWithAnimatedTap : public Platform::Component {
public:
    static constexpr float AnimationFirstCycleDuration = 0.15f;
    static constexpr float AnimationSecondCycleDuration = 0.2f;
    static constexpr float AnimationThirdCycleDuration = 0.1f;
    static constexpr float StartingScale = 1;
    static constexpr float AnimationFirstCycleScale = 0.9f;
    static constexpr float AnimationSecondCycleScale = 1.1f;
    static constexpr float AnimationThirdCycleScale = 1;

    // Runs at once on the tap, not after the animation.
    void AddTapActionToButton(std::function<void()> action);
    // Ignored while an earlier tap animates or acts.
    void OnClick();
    bool Clicked() const { return _clicked; }

    void TurnOffRaycastTargets();
    void TurnOnRaycastTargets();

    void SetUp(Platform::Ui::Button& button, Platform::Transform& animated,
               Platform::Ui::CanvasRaycaster* raycaster);
    void VisitFields(Platform::FieldVisitor& visitor) override;

    Platform::Handle<Platform::Ui::CanvasRaycaster> UiRaycaster;

protected:
    // The action after the animation; the base one waits a frame.
    virtual Platform::Task ExecuteAfterButtonAnimation();

    void OnStart() override;
    // A button hidden mid-tap loses its task: it takes taps again when shown.
    void OnDisable() override;

private:
    Platform::Task Tap();
    Platform::Task ScaleAnimatedPart(float from, float to, float duration);
    void SetAnimatedScale(float scale);

    Platform::Handle<Platform::Ui::Button> _uiButton;
    Platform::Handle<Platform::Transform> _parentAnimator;
    bool _clicked = false;
};

}  // namespace ZivGames
