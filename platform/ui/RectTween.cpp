/*
 * Moves a rectangle by its pivot's screen position, converting pixels to anchored units at each
 * step.
 */
#include "platform/ui/RectTween.h"

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Ui {

glm::vec2 ScreenPosition(const RectTransform& rect) {
    return rect.Placement().origin;
}

void SetScreenPosition(RectTransform& rect, const glm::vec2& screen) {
    const RectPlacement placement = rect.Placement();
    // Screen pixels per anchored unit: the parent's scale, without this rectangle's own.
    const glm::vec2 parentScale = placement.scale / glm::vec2(rect.GetTransform().LocalScale());
    // With a parent scale of 2, a pivot 10 pixels short of the point moves 5 units.
    rect.SetAnchoredPosition(rect.AnchoredPosition() + (screen - placement.origin) / parentScale);
}

Tween& MoveRectTo(SceneObject& host, RectTransform& rect, const glm::vec2& target,
                  TweenSettings settings) {
    const glm::vec2 start = ScreenPosition(rect);
    // The tween can outlive the rectangle, so it holds a handle and asks it at each step. Start
    // and target stay fixed in screen pixels, so steps don't add up errors.
    auto apply = [moving = Handle<RectTransform>(&rect), start, target](float progress) {
        if (RectTransform* alive = moving.Get()) {
            SetScreenPosition(*alive, start + (target - start) * progress);
        }
    };
    return Tween::Start(host, std::move(apply), std::move(settings));
}

}  // namespace Platform::Ui
