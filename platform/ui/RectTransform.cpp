/*
 * Computes where a rectangle lies on the screen by climbing the transforms and combining the
 * parent's placement with the anchors, offsets, pivot and scale of its child. Placements are not
 * cached, so a change higher up takes effect at the next query. The corner offsets are derived
 * from the anchored position and size, which are what is stored.
 */
#include "platform/ui/RectTransform.h"

#include <glm/common.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace Platform::Ui {

Rect RectPlacement::ScreenRect() const {
    const glm::vec2 a = ToScreen(local.min);
    const glm::vec2 b = ToScreen(local.max);
    // A negative scale swaps the corners, so they are sorted again to keep min below max.
    return {glm::min(a, b), glm::max(a, b)};
}

glm::vec2 RectTransform::OffsetMin() const {
    return _anchoredPosition - _sizeDelta * _pivot;
}

glm::vec2 RectTransform::OffsetMax() const {
    return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

// With pivot 0.5, size 100 and position 0, moving the offset from -50 to -30 gives size 80 and
// position 10, so OffsetMax stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(const glm::vec2& offset) {
    const glm::vec2 change = offset - OffsetMin();
    _sizeDelta -= change;
    _anchoredPosition += change * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
    const glm::vec2 change = offset - OffsetMax();
    _sizeDelta += change;
    _anchoredPosition += change * _pivot;
}

RectTransform* RectTransform::ParentRect() const {
    for (Transform* parent = GetTransform().Parent(); parent != nullptr;
         parent = parent->Parent()) {
        if (auto* rect = parent->Object().GetComponent<RectTransform>()) {
            return rect;
        }
    }
    return nullptr;
}

RectPlacement RectTransform::Placement() const {
    if (const auto* canvas = Object().GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
        return canvas->RootPlacement(_pivot);
    }
    return PlaceIn(ParentPlacement());
}

RectPlacement RectTransform::ParentPlacement() const {
    for (Transform* parent = GetTransform().Parent(); parent != nullptr;
         parent = parent->Parent()) {
        // The rectangle is asked before the canvas, since on a root canvas's object its Placement
        // already gives the canvas's area, but about its own pivot.
        if (const auto* rect = parent->Object().GetComponent<RectTransform>()) {
            return rect->Placement();
        }
        if (const auto* canvas = parent->Object().GetComponent<Canvas>();
            canvas && canvas->IsRoot()) {
            return canvas->RootPlacement(glm::vec2(0.5f));
        }
    }
    return {};
}

// Finds the corners in the parent's space, then shifts them so that the pivot is 0. Under a parent
// from -400 to 400, default anchors and size with position 10 give -40 to 60, pivot 10 and a local
// span of -50 to 50.
RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
    const glm::vec2 parentSize = parent.local.Size();
    const glm::vec2 min = parent.local.min + _anchorMin * parentSize + OffsetMin();
    const glm::vec2 max = parent.local.min + _anchorMax * parentSize + OffsetMax();
    const glm::vec2 pivot = min + (max - min) * _pivot;
    const glm::vec2 scale(GetTransform().LocalScale());
    return {{min - pivot, max - pivot}, parent.ToScreen(pivot), parent.scale * scale};
}

void RectTransform::VisitFields(FieldVisitor& visitor) {
    visitor.Field("anchorMin", _anchorMin);
    visitor.Field("anchorMax", _anchorMax);
    visitor.Field("pivot", _pivot);
    visitor.Field("anchoredPosition", _anchoredPosition);
    visitor.Field("sizeDelta", _sizeDelta);
}

}  // namespace Platform::Ui
