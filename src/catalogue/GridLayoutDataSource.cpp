/*
 * Shows a long horizontal grid with a small pool of cell objects: every entry gets an empty place,
 * but cells are made only for the columns around the viewport. PopulateCellGrid builds both;
 * RecycleList then looks at the content's position once per frame and moves cells that left the
 * window to places that entered it, refilling them with the new entry's data. Indices are counted
 * column by column, so a window is a run of consecutive indices starting at a multiple of the row
 * count. For a grid that is not horizontal, no cells are made or moved.
 */
#include "catalogue/GridLayoutDataSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "catalogue/HorizontalGrid.h"
#include "catalogue/IGridCell.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace ZivGames {

using Platform::Ui::RectTransform;

GridLayoutDataSource::GridLayoutDataSource(std::shared_ptr<Platform::Template> cellTemplate,
                                           std::vector<IGridCellData*> cellData,
                                           RectTransform& cellAnchor,
                                           Platform::Ui::GridLayoutGroup& cellGrid,
                                           RectTransform& content, RectTransform& viewPort)
    : _cellTemplate(std::move(cellTemplate)),
      _gridCellData(std::move(cellData)),
      _cellAnchor(cellAnchor),
      _cellGrid(cellGrid),
      _content(content),
      _viewPort(viewPort) {}

int GridLayoutDataSource::Rows() const {
    return _cellGrid.ConstraintCount();
}

float GridLayoutDataSource::ColumnWidth() const {
    return _cellGrid.CellSize().x + _cellGrid.Spacing().x;
}

bool GridLayoutDataSource::IsHorizontal() const {
    return IsHorizontalGrid(_cellGrid);
}

int GridLayoutDataSource::NumberOfCellsDisplayed() {
    if (!IsHorizontal()) {
        return 0;
    }
    // Zero means not yet computed; afterwards the count stays, even if the viewport is resized.
    // The extra column covers one partly scrolled out: a viewport 1000 wide with columns of 300
    // gives ceil(4.33) = 5 columns, or 10 cells in 2 rows.
    if (_fixedNumberOfCellsDisplayed == 0) {
        const float columns = std::ceil(_viewPort.LocalRect().Size().x / ColumnWidth() + 1.0f);
        _fixedNumberOfCellsDisplayed = static_cast<int>(columns) * Rows();
    }
    return std::min(_fixedNumberOfCellsDisplayed, Entries());
}

int GridLayoutDataSource::FirstVisibleCell() {
    if (!IsHorizontal()) {
        return 0;
    }
    const float x = _content.AnchoredPosition().x;
    const float margin = _cellAnchor.AnchorMin().x * _content.LocalRect().Size().x;
    // Scrolling forward makes x more negative: x = -650 with no margin and columns of 300 gives
    // column 2, so cell 4 in 2 rows. The clamp below keeps the window within the entries when the
    // content is pulled past either end.
    const int column = static_cast<int>(std::floor(-(x + margin) / ColumnWidth()));
    const int lastColumn = std::max((Entries() - NumberOfCellsDisplayed()) / Rows(), 0);
    return std::clamp(column, 0, lastColumn) * Rows();
}

int GridLayoutDataSource::LastVisibleCell() {
    if (!IsHorizontal()) {
        return 0;
    }
    // Gives -1 without entries, which leaves the loop in CurrentVisibleCells empty.
    return FirstVisibleCell() + NumberOfCellsDisplayed() - 1;
}

std::vector<int> GridLayoutDataSource::CurrentVisibleCells() {
    std::vector<int> cells;
    if (!IsHorizontal()) {
        return cells;
    }
    for (int cell = FirstVisibleCell(), last = LastVisibleCell(); cell <= last; ++cell) {
        cells.push_back(cell);
    }
    return cells;
}

IGridCell& GridLayoutDataSource::MakeCell() {
    Platform::SceneObject& object = _cellAnchor.GetEngine().Instantiate(*_cellTemplate);
    for (const auto& component : object.Components()) {
        if (auto* cell = dynamic_cast<IGridCell*>(component.get())) {
            // Recorded so that CleanUp can destroy the object wherever recycling has moved it.
            _reusableCells.emplace_back(&object);
            return *cell;
        }
    }
    _cellAnchor.GetEngine().Destroy(object);
    throw std::logic_error("the cell template \"" + _cellTemplate->Name() + "\" has no grid cell");
}

void GridLayoutDataSource::PopulateCellGrid() {
    Platform::Engine& engine = _cellAnchor.GetEngine();
    _gridLayoutCells.reserve(_gridCellData.size());
    for (int index = 0; index < Entries(); ++index) {
        Platform::SceneObject& place =
            engine.CreateObject("Cell " + std::to_string(index), &_cellAnchor.GetTransform());
        place.AddComponent<RectTransform>();
        place.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        place.GetTransform().SetLocalScale(glm::vec3(1.0f));
        _gridLayoutCells.emplace_back(place);
    }
    for (int index : CurrentVisibleCells()) {
        if (index >= Entries()) {
            break;
        }
        IGridCell& cell = MakeCell();
        cell.UpdateCell(_gridCellData[index]);
        _gridLayoutCells[index].SetCell(&cell);
        // Done after SetCell, because the offsets are relative to the anchors in the new parent.
        if (auto* rect = cell.Transform().Object().GetComponent<RectTransform>()) {
            rect->SetOffsetMin(glm::vec2(0.0f));
            rect->SetOffsetMax(glm::vec2(0.0f));
        }
    }
}

Platform::Task GridLayoutDataSource::RecycleList() {
    // Takes the current window as the one already filled, so PopulateCellGrid must have run at
    // this scroll position. The loop below has no end of its own.
    _pastFirstVisibleCell = FirstVisibleCell();
    _pastLastVisibleCell = LastVisibleCell();
    _pastPosition = _content.AnchoredPosition();
    for (;;) {
        co_await Platform::WaitOneFrame{};
        Recycle();
    }
}

void GridLayoutDataSource::Recycle() {
    const glm::vec2 position = _content.AnchoredPosition();
    if (position != _pastPosition && IsHorizontal()) {
        const int first = FirstVisibleCell();
        const int last = LastVisibleCell();
        if (first > _pastFirstVisibleCell) {
            int from = _pastFirstVisibleCell;
            // Window 0..9 becoming 4..13 moves cells 0 to 3 into places 10 to 13; a jump to 20..29
            // starts at 20 and moves all ten.
            for (int to = std::max(_pastLastVisibleCell + 1, first); to <= last; ++to) {
                MoveCell(from++, to);
            }
        } else if (last < _pastLastVisibleCell) {
            // The reverse case: 4..13 becoming 0..9 moves cells 10 to 13 into places 0 to 3.
            int from = std::max(last + 1, _pastFirstVisibleCell);
            for (int to = first, end = std::min(last, _pastFirstVisibleCell - 1); to <= end; ++to) {
                MoveCell(from++, to);
            }
        }
        _pastFirstVisibleCell = first;
        _pastLastVisibleCell = last;
    }
    _pastPosition = position;
}

void GridLayoutDataSource::MoveCell(int from, int to) {
    const int entries = Entries();
    if (from < 0 || from >= entries || to < 0 || to >= entries) {
        return;
    }
    GridLayoutCell& source = _gridLayoutCells[from];
    GridLayoutCell& target = _gridLayoutCells[to];
    IGridCell* cell = source.Cell();
    if (cell == nullptr || target.Cell() != nullptr) {
        return;
    }
    target.SetCell(cell);
    cell->UpdateCell(_gridCellData[to]);
    // Clearing the source only forgets the cell; its object stays under the target.
    source.SetCell(nullptr);
}

void GridLayoutDataSource::CenterListOnCell(int index) {
    const float cell = _cellGrid.CellSize().x;
    const float hspace = _cellGrid.Spacing().x;
    const float entries = static_cast<float>(Entries());
    const float at = static_cast<float>(index);
    const float width = _content.LocalRect().Size().x;
    // The index is one-based and each entry counts as a column. With cells of 200, spacing 20, 5
    // entries, content 1400, viewport 800 and index 2, cells is 1300 and x is 400 - (50 + 420) =
    // -70.
    const float cells = cell * (entries + 1.0f) + hspace * entries;
    const float x = _viewPort.LocalRect().Size().x / 2.0f -
                    ((width - cells) / 2.0f + (cell * at + hspace * (at - 1.0f)));
    _content.SetAnchoredPosition({x, _content.AnchoredPosition().y});
}

void GridLayoutDataSource::CenterListOnCellIfOutside(int index) {
    CenterListOnCell(index + 1);
}

void GridLayoutDataSource::CleanUp() {
    // Recycle must not run after this without a new PopulateCellGrid: MoveCell bounds its indices
    // by Entries(), not by the emptied list of places.
    Platform::Engine& engine = _cellAnchor.GetEngine();
    for (const auto& cell : _reusableCells) {
        if (Platform::SceneObject* object = cell.Get()) {
            engine.Destroy(*object);
        }
    }
    _reusableCells.clear();
    for (const GridLayoutCell& place : _gridLayoutCells) {
        if (Platform::SceneObject* object = place.EmptyParent()) {
            engine.Destroy(*object);
        }
    }
    _gridLayoutCells.clear();
}

}  // namespace ZivGames
