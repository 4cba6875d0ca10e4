#pragma once

#include "platform/anim/Curve.h"
#include "scenes/windows/WindowTransition.h"

namespace ZivGames {

// Fades the next window in, or the last window out, through its holder's canvas group: the
// alpha follows the curve over the animation time, one step at the end of each frame.
class FadeTransition : public WindowTransition {
public:
    explicit FadeTransition(std::string name);

    const Platform::Curve& FadeCurve() const { return _fadeCurve; }
    void SetFadeCurve(Platform::Curve curve) { _fadeCurve = std::move(curve); }
    float AnimationTime() const { return _animationTime; }
    void SetAnimationTime(float seconds) { _animationTime = seconds; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    Platform::Task BeginOpenWindowTransition(Platform::Ui::RectTransform* targetTransform) override;
    Platform::Task BeginCloseWindowTransition(
        Platform::Ui::RectTransform* targetTransform) override;

private:
    Platform::Curve _fadeCurve;  // linear from 0 to 1 until the asset sets one
    float _animationTime = 1;
};

}  // namespace ZivGames
