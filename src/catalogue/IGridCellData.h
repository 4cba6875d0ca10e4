#pragma once

namespace ZivGames {

// What one cell of a grid shows; each grid's cells know their own kind.
class IGridCellData {
public:
    virtual ~IGridCellData() = default;
};

}  // namespace ZivGames
