#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Rect.h"

namespace Platform::Ui {

class RectTransform;

// Scrolls a content rectangle, a child of the viewport, through the viewport: a pointer drags
// it, the mouse wheel steps it, and after a drag it glides on and slows down. At its ends the
// content stops (clamped), or stretches past them and springs back (elastic). Positions and
// speeds are in the content's own units (canvas units), per second.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // This object's rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    void SetAxes(bool horizontal, bool vertical);
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    // Seconds the elastic spring takes to bring the content back, roughly.
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    // The share of its speed the gliding content keeps after a second.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    // Canvas units a wheel step moves.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float units) { _scrollSensitivity = units; }

    const glm::vec2& Velocity() const { return _velocity; }
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    bool Dragging() const { return _dragging; }
    // 0 shows the content's left or bottom end, 1 its right or top end.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(const glm::vec2& position);

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnScroll(const PointerEventData& event) override;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnDisable() override;
    // Glides, springs back and measures the drag's speed.
    void OnLateUpdate() override;

private:
    struct Bounds {
        Rect view;
        Rect content;  // at least the view's size on each axis, in the viewport's units
    };

    bool CanScroll() const;
    Bounds MeasureBounds() const;
    // How far the content, moved by delta, would have to move back to its ends.
    glm::vec2 CalculateOffset(const Bounds& bounds, const glm::vec2& delta) const;
    glm::vec2 ViewportPoint(const glm::vec2& screen) const;
    void SetContentPosition(glm::vec2 position);
    glm::vec2 ContentPosition() const;
    void Glide(const Bounds& bounds, float deltaTime);

    Handle<RectTransform> _content;
    Handle<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 40.0f;

    bool _dragging = false;
    int _dragPointer = 0;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _velocity{0.0f};
    glm::vec2 _previousPosition{0.0f};
};

}  // namespace Platform::Ui
