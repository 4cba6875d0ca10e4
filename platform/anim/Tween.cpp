/*
 * Adds up frame time and hands the eased share of the duration to a stored function, until
 * completion or cancellation clears the running flag and asks the engine to destroy the component.
 */
#include "platform/anim/Tween.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace Platform {

Tween::Tween(Apply apply, TweenSettings settings)
    : _apply(std::move(apply)), _settings(std::move(settings)) {}

Tween& Tween::Start(SceneObject& host, Apply apply, TweenSettings settings) {
    return host.AddComponent<Tween>(std::move(apply), std::move(settings));
}

Tween& Tween::MoveTo(Transform& transform, const glm::vec3& target, TweenSettings settings) {
    const glm::vec3 start = transform.Position();
    auto apply = [&transform, start, target](float progress) {
        transform.SetPosition(start + (target - start) * progress);
    };
    return Start(transform.Object(), std::move(apply), std::move(settings));
}

void Tween::Cancel() {
    if (_running) {
        _running = false;
        GetEngine().Destroy(*this);
    }
}

void Tween::OnUpdate() {
    if (!_running) {
        return;
    }
    _elapsed += Time().deltaTime;
    // Testing this before the division keeps durations of 0 or less out of it; 0.5 s of 2 s eases
    // 0.25.
    if (_elapsed >= _settings.duration) {
        Finish();
        return;
    }
    _apply(Ease(_settings.ease, _elapsed / _settings.duration));
}

void Tween::Finish() {
    // Cleared first, so a Cancel from the apply function or the callback does nothing.
    _running = false;
    _apply(1.0f);
    GetEngine().Destroy(*this);
    if (_settings.onComplete) {
        _settings.onComplete();
    }
}

}  // namespace Platform
