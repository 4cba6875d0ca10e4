/*
 * Shows, moves, fills and hides the press ring, with at most one fade kept running at a time. Show
 * and Hide both stop the current fade before starting their own, and the fade drives SetAlpha
 * frame by frame. Hide leaves the object active until its fade ends, and the fade's callback then
 * deactivates it.
 */
#include "player/LongPressFeedBackController.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace VoxelEngine {

void LongPressFeedBackController::Show(const glm::vec2& screenPosition) {
    // A fade left over from Hide would otherwise still run its callback and deactivate the ring
    // just shown.
    StopFade();
    Object().SetActive(true);
    SetScreenPosition(screenPosition);
    UpdateProgress(0.0f);
    _currentFade = StartTask(Fade(0.0f, ShownAlpha, FadeDuration, nullptr));
}

void LongPressFeedBackController::Hide() {
    // A ring that is already hidden has nothing to fade, so repeated calls after the fade has
    // ended do nothing.
    if (!Object().ActiveInHierarchy()) {
        return;
    }
    StopFade();
    const Platform::Ui::Image* outer = _outerCircleImage.Get();
    // Without an outer image, the alpha last written by SetAlpha serves as the starting point.
    const float alpha = outer != nullptr ? outer->Color().a : _auxColor.a;
    _currentFade =
        StartTask(Fade(alpha, 0.0f, FadeDuration, [this] { Object().SetActive(false); }));
}

void LongPressFeedBackController::StopFade() {
    StopTask(_currentFade);
    _currentFade = {};
}

// `done` is taken by value, so the coroutine holds its own copy while suspended. For Show (0 to
// 0.5 in 0.1 s), the alpha is 0.25 after 0.05 s.
Platform::Task LongPressFeedBackController::Fade(float initial, float final, float duration,
                                                 std::function<void()> done) {
    float elapsed = initial * duration;
    SetAlpha(initial);
    while (elapsed < duration) {
        SetAlpha(elapsed / duration * final);
        co_await Platform::WaitOneFrame();
        elapsed += Time().deltaTime;
    }
    // Frame times rarely add up to the exact duration, so the end value is set outright before the
    // callback runs.
    SetAlpha(final);
    if (done) {
        done();
    }
}

// If the ring has no rectangle, or neither the canvas nor a parent gives an area, the position is
// left unchanged.
void LongPressFeedBackController::SetScreenPosition(const glm::vec2& screenPosition) {
    const Platform::Ui::RectTransform* area = _canvasTransform.Get();
    auto* ring = Object().GetComponent<Platform::Ui::RectTransform>();
    if (area == nullptr && ring != nullptr) {
        area = ring->ParentRect();
    }
    if (area != nullptr && ring != nullptr) {
        ring->SetAnchoredPosition(area->ScreenPointToLocal(screenPosition));
    }
}

// Progress is used directly as the scale and is not clamped here: 0 shrinks the inner circle to
// nothing, 0.5 gives half size and 1 its full size.
void LongPressFeedBackController::UpdateProgress(float progress) {
    if (Platform::Ui::Image* inner = _innerCircleImage.Get()) {
        inner->GetTransform().SetLocalScale({progress, progress, progress});
    }
}

// Both images receive the whole of _auxColor, whose red, green and blue stay at 1, so a tint set
// elsewhere is overwritten.
void LongPressFeedBackController::SetAlpha(float alpha) {
    _auxColor.a = alpha;
    for (const auto& circle : {_outerCircleImage, _innerCircleImage}) {
        if (Platform::Ui::Image* image = circle.Get()) {
            image->SetColor(_auxColor);
        }
    }
}

void LongPressFeedBackController::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_outerCircleImage", _outerCircleImage);
    visitor.Field("_innerCircleImage", _innerCircleImage);
    visitor.Field("_canvasTransform", _canvasTransform);
}

}  // namespace VoxelEngine
