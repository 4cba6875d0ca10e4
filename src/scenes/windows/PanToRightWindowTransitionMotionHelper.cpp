/*
 * Counts the tweens started on its own object and, when the count is back at zero, destroys that
 * object and calls the completion callback.
 */
#include "scenes/windows/PanToRightWindowTransitionMotionHelper.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTween.h"

namespace ZivGames {

PanToRightWindowTransitionMotionHelper& PanToRightWindowTransitionMotionHelper::Create(
    Platform::Engine& engine, Platform::Transform* parent, std::function<void()> onCompleted) {
    Platform::SceneObject& object = engine.CreateObject(std::string(ObjectName), parent);
    return object.AddComponent<PanToRightWindowTransitionMotionHelper>(std::move(onCompleted));
}

void PanToRightWindowTransitionMotionHelper::Move(Platform::Ui::RectTransform& rect,
                                                  const glm::vec2& target, float duration,
                                                  Platform::EaseType ease) {
    // Counted before the tween starts, so a completion always finds its own move in the count.
    ++_running;
    Platform::Ui::MoveRectTo(Object(), rect, target, {duration, ease, [this] { MoveCompleted(); }});
}

void PanToRightWindowTransitionMotionHelper::MoveCompleted() {
    // With two moves the first completion leaves 1 and returns; the second reaches 0 and goes on.
    if (--_running > 0) {
        return;
    }
    GetEngine().Destroy(Object());
    if (_onCompleted) {
        _onCompleted();
    }
}

}  // namespace ZivGames
