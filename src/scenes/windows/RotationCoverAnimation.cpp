/*
 * Fades a canvas group between clear and opaque, keeping at most one fade under way.
 */
#include "scenes/windows/RotationCoverAnimation.h"

#include "platform/anim/Tween.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace ZivGames {

void RotationCoverAnimation::SetEnabledFlag(bool enabled) {
    _enabledFlag = enabled;
    // A fade still running would go on writing the same alpha against the new one.
    if (Platform::Tween* running = _fade.Get()) {
        running->Cancel();
    }
    auto* group = Object().GetComponent<Platform::Ui::CanvasGroup>();
    if (group == nullptr) {
        return;
    }
    // Starting from the present alpha avoids a jump: cleared at 0.6, the cover goes from 0.6 to 0,
    // passing 0.3 at progress 0.5.
    const float start = group->Alpha();
    const float end = enabled ? 1.0f : 0.0f;
    auto apply = [group, start, end](float progress) {
        group->SetAlpha(start + (end - start) * progress);
    };
    _fade = &Platform::Tween::Start(Object(), std::move(apply),
                                    {_fadeTime, Platform::EaseType::InOutQuad, nullptr});
}

void RotationCoverAnimation::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_fadeTime", _fadeTime);
}

}  // namespace ZivGames
