/*
 * Moves a bar's right edge between an empty and a full offset, and ends the screen with a fade
 * that switches its object off. OnCreate measures the empty offset from the bar's own width, so
 * UpdateProgress gives useful positions only after it. Each linked object is tested before use, so
 * a missing bar, text or canvas group skips its effect while the fade still calls back.
 */
#include "session/LoadingScreenController.h"

#include <glm/common.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace VoxelGame {

void LoadingScreenController::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("canvasGroup", canvasGroup);
    visitor.Field("_progressImage", _progressImage);
    visitor.Field("_notice", _notice);
    visitor.Field("_currentScale", _currentScale);
    visitor.Field("_initialOffset", _initialOffset);
    visitor.Field("_finalOffset", _finalOffset);
}

// With a centred pivot, twice the bar's left x is minus its width: the offset of an empty bar.
void LoadingScreenController::OnCreate() {
    _finalOffset = glm::vec2(0.0f);
    Platform::Ui::RectTransform* bar =
        _progressImage ? _progressImage->GetRectTransform() : nullptr;
    if (bar != nullptr) {
        // Read while the bar still has its width: a 400 wide bar has min.x -200, so empty is -400
        // and progress 0.25 puts the edge at -300.
        _initialOffset = glm::vec2(2.0f * bar->LocalRect().min.x, 0.0f);
        bar->SetSizeDelta(glm::vec2(0.0f));
    }
    UpdateProgress(0.0f);
}

void LoadingScreenController::UpdateProgress(float progress) {
    Platform::Ui::RectTransform* bar =
        _progressImage ? _progressImage->GetRectTransform() : nullptr;
    if (bar != nullptr) {
        bar->SetOffsetMax(glm::mix(_initialOffset, _finalOffset, progress));
    }
}

void LoadingScreenController::ShowNotice(const std::string& line) {
    if (_notice) {
        _notice->SetText(line);
    }
}

Platform::Task LoadingScreenController::Fadeout(float time, std::function<void()> onFinish) {
    float t = 0;
    // A time of zero or less skips the loop, and with it the division by time.
    while (t < time) {
        if (canvasGroup) {
            canvasGroup->SetAlpha(glm::mix(1.0f, 0.0f, t / time));
        }
        t += Time().deltaTime;
        co_await Platform::WaitOneFrame();
    }
    // The last pass leaves t below time, so some alpha may remain until this sets it to exactly
    // zero.
    if (canvasGroup) {
        canvasGroup->SetAlpha(0.0f);
    }
    Object().SetActive(false);
    if (onFinish) {
        onFinish();
    }
}

}  // namespace VoxelGame
