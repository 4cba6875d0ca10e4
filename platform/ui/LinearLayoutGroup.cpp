/*
 * Lays children out in a row or column, with one pass for each axis. PlaceAlong adds up the
 * children's sizes, shares out what is left of the line and walks a position from child to child.
 * PlaceAcross then aligns each child by itself on the other axis. Each pass writes only its own
 * axis, so neither disturbs the other's result.
 */
#include "platform/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Ui {

void LinearLayoutGroup::SetChildControlSize(bool width, bool height) {
    _controlWidth = width;
    _controlHeight = height;
}

void LinearLayoutGroup::SetChildForceExpand(bool width, bool height) {
    _expandWidth = width;
    _expandHeight = height;
}

void LinearLayoutGroup::ApplyLayout() {
    const std::vector<RectTransform*>& children = ActiveChildren();
    if (children.empty()) {
        return;
    }
    PlaceAlong(children);
    PlaceAcross(children);
}

void LinearLayoutGroup::PlaceAlong(const std::vector<RectTransform*>& children) {
    const int axis = _axis;
    const float count = static_cast<float>(children.size());
    float sizes = 0.0f;
    for (const RectTransform* child : children) {
        sizes += child->LocalRect().Size()[axis];
    }
    const float padding =
        static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const float spacing = _spacing * (count - 1.0f);
    // Held at 0 so that children too long for the line keep their sizes and overflow, instead of
    // getting slots smaller than themselves.
    const float room = std::max(Size()[axis] - padding - sizes - spacing, 0.0f);
    // Width 300 with children of 50 and 100 and spacing 10 leaves 140, so each slot gains 70:
    // slots of 120 and 170, the second starting at 130.
    const float extra = ChildForceExpand(axis) ? room / count : 0.0f;
    float position = StartOffset(axis, sizes + extra * count + spacing);
    for (RectTransform* child : children) {
        // Must be read before the child is placed, since placing can change its size. A controlled
        // child that grew to its slot counts at that size in the next pass, which then finds no
        // room left.
        const float own = child->LocalRect().Size()[axis];
        const float slot = own + extra;
        if (ChildControlSize(axis)) {
            SetChildAlongAxis(*child, axis, position, slot);
        } else {
            SetChildAlongAxis(*child, axis, position + (slot - own) * AlignmentOnAxis(axis), own);
        }
        position += slot + _spacing;
    }
}

void LinearLayoutGroup::PlaceAcross(const std::vector<RectTransform*>& children) {
    const int axis = 1 - _axis;
    const float padding =
        static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const float line = Size()[axis] - padding;
    // Filling needs both flags; with only one of them the child keeps its own size across the
    // line.
    const bool fill = ChildControlSize(axis) && ChildForceExpand(axis);
    for (RectTransform* child : children) {
        const float size = fill ? line : child->LocalRect().Size()[axis];
        SetChildAlongAxis(*child, axis, StartOffset(axis, size), size);
    }
}

void LinearLayoutGroup::VisitFields(FieldVisitor& visitor) {
    LayoutGroup::VisitFields(visitor);
    visitor.Field("spacing", _spacing);
    visitor.Field("childControlWidth", _controlWidth);
    visitor.Field("childControlHeight", _controlHeight);
    visitor.Field("childForceExpandWidth", _expandWidth);
    visitor.Field("childForceExpandHeight", _expandHeight);
}

}  // namespace Platform::Ui
