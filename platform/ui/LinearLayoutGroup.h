#pragma once

#include "platform/ui/LayoutGroup.h"

namespace Platform::Ui {

// Places the children in one line along its axis, in order, with spacing between them. Each
// child keeps its own size unless the group controls that size. Force expand shares the room
// left on the line among the children's slots (and fills the line across it); a child whose
// size the group controls takes its whole slot, else it sits in it by the alignment.
class LinearLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    // Per axis, x then y.
    bool ChildControlSize(int axis) const { return axis == 0 ? _controlWidth : _controlHeight; }
    void SetChildControlSize(bool width, bool height);
    bool ChildForceExpand(int axis) const { return axis == 0 ? _expandWidth : _expandHeight; }
    void SetChildForceExpand(bool width, bool height);

    void ApplyLayout() override;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    // 0 for a row, 1 for a column.
    explicit LinearLayoutGroup(int axis) : _axis(axis) {}

private:
    void PlaceAlong(const std::vector<RectTransform*>& children);
    void PlaceAcross(const std::vector<RectTransform*>& children);

    int _axis;
    float _spacing = 0.0f;
    bool _controlWidth = false;
    bool _controlHeight = false;
    bool _expandWidth = true;
    bool _expandHeight = true;
};

// Children left to right.
class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

// Children top to bottom.
class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

}  // namespace Platform::Ui
