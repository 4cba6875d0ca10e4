#pragma once

#include <glm/vec2.hpp>

#include "platform/anim/Tween.h"

namespace Platform::Ui {

class RectTransform;

// A rectangle's position on the screen: its pivot's point, in screen pixels.
glm::vec2 ScreenPosition(const RectTransform& rect);
// Shifts the anchored position so that the pivot lands on the screen point.
void SetScreenPosition(RectTransform& rect, const glm::vec2& screen);

// A tween on the host that moves the rectangle's pivot from where it is now to the screen
// point. A rectangle destroyed before the end is left alone; the tween still completes.
Tween& MoveRectTo(SceneObject& host, RectTransform& rect, const glm::vec2& target,
                  TweenSettings settings);

}  // namespace Platform::Ui
