/*
 * Turns pointer presses and touch positions into gesture events and look axis values. A press
 * opens a gesture, the updates follow the finger, and a release closes it; _detectionState carries
 * the progress between them, with None meaning that no gesture runs. OnStart scales the settings
 * and registers the axes, then deactivates the object, which StartTouchEventTracking activates
 * again.
 */
#include "player/VoxelInputEvents.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/input/Touches.h"
#include "platform/ui/Canvas.h"

namespace VoxelEngine::Events {

void VoxelInputEvents::OnStart() {
    const float width = ScreenWidth();
    // The setting is a share of the screen width and becomes a distance here: 0.1 at a width of
    // 1920 gives 192. It is scaled in place, so a second run would scale it twice.
    _maxTapDragDelta *= width;
    // A swipe over the same share of the screen gives the same look motion at any width: at 960
    // the factor is 1920 / 960 = 2.
    _aspectSensitivity = _referenceWidth / width;
    Platform::VirtualInput& input = GetEngine().Input();
    input.RegisterAxis(horizontalAxisName);
    input.RegisterAxis(verticalAxisName);
    _axesRegistered = true;
    Object().SetActive(false);
}

void VoxelInputEvents::OnDestroy() {
    if (_axesRegistered) {
        Platform::VirtualInput& input = GetEngine().Input();
        input.UnregisterAxis(horizontalAxisName);
        input.UnregisterAxis(verticalAxisName);
    }
}

float VoxelInputEvents::ScreenWidth() const {
    const Platform::Ui::Canvas* canvas = Platform::Ui::Canvas::RootOf(Object());
    // Without a canvas the reference width stands in, which makes the aspect factor 1.
    return canvas != nullptr ? canvas->ScreenSize().x : _referenceWidth;
}

void VoxelInputEvents::StartTouchEventTracking() {
    Object().SetActive(true);
}

void VoxelInputEvents::OnPointerDown(const Platform::Ui::PointerEventData& event) {
    // Another finger cannot take over a running gesture, not even a failed one.
    if (_detectionState != DetectionState::None) {
        return;
    }
    _detectionState = DetectionState::UnknowBegin;
    _pointerId = event.pointerId;
    _startTime = Time().time;
    _startPosition = event.position;
    _previousTouchPos = event.position;
    _isFirstLongPress = true;
    OnLongPress.Invoke(LongPressState::Begin, _startPosition);
}

void VoxelInputEvents::OnUpdate() {
    if (_detectionState == DetectionState::None) {
        return;
    }
    const Platform::Touches& touches = Platform::Touches::Current();
    // The pointer id is also the index into the touches, so id 1 needs at least two of them.
    if (_pointerId == -1 || touches.Count() < _pointerId + 1) {
        return;
    }
    const glm::vec2 position = touches.Get(_pointerId).position;
    OnDragEvent.Invoke(position);
    // A failed press still reports drags and moves the look; only the press detection stops.
    if (_detectionState != DetectionState::Failed) {
        FollowGesture(position);
    }
    const glm::vec2 delta = (position - _previousTouchPos) * _aspectSensitivity * _sensitivity;
    _previousTouchPos = position;
    WriteLook(delta);
}

void VoxelInputEvents::FollowGesture(const glm::vec2& position) {
    const bool still = glm::distance(position, _startPosition) <= _maxTapDragDelta;
    // Once the long press is detected, the finger may move any distance without failing it.
    if (!still && _detectionState != DetectionState::LongPressDetected) {
        _detectionState = DetectionState::Failed;
        OnLongPress.Invoke(LongPressState::Failed, position);
        return;
    }
    const float held = Time().time - _startTime;
    OnLongPressProgress.Invoke(std::clamp(held / _longPressStartDelay, 0.0f, 1.0f));
    // One step per update: with the defaults, 0.25 s held gives Detected at progress 0.25, and
    // from 1 s on every update gives Hold.
    if (_detectionState == DetectionState::UnknowBegin && held > _maxTapInterval) {
        _detectionState = DetectionState::LongPressCandidate;
        OnLongPress.Invoke(LongPressState::Detected, position);
    } else if ((_detectionState == DetectionState::LongPressCandidate ||
                _detectionState == DetectionState::LongPressDetected) &&
               held >= _longPressStartDelay) {
        _isFirstLongPress = false;
        _detectionState = DetectionState::LongPressDetected;
        OnLongPress.Invoke(LongPressState::Hold, position);
    }
}

void VoxelInputEvents::WriteLook(const glm::vec2& delta) {
    Platform::VirtualInput& input = GetEngine().Input();
    input.SetAxis(horizontalAxisName, delta.x);
    input.SetAxis(verticalAxisName, delta.y);
}

void VoxelInputEvents::OnPointerUp(const Platform::Ui::PointerEventData& event) {
    if (event.pointerId == _pointerId) {
        // OnUpdate writes no axes in state None, so the motion has to be zeroed here.
        WriteLook({0.0f, 0.0f});
        // Still in the first state, the press was seen neither to last beyond _maxTapInterval nor
        // to move too far, so it is a tap. Its long press ends with Failed, then End.
        if (_detectionState == DetectionState::UnknowBegin) {
            OnTap.Invoke(_startPosition);
            OnLongPress.Invoke(LongPressState::Failed, event.position);
        }
        OnLongPress.Invoke(LongPressState::End, event.position);
    }
    _detectionState = DetectionState::None;
}

void VoxelInputEvents::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_maxTapInterval", _maxTapInterval);
    visitor.Field("_maxTapDragDelta", _maxTapDragDelta);
    visitor.Field("_longPressStartDelay", _longPressStartDelay);
    visitor.Field("_sensitivity", _sensitivity);
    visitor.Field("_referenceWidth", _referenceWidth);
    visitor.Field("horizontalAxisName", horizontalAxisName);
    visitor.Field("verticalAxisName", verticalAxisName);
}

}  // namespace VoxelEngine::Events
