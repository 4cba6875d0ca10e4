#pragma once

#include "platform/ui/GridLayoutGroup.h"

namespace ZivGames {

// A grid of a fixed row count filled column by column, which scrolls sideways.
inline bool IsHorizontalGrid(const Platform::Ui::GridLayoutGroup& grid) {
    using Grid = Platform::Ui::GridLayoutGroup;
    return grid.GetConstraint() == Grid::Constraint::FixedRowCount &&
           grid.StartAxis() == Grid::Axis::Vertical;
}

}  // namespace ZivGames
