#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace Platform::Ui {

// How a rectangle sits in its parent's: a rectangle in canvas units relative to this object's
// pivot, and the map from that space to screen pixels.
struct RectPlacement {
    Rect local;
    glm::vec2 origin{0.0f};  // the pivot, in screen pixels
    glm::vec2 scale{1.0f};   // screen pixels per local unit

    glm::vec2 ToScreen(const glm::vec2& point) const { return origin + scale * point; }
    glm::vec2 ToLocal(const glm::vec2& screen) const { return (screen - origin) / scale; }
    Rect ScreenRect() const;
};

// The rectangle of an interface object, beside its transform. Anchors are fractions of the
// parent's rectangle; offsets are canvas units from the anchors. The transform's local scale
// scales the rectangle about its pivot; its local position and rotation are not used.
// On the object of a root canvas, the canvas gives the rectangle: the whole screen, also for
// children when that object has no rectangle of its own.
class RectTransform : public Component {
public:
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    // The pivot's offset from the anchors' reference point (their mix by the pivot).
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    // The size less the anchors' span.
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const glm::vec2& anchor) { _anchorMin = anchor; }
    void SetAnchorMax(const glm::vec2& anchor) { _anchorMax = anchor; }
    void SetPivot(const glm::vec2& pivot) { _pivot = pivot; }
    void SetAnchoredPosition(const glm::vec2& position) { _anchoredPosition = position; }
    void SetSizeDelta(const glm::vec2& size) { _sizeDelta = size; }

    // The lower-left and upper-right corners' offsets from their anchors.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    // Move one corner and keep the other where it is.
    void SetOffsetMin(const glm::vec2& offset);
    void SetOffsetMax(const glm::vec2& offset);

    // The nearest rectangle above this one, or null.
    RectTransform* ParentRect() const;
    RectPlacement Placement() const;
    // This rectangle relative to its pivot, in canvas units.
    Rect LocalRect() const { return Placement().local; }
    Rect ScreenRect() const { return Placement().ScreenRect(); }
    glm::vec2 ScreenPointToLocal(const glm::vec2& screen) const {
        return Placement().ToLocal(screen);
    }

    void VisitFields(FieldVisitor& visitor) override;

private:
    // The nearest rectangle above, or the root canvas's screen when that comes first.
    RectPlacement ParentPlacement() const;
    RectPlacement PlaceIn(const RectPlacement& parent) const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
};

}  // namespace Platform::Ui
