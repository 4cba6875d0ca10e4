#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/LayoutGroup.h"

namespace Platform::Ui {

// Places the children in a grid of equal cells. The start axis is filled first: a vertical
// start axis with a fixed row count fills the grid column by column.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const glm::vec2& CellSize() const { return _cellSize; }
    void SetCellSize(const glm::vec2& size) { _cellSize = size; }
    const glm::vec2& Spacing() const { return _spacing; }
    void SetSpacing(const glm::vec2& spacing) { _spacing = spacing; }
    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner) { _startCorner = corner; }
    Axis StartAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis) { _startAxis = axis; }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) { _constraint = constraint; }
    // Columns or rows of a fixed constraint, at least 1.
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);

    void ApplyLayout() override;

    void VisitFields(FieldVisitor& visitor) override;

private:
    // Columns and rows for the number of children.
    glm::ivec2 CellCounts(int children) const;

    glm::vec2 _cellSize{100.0f};
    glm::vec2 _spacing{0.0f};
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace Platform::Ui
