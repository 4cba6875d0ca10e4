#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "catalogue/GridLayoutCell.h"
#include "platform/core/Handle.h"
#include "platform/core/Task.h"

namespace Platform {
class SceneObject;
class Template;
}  // namespace Platform

namespace Platform::Ui {
class GridLayoutGroup;
class RectTransform;
}  // namespace Platform::Ui

namespace ZivGames {

class IGridCell;
class IGridCellData;

// Shows a long sideways grid with a few cells: one empty place per entry under the cell
// anchor, laid out by the grid, and only as many cells as the viewport shows, which move to
// the places scrolled into view and take those entries' data. Entry i of the data sits in
// place i. A grid that is not sideways shows no cells.
class GridLayoutDataSource {
public:
    // The objects belong to the scene and the data to the caller; both outlive this.
    GridLayoutDataSource(std::shared_ptr<Platform::Template> cellTemplate,
                         std::vector<IGridCellData*> cellData,
                         Platform::Ui::RectTransform& cellAnchor,
                         Platform::Ui::GridLayoutGroup& cellGrid,
                         Platform::Ui::RectTransform& content,
                         Platform::Ui::RectTransform& viewPort);
    GridLayoutDataSource(const GridLayoutDataSource&) = delete;
    GridLayoutDataSource& operator=(const GridLayoutDataSource&) = delete;

    // Makes the places and the visible cells. Throws std::logic_error when the template has
    // no grid cell.
    void PopulateCellGrid();
    // Moves cells into the places that scroll into view, once a frame, until stopped with its
    // component.
    Platform::Task RecycleList();

    // The first entry shown, from the content's position; 0 for a grid that is not sideways.
    int FirstVisibleCell();
    int LastVisibleCell();
    // First to last; empty for a grid that is not sideways.
    std::vector<int> CurrentVisibleCells();
    // Columns the viewport can show plus one, in entries, at most all of them; measured once.
    int NumberOfCellsDisplayed();

    void CenterListOnCell(int index);
    void CenterListOnCellIfOutside(int index);
    // Destroys the cells and the places.
    void CleanUp();

    const std::vector<GridLayoutCell>& GridLayoutCells() const { return _gridLayoutCells; }

private:
    int Entries() const { return static_cast<int>(_gridCellData.size()); }
    int Rows() const;
    float ColumnWidth() const;
    bool IsHorizontal() const;
    IGridCell& MakeCell();
    // Moves the cell of place `from` to the empty place `to`, with that entry's data.
    void MoveCell(int from, int to);
    void Recycle();

    std::shared_ptr<Platform::Template> _cellTemplate;
    std::vector<IGridCellData*> _gridCellData;
    Platform::Ui::RectTransform& _cellAnchor;
    Platform::Ui::GridLayoutGroup& _cellGrid;
    Platform::Ui::RectTransform& _content;
    Platform::Ui::RectTransform& _viewPort;
    std::vector<GridLayoutCell> _gridLayoutCells;
    std::vector<Platform::Handle<Platform::SceneObject>> _reusableCells;
    int _pastFirstVisibleCell = 0;
    int _pastLastVisibleCell = 0;
    glm::vec2 _pastPosition{0.0f};
    int _fixedNumberOfCellsDisplayed = 0;
};

}  // namespace ZivGames
