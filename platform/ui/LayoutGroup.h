#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"

namespace Platform::Ui {

class RectTransform;

// Places the active child rectangles of its object, once a frame after the updates. Children
// are measured from the rectangle's top-left corner, x to the right and y down; a placed child
// is anchored at that corner with its size as its size delta.
class LayoutGroup : public Component {
public:
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) { _padding = padding; }
    // Where the children sit in the room they leave.
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }

    // Places the children now.
    virtual void ApplyLayout() = 0;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnLateUpdate() override { ApplyLayout(); }

    // This object's rectangle size, in canvas units.
    glm::vec2 Size() const;
    // The active child rectangles in order, in a list kept for its storage.
    const std::vector<RectTransform*>& ActiveChildren();
    // Padding before the children on the axis (0 x, 1 y) and the alignment's share of the
    // room they leave.
    float StartOffset(int axis, float requiredWithoutPadding) const;
    // 0, 0.5 or 1 of the room left on the axis.
    float AlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> _children;
};

}  // namespace Platform::Ui
