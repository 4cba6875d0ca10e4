/*
 * Gives layout groups their shared measuring and placing steps. A derived ApplyLayout takes the
 * list from ActiveChildren, works out the length its children need, gets the first position from
 * StartOffset and writes each child through SetChildAlongAxis. The axes are handled separately, so
 * a group may treat them by different rules.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Ui {

void LayoutGroup::VisitFields(FieldVisitor& visitor) {
    visitor.Field("padding", _padding);
    visitor.Field("childAlignment", _childAlignment);
}

glm::vec2 LayoutGroup::Size() const {
    const auto* rect = Object().GetComponent<RectTransform>();
    return rect != nullptr ? rect->LocalRect().Size() : glm::vec2(0.0f);
}

// The returned list is the member itself, so another call rewrites it under a caller still looping
// over it. Inactive children and those without a rectangle take no place.
const std::vector<RectTransform*>& LayoutGroup::ActiveChildren() {
    _children.clear();
    for (Transform* child : GetTransform().Children()) {
        if (!child->Object().ActiveSelf()) {
            continue;
        }
        if (auto* rect = child->Object().GetComponent<RectTransform>()) {
            _children.push_back(rect);
        }
    }
    return _children;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Anchors count three to a row: value 5 gives 5 % 3 = 2, so 1 across, and 5 / 3 = 1, so 0.5
    // down.
    const int anchor = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f
                     : static_cast<float>(anchor / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const float padding =
        static_cast<float>(axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    // Size 200, padding 10 left and 30 right and children needing 100 leave 60; centred, they
    // start at 10 + 30 = 40. Children that need too much make this negative, so centred ones
    // overflow both ends.
    const float surplus = Size()[axis] - (requiredWithoutPadding + padding);
    const float before = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
    return before + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    glm::vec2 anchor = child.AnchorMin();
    // Both anchors meet at the left or top edge, which makes the size delta equal to the size.
    anchor[axis] = axis == 0 ? 0.0f : 1.0f;
    glm::vec2 anchorMax = child.AnchorMax();
    anchorMax[axis] = anchor[axis];
    child.SetAnchorMin(anchor);
    child.SetAnchorMax(anchorMax);

    glm::vec2 sizeDelta = child.SizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);

    const float pivot = child.Pivot()[axis];
    glm::vec2 anchored = child.AnchoredPosition();
    // Positions run down but the canvas runs up, hence the signs: position 10, size 40 and pivot
    // 0.5 put the pivot at -10 - 20 = -30.
    anchored[axis] = axis == 0 ? position + size * pivot : -position - size * (1.0f - pivot);
    child.SetAnchoredPosition(anchored);
}

}  // namespace Platform::Ui
