/*
 * Moves a content rectangle behind a view by drag, wheel and its own momentum. The input handlers
 * and Glide work out a wanted position, CalculateOffset tells how far that leaves an end of the
 * content inside the view, and SetContentPosition writes the result. While a drag lasts,
 * OnLateUpdate measures the content's speed; once it ends, Glide uses that speed to coast or
 * spring back. MeasureBounds puts view and content in one space for all of this, and needs both to
 * exist.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Ui {
namespace {

// Gaps up to this size count as rounding, so content resting at its end isn't corrected again and
// again.
constexpr float Epsilon = 0.001f;
// Below this speed, in units a second, the content stops.
constexpr float RestSpeed = 1.0f;
// Closer than this to its end, springing content is there.
constexpr float RestDistance = 0.01f;

// How far content pulled `overStretch` past its end shows, for a view of `viewSize`.
float RubberDelta(float overStretch, float viewSize) {
    // The shown part grows ever more slowly and stays below the view's size: a pull of 100 in a
    // view of 200 gives 1 - 1 / 1.275, about 0.216, so about 43 units.
    const float shown = 1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f);
    return shown * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring from current to target, taking about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    const float omega = 2.0f / std::max(smoothTime, 0.0001f);
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True once the output has passed the target, seen from the side it started on; it then stops
    // there instead of swinging back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = _viewport.Get()) {
        return viewport;
    }
    return Object().GetComponent<RectTransform>();
}

void ScrollRect::SetAxes(bool horizontal, bool vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
}

// Handlers check this first, because MeasureBounds, ContentPosition and ViewportPoint use the
// content or the viewport without a null check.
bool ScrollRect::CanScroll() const {
    return IsActiveAndEnabled() && _content && Viewport() != nullptr;
}

ScrollRect::Bounds ScrollRect::MeasureBounds() const {
    const RectPlacement view = Viewport()->Placement();
    const Rect screen = _content->ScreenRect();
    // Going through screen pixels allows for scales between the two rectangles. A negative scale
    // swaps the corners, so they are sorted below.
    const glm::vec2 a = view.ToLocal(screen.min);
    const glm::vec2 b = view.ToLocal(screen.max);
    Rect content{glm::min(a, b), glm::max(a, b)};
    // Content smaller than the view counts as the view's size, around its pivot.
    const glm::vec2 excess = view.local.Size() - content.Size();
    const glm::vec2 pivot = _content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            content.min[axis] -= excess[axis] * pivot[axis];
            content.max[axis] += excess[axis] * (1.0f - pivot[axis]);
        }
    }
    return {view.local, content};
}

glm::vec2 ScrollRect::CalculateOffset(const Bounds& bounds, const glm::vec2& delta) const {
    glm::vec2 offset(0.0f);
    if (_movementType == MovementType::Unrestricted) {
        return offset;
    }
    const bool axes[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) {
            continue;
        }
        // With a view of 0..100 and content of -50..150, a delta of 60 puts the content's start at
        // 10, so the offset is -10. A delta of -70 puts its end at 80, so the offset is 20.
        // Content is never smaller than the view here, so only one end can show a gap.
        const float toMin = bounds.view.min[axis] - (bounds.content.min[axis] + delta[axis]);
        const float toMax = bounds.view.max[axis] - (bounds.content.max[axis] + delta[axis]);
        if (toMin < -Epsilon) {
            offset[axis] = toMin;
        } else if (toMax > Epsilon) {
            offset[axis] = toMax;
        }
    }
    return offset;
}

glm::vec2 ScrollRect::ViewportPoint(const glm::vec2& screen) const {
    return Viewport()->ScreenPointToLocal(screen);
}

glm::vec2 ScrollRect::ContentPosition() const {
    return _content->AnchoredPosition();
}

// Locked axes are held here, so callers may pass a full position without checking which axes
// scroll.
void ScrollRect::SetContentPosition(glm::vec2 position) {
    const glm::vec2 current = ContentPosition();
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    if (position != current) {
        _content->SetAnchoredPosition(position);
    }
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    if (!_content || Viewport() == nullptr) {
        return glm::vec2(0.0f);
    }
    const Bounds bounds = MeasureBounds();
    glm::vec2 normalized(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.content.Size()[axis] - bounds.view.Size()[axis];
        if (hidden <= Epsilon) {
            // Without hidden content there is nothing to divide by, so the answer is just one end
            // or the other.
            normalized[axis] = bounds.view.min[axis] > bounds.content.min[axis] ? 1.0f : 0.0f;
        } else {
            // 0 shows the left or bottom end and 1 the right or top: a view of 0..100 over content
            // of -50..250 gives 50 / 200 = 0.25.
            normalized[axis] = (bounds.view.min[axis] - bounds.content.min[axis]) / hidden;
        }
    }
    return normalized;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& position) {
    if (!_content || Viewport() == nullptr) {
        return;
    }
    const Bounds bounds = MeasureBounds();
    const glm::vec2 hidden = bounds.content.Size() - bounds.view.Size();
    const glm::vec2 contentMin = bounds.view.min - position * hidden;
    // Applied as a shift from the present place, since the anchored position and the content's
    // edge are measured from different points.
    SetContentPosition(ContentPosition() + contentMin - bounds.content.min);
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    // A second pointer can't take over a drag that is under way.
    if (!CanScroll() || _dragging) {
        return;
    }
    _dragging = true;
    _dragPointer = event.pointerId;
    // Starts from the present point rather than the press, so the content doesn't jump by the
    // distance moved before the drag began.
    _pointerStart = ViewportPoint(event.position);
    _contentStart = ContentPosition();
    _velocity = glm::vec2(0.0f);
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    if (!CanScroll() || !_dragging || event.pointerId != _dragPointer) {
        return;
    }
    // Reckoned from the start of the drag, not from the last event, so what an end holds back
    // isn't lost when the pointer returns.
    glm::vec2 position = _contentStart + ViewportPoint(event.position) - _pointerStart;
    const Bounds bounds = MeasureBounds();
    const glm::vec2 offset = CalculateOffset(bounds, position - ContentPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                // The offset has already put the content at its end; this lets part of the pull
                // show again. With an offset of -100 in a view of 200 the content sticks out by
                // about 43.
                position[axis] -= RubberDelta(offset[axis], bounds.view.Size()[axis]);
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& event) {
    // The velocity is kept, as Glide carries on from it.
    if (event.pointerId == _dragPointer) {
        _dragging = false;
    }
}

void ScrollRect::OnScroll(const PointerEventData& event) {
    if (!CanScroll()) {
        return;
    }
    const glm::vec2 steps = event.scrollDelta;
    glm::vec2 move = -steps;  // down or right reveals what lies below or right
    if (_horizontal && !_vertical) {
        // A group with one axis follows the larger step, so a plain wheel also scrolls a
        // horizontal list: one step up moves the content right and reveals its left.
        move.x = std::abs(steps.x) > std::abs(steps.y) ? -steps.x : steps.y;
    } else if (_vertical && !_horizontal) {
        move.y = std::abs(steps.y) >= std::abs(steps.x) ? -steps.y : steps.x;
    }
    const glm::vec2 current = ContentPosition();
    glm::vec2 position = current + move * _scrollSensitivity;
    if (_movementType == MovementType::Clamped) {
        position += CalculateOffset(MeasureBounds(), position - current);
    }
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    // Without this, a drag cut short would still count as running and block the next one.
    _dragging = false;
    _velocity = glm::vec2(0.0f);
}

void ScrollRect::OnLateUpdate() {
    if (!CanScroll()) {
        return;
    }
    const float deltaTime = Time().unscaledDeltaTime;
    // The speed below is divided by this time.
    if (deltaTime <= 0.0f) {
        return;
    }
    const Bounds bounds = MeasureBounds();
    if (!_dragging && (CalculateOffset(bounds, glm::vec2(0.0f)) != glm::vec2(0.0f) ||
                       _velocity != glm::vec2(0.0f))) {
        Glide(bounds, deltaTime);
    }
    const glm::vec2 position = ContentPosition();
    if (_dragging && _inertia) {
        const glm::vec2 speed = (position - _previousPosition) / deltaTime;
        // Blending evens out jerky moves: a frame of 0.02 s takes a fifth of the new speed, one of
        // 0.1 s or more takes all of it. A pointer held still before release thus lets the speed
        // die away.
        _velocity = glm::mix(_velocity, speed, std::min(deltaTime * 10.0f, 1.0f));
    }
    // Kept up to date outside drags too, so a new drag doesn't count earlier movement as speed.
    _previousPosition = position;
}

void ScrollRect::Glide(const Bounds& bounds, float deltaTime) {
    const glm::vec2 current = ContentPosition();
    const glm::vec2 offset = CalculateOffset(bounds, glm::vec2(0.0f));
    glm::vec2 position = current;
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = _velocity[axis];
        if (_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
            const float end = current[axis] + offset[axis];
            // The spring takes over the present speed by reference, so thrown content runs on past
            // its end before it turns back.
            position[axis] = SmoothDamp(current[axis], end, speed, _elasticity, deltaTime);
            if (std::abs(end - position[axis]) < RestDistance) {
                position[axis] = end;
                speed = 0.0f;
            }
        } else if (_inertia) {
            // The rate is the share of speed left after one second, whatever the frame rate: at
            // 0.25, half a second leaves half.
            speed *= std::pow(_decelerationRate, deltaTime);
            if (std::abs(speed) < RestSpeed) {
                speed = 0.0f;
            }
            position[axis] += speed * deltaTime;
        } else {
            speed = 0.0f;
        }
    }
    // Clamped content returns to its end in this same frame and loses its speed there, or it would
    // push against the end in later frames.
    if (_movementType == MovementType::Clamped) {
        const glm::vec2 back = CalculateOffset(bounds, position - current);
        position += back;
        for (int axis = 0; axis < 2; ++axis) {
            if (back[axis] != 0.0f) {
                _velocity[axis] = 0.0f;
            }
        }
    }
    SetContentPosition(position);
}

// Only settings are visited; the drag and the velocity are passing state and stay out of the data.
void ScrollRect::VisitFields(FieldVisitor& visitor) {
    visitor.Field("content", _content);
    visitor.Field("viewport", _viewport);
    visitor.Field("horizontal", _horizontal);
    visitor.Field("vertical", _vertical);
    visitor.Field("movementType", _movementType);
    visitor.Field("elasticity", _elasticity);
    visitor.Field("inertia", _inertia);
    visitor.Field("decelerationRate", _decelerationRate);
    visitor.Field("scrollSensitivity", _scrollSensitivity);
}

}  // namespace Platform::Ui
