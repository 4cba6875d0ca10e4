/*
 * Reports the course of a press to listeners through four events and keeps the state of one
 * pointer between its press and release. The pointer handlers open and close the gesture, while
 * the component's own start, update and destroy steps set up the axes, follow the finger and
 * remove the axes.
 */
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace VoxelEngine::Events {

// The touch area behind every button: tells taps, long presses and drags of one finger apart,
// and turns the finger's motion into two look axes.
class VoxelInputEvents : public Platform::Component,
                         public Platform::Ui::IPointerDownHandler,
                         public Platform::Ui::IPointerUpHandler {
public:
    enum class DetectionState {
        UnknowBegin = 0,
        // Held beyond _maxTapInterval, so no longer a tap, and waiting for _longPressStartDelay.
        LongPressCandidate = 1,
        TapDetected = 2,
        LongPressDetected = 3,
        // Moved too far before the long press was detected; lasts until a release.
        Failed = 4,
        None = 5,
    };
    // In a full long press Detected comes before Hold, and Hold repeats with each update.
    enum class LongPressState { Begin = 0, Hold = 1, Detected = 2, Failed = 3, End = 4 };

    Platform::Event<glm::vec2> OnTap;
    Platform::Event<LongPressState, glm::vec2> OnLongPress;
    // The held share of _longPressStartDelay, from 0 to 1.
    Platform::Event<float> OnLongPressProgress;
    Platform::Event<glm::vec2> OnDragEvent;

    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    // Activates the touch area, which waits inactive until the world is built.
    void StartTouchEventTracking();
    DetectionState State() const { return _detectionState; }

    void OnPointerDown(const Platform::Ui::PointerEventData& event) override;
    void OnPointerUp(const Platform::Ui::PointerEventData& event) override;
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void FollowGesture(const glm::vec2& position);
    void WriteLook(const glm::vec2& delta);
    float ScreenWidth() const;

    float _maxTapInterval = 0.2f;
    // A share of the screen width until OnStart multiplies it by that width.
    float _maxTapDragDelta = 0.1f;
    float _longPressStartDelay = 1.0f;
    float _sensitivity = 1.0f;
    float _referenceWidth = 1920.0f;
    int _pointerId = 0;
    float _startTime = 0.0f;
    glm::vec2 _startPosition{0.0f};
    glm::vec2 _previousTouchPos{0.0f};
    bool _isFirstLongPress = false;
    float _aspectSensitivity = 1.0f;
    DetectionState _detectionState = DetectionState::None;
    // Keeps OnDestroy from unregistering axes that OnStart never registered.
    bool _axesRegistered = false;
};

}  // namespace VoxelEngine::Events
