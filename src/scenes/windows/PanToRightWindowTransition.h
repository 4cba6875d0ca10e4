#pragma once

#include "platform/anim/EaseType.h"
#include "scenes/windows/WindowTransition.h"

namespace ZivGames {

class PanToRightWindowTransitionMotionHelper;

// Slides the windows sideways by a window's width: on opening the last window leaves to the
// left while the next comes in from the right; closing runs the other way. The moves start
// together and the transition finishes once, when all have completed.
class PanToRightWindowTransition : public WindowTransition {
public:
    using WindowTransition::WindowTransition;

    float duration = 0.5f;
    Platform::EaseType easeTypeEntering = Platform::EaseType::OutExpo;

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    Platform::Task BeginOpenWindowTransition(Platform::Ui::RectTransform* targetTransform) override;
    Platform::Task BeginCloseWindowTransition(
        Platform::Ui::RectTransform* targetTransform) override;

private:
    PanToRightWindowTransitionMotionHelper& CreateHelper();
    // Sets both offsets of the window's rectangle, shows its holder and moves it to the target.
    void Enter(PanToRightWindowTransitionMotionHelper& helper, AbstractWindow& window, float offset,
               Platform::Ui::RectTransform* targetTransform) const;
    // Moves the window by the given number of its widths.
    void Leave(PanToRightWindowTransitionMotionHelper& helper, AbstractWindow& window,
               float widths) const;
};

}  // namespace ZivGames
