#pragma once

namespace Platform {
class Transform;
}

namespace ZivGames {

class IGridCellData;

// A cell component of a grid, shown with one entry's data at a time.
class IGridCell {
public:
    virtual ~IGridCell() = default;

    virtual IGridCellData* CellData() const = 0;
    virtual void SetCellData(IGridCellData* cellData) = 0;
    // The cell's own transform.
    virtual Platform::Transform& Transform() = 0;
    // Shows the data; a recycled cell gets the data of the entry it moves to.
    virtual void UpdateCell(IGridCellData* cellData) = 0;
};

}  // namespace ZivGames
