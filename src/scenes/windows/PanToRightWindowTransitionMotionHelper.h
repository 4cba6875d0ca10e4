#pragma once

#include <functional>
#include <glm/vec2.hpp>

#include "platform/anim/Tween.h"
#include "platform/core/Component.h"

namespace Platform::Ui {
class RectTransform;
}

namespace ZivGames {

// The scene object "TransitionHelperObjectTo" that runs the moves of a pan transition: when
// every move it started has completed it reports once and destroys its object.
class PanToRightWindowTransitionMotionHelper : public Platform::Component {
public:
    static constexpr std::string_view ObjectName = "TransitionHelperObjectTo";

    // A new helper object under the parent (may be null).
    static PanToRightWindowTransitionMotionHelper& Create(Platform::Engine& engine,
                                                          Platform::Transform* parent,
                                                          std::function<void()> onCompleted);

    explicit PanToRightWindowTransitionMotionHelper(std::function<void()> onCompleted)
        : _onCompleted(std::move(onCompleted)) {}

    // Tweens the rectangle's pivot to the screen point.
    void Move(Platform::Ui::RectTransform& rect, const glm::vec2& target, float duration,
              Platform::EaseType ease);

private:
    void MoveCompleted();

    std::function<void()> _onCompleted;
    int _running = 0;
};

}  // namespace ZivGames
