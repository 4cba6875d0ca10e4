/*
 * Turns a finger drag into two movement axes and a knob position. A press records where the knob
 * lies and how large a canvas unit is on the screen, each drag measures its offset from that
 * point, and Move limits the offset, places the knob and writes the axes. A release centres the
 * knob and zeroes both axes. Moved and Dropped tell listeners about drags and releases.
 */
#include "player/VirtualJoystickController.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

namespace VoxelEngine {

void VirtualJoystickController::OnCreate() {
    if (const Platform::Ui::RectTransform* knob = Knob()) {
        // Half the knob's width in canvas units, measured once; without a knob it stays 0 and Move
        // then writes zero axes.
        _radius = knob->LocalRect().Size().x * 0.5f;
    }
    Platform::VirtualInput& input = GetEngine().Input();
    input.RegisterAxis(HorizontalAxis);
    input.RegisterAxis(VerticalAxis);
}

void VirtualJoystickController::OnDestroy() {
    Platform::VirtualInput& input = GetEngine().Input();
    input.UnregisterAxis(HorizontalAxis);
    input.UnregisterAxis(VerticalAxis);
}

Platform::Ui::RectTransform* VirtualJoystickController::Knob() const {
    const Platform::Ui::Image* image = _image.Get();
    return image == nullptr ? nullptr : image->GetRectTransform();
}

void VirtualJoystickController::OnPointerDown(const Platform::Ui::PointerEventData&) {
    if (const Platform::Ui::RectTransform* knob = Knob()) {
        const Platform::Ui::RectPlacement placement = knob->Placement();
        // Taken at the press and kept for the whole drag: the knob moves with the finger, so
        // measuring from its current place would shift the origin.
        _screenPosition = placement.origin;
        _pixelsPerUnit = placement.scale.x;
    }
}

void VirtualJoystickController::OnDrag(const Platform::Ui::PointerEventData& event) {
    const glm::vec2 offset = event.position - _screenPosition;
    // Truncation goes toward zero, so 3.7 becomes 3 and -3.7 becomes -3, which treats both
    // directions alike.
    Move({std::trunc(offset.x), std::trunc(offset.y)});
}

void VirtualJoystickController::Move(glm::vec2 offset) {
    // The knob's size and position are canvas units, the offset screen pixels.
    const float limit = _radius * _maxRadius * _pixelsPerUnit;
    // With a radius of 50, _maxRadius 1 and 2 pixels per unit the limit is 100. An offset of (300,
    // 400) is 500 long and becomes (60, 80); the knob goes to (30, 40) and the axes read 0.6 and
    // 0.8.
    if (glm::length(offset) > limit) {
        offset = glm::normalize(offset) * limit;
    }
    if (Platform::Ui::RectTransform* knob = Knob()) {
        knob->SetAnchoredPosition(offset / _pixelsPerUnit);
    }
    Platform::VirtualInput& input = GetEngine().Input();
    // A zero limit would make this 0 / 0, so the axis is set to 0 instead.
    input.SetAxis(HorizontalAxis, limit > 0.0f ? offset.x / limit : 0.0f);
    input.SetAxis(VerticalAxis, limit > 0.0f ? offset.y / limit : 0.0f);
    // Listeners get the limited offset in screen pixels, not the axis values.
    Moved.Invoke(offset);
}

// Moved is not raised for the return to the centre; listeners learn of it through Dropped, after
// the axes are already zero.
void VirtualJoystickController::OnPointerUp(const Platform::Ui::PointerEventData&) {
    if (Platform::Ui::RectTransform* knob = Knob()) {
        knob->SetAnchoredPosition({0.0f, 0.0f});
    }
    Platform::VirtualInput& input = GetEngine().Input();
    input.SetAxisZero(HorizontalAxis);
    input.SetAxisZero(VerticalAxis);
    Dropped.Invoke();
}

void VirtualJoystickController::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_image", _image);
    visitor.Field("_maxRadius", _maxRadius);
}

}  // namespace VoxelEngine
