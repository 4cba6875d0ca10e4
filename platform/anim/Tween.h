#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "platform/anim/EaseType.h"
#include "platform/core/Component.h"

namespace Platform {

// How long a tween runs, how its progress eases, and what it calls once when it has run out.
struct TweenSettings {
    float duration = 1;  // seconds of game time; 0 or less ends in the first frame update
    EaseType ease = EaseType::Linear;
    std::function<void()> onComplete;  // may be absent
};

// Drives a value from its start to its end over game time, in its frame updates. Each update
// adds the frame's game time and applies the eased progress; the update that reaches the
// duration applies exactly 1, calls the completion callback once and removes the tween.
class Tween : public Component {
public:
    using Apply = std::function<void(float easedProgress)>;

    Tween(Apply apply, TweenSettings settings);

    // A tween on the host object; its first update comes in the next frame update stage.
    static Tween& Start(SceneObject& host, Apply apply, TweenSettings settings);
    // Moves the transform's world position from where it is now to the target.
    static Tween& MoveTo(Transform& transform, const glm::vec3& target, TweenSettings settings);

    // Stops where it is, without the completion callback, and removes the tween.
    void Cancel();
    // Neither completed nor cancelled.
    bool IsRunning() const { return _running; }
    float Elapsed() const { return _elapsed; }
    const TweenSettings& Settings() const { return _settings; }

protected:
    void OnUpdate() override;

private:
    void Finish();

    Apply _apply;
    TweenSettings _settings;
    float _elapsed = 0;
    bool _running = true;
};

}  // namespace Platform
