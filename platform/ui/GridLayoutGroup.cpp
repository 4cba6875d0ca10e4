/*
 * Places children in a grid of equal cells and gives every child the cell's size. ApplyLayout
 * gathers the active children, asks CellCounts for columns and rows, narrows these to the cells
 * really used and aligns that block through StartOffset. Each child's index then becomes a cell,
 * mirrored for the start corner. Settings are read afresh on each pass, so a change shows at the
 * next layout.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

namespace Platform::Ui {
namespace {

// Rounds up for a non-negative a and a positive b: 7 children in lines of 3 need (7 + 2) / 3 = 3
// lines.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

}  // namespace

void GridLayoutGroup::SetConstraintCount(int count) {
    _constraintCount = std::max(count, 1);
}

glm::ivec2 GridLayoutGroup::CellCounts(int children) const {
    switch (_constraint) {
        case Constraint::FixedColumnCount:
            return {_constraintCount, CeilDiv(children, _constraintCount)};
        case Constraint::FixedRowCount:
            return {CeilDiv(children, _constraintCount), _constraintCount};
        case Constraint::Flexible:
            break;
    }
    const glm::vec2 room = Size() - glm::vec2(Padding().Horizontal(), Padding().Vertical());
    // One spacing is added because n cells have only n - 1 gaps: room 320, cells of 100 and
    // spacing 10 give 330 / 110 = 3. The small extra keeps rounding from losing a cell that fits
    // exactly.
    const glm::vec2 fit = glm::floor((room + _spacing + 0.001f) / (_cellSize + _spacing));
    const glm::ivec2 counts = glm::max(glm::ivec2(fit), glm::ivec2(1));
    return _startAxis == Axis::Horizontal ? glm::ivec2(counts.x, CeilDiv(children, counts.x))
                                          : glm::ivec2(CeilDiv(children, counts.y), counts.y);
}

void GridLayoutGroup::ApplyLayout() {
    const std::vector<RectTransform*>& children = ActiveChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    const glm::ivec2 cells = CellCounts(count);
    const bool horizontal = _startAxis == Axis::Horizontal;
    const int perLine = std::max(horizontal ? cells.x : cells.y, 1);
    // Alignment and mirroring work on filled lines, not on the constraint: 5 children, 4 fixed
    // columns and a vertical start axis give 2 rows, so just 3 columns are used.
    glm::ivec2 used = horizontal ? glm::ivec2(std::min(cells.x, count), CeilDiv(count, perLine))
                                 : glm::ivec2(CeilDiv(count, perLine), std::min(cells.y, count));
    used = glm::max(used, glm::ivec2(1));
    const glm::vec2 required = glm::vec2(used) * _cellSize + glm::vec2(used - 1) * _spacing;
    const glm::vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    const int corner = static_cast<int>(_startCorner);
    for (int i = 0; i < count; ++i) {
        glm::ivec2 at = horizontal ? glm::ivec2(i % perLine, i / perLine)
                                   : glm::ivec2(i / perLine, i % perLine);
        // Corner values are odd on the right and 2 or more at the bottom, so the order of the
        // enumerators matters here.
        if (corner % 2 == 1) {
            at.x = used.x - 1 - at.x;
        }
        if (corner / 2 == 1) {
            at.y = used.y - 1 - at.y;
        }
        const glm::vec2 position = start + (_cellSize + _spacing) * glm::vec2(at);
        SetChildAlongAxis(*children[i], 0, position.x, _cellSize.x);
        SetChildAlongAxis(*children[i], 1, position.y, _cellSize.y);
    }
}

void GridLayoutGroup::VisitFields(FieldVisitor& visitor) {
    LayoutGroup::VisitFields(visitor);
    visitor.Field("cellSize", _cellSize);
    visitor.Field("spacing", _spacing);
    visitor.Field("startCorner", _startCorner);
    visitor.Field("startAxis", _startAxis);
    visitor.Field("constraint", _constraint);
    visitor.Field("constraintCount", _constraintCount);
    // Visited data bypasses the setter, and a count of 0 would divide by zero in CeilDiv.
    _constraintCount = std::max(_constraintCount, 1);
}

}  // namespace Platform::Ui
