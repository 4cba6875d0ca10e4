#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace VoxelEngine {

// The ring under the finger that fills while a long press builds up. The ring lies on a
// screen-space canvas: screen points become local points of `_canvasTransform`, or of the
// ring's parent rectangle when none is set, and the ring is anchored at that rectangle's pivot.
class LongPressFeedBackController : public Platform::Component {
public:
    static constexpr float FadeDuration = 0.1f;
    static constexpr float ShownAlpha = 0.5f;

    void Show(const glm::vec2& screenPosition);
    void Hide();
    void SetScreenPosition(const glm::vec2& screenPosition);
    void Move(const glm::vec2& screenPosition) { SetScreenPosition(screenPosition); }
    void UpdateProgress(float progress);
    void SetAlpha(float alpha);

    void VisitFields(Platform::FieldVisitor& visitor) override;

private:
    Platform::Task Fade(float initial, float final, float duration, std::function<void()> done);
    void StopFade();

    Platform::Handle<Platform::Ui::Image> _outerCircleImage;
    Platform::Handle<Platform::Ui::Image> _innerCircleImage;
    Platform::Handle<Platform::Ui::RectTransform> _canvasTransform;
    Platform::TaskHandle _currentFade;
    glm::vec4 _auxColor{1.0f};
};

}  // namespace VoxelEngine
