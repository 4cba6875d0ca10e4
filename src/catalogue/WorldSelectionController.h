#pragma once

#include <memory>
#include <vector>

#include "catalogue/VoxelWorldSelectorGridLayouter.h"
#include "catalogue/WorldSelectionCellData.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Platform {
class Template;
}

namespace Platform::Ui {
class CanvasScaler;
class GridLayoutGroup;
class RectTransform;
}  // namespace Platform::Ui

namespace VoxelGame {

class WorldSelectionList;

// The catalogue scene: once started, one cell per world of the list, in list order, in the
// sideways grid sized for the screen, under the catalogue's music.
class WorldSelectionController : public Platform::Component {
public:
    static constexpr int TargetFrameRate = 60;

    // The explorer mode, process-wide: the catalogue shows the explorer list.
    static bool IsExplorerPainter() { return isExplorerPainter; }
    static void SetIsExplorerPainter(bool explorer);
    static const std::shared_ptr<WorldSelectionList>& ExplorerWorldsList() {
        return _explorerWorldsList;
    }
    static void SetExplorerWorldsList(std::shared_ptr<WorldSelectionList> list) {
        _explorerWorldsList = std::move(list);
    }

    // The explorer list in explorer mode, else the scene's list.
    const std::shared_ptr<WorldSelectionList>& WorldsList() const;
    // Also the explorer list in explorer mode.
    void SetWorldsList(std::shared_ptr<WorldSelectionList> list);

    // One cell data per world of the list, and the grid laid out for that many.
    void UnpackCellData();
    // One cell from the template per cell data, under the grid.
    void PopulateCellGrid();

    const std::vector<WorldSelectionCellData>& CellData() const { return _worldSelectionCellData; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    Platform::Task StartCatalogue();
    // The scene's layout objects and cell template are all set; logs the first one missing.
    bool HasLayoutObjects() const;

    static inline bool isExplorerPainter = false;
    static inline std::shared_ptr<WorldSelectionList> _explorerWorldsList;

    Platform::Handle<Platform::Ui::CanvasScaler> _canvasScaler;
    Platform::Handle<Platform::Ui::RectTransform> _cellAnchor;
    Platform::Handle<Platform::Ui::GridLayoutGroup> _cellGrid;
    Platform::Handle<Platform::Ui::RectTransform> _viewRect;
    Platform::Handle<Platform::Ui::RectTransform> _content;
    std::shared_ptr<Platform::Template> _cellTemplate;
    std::shared_ptr<WorldSelectionList> _worldsList;
    std::vector<WorldSelectionCellData> _worldSelectionCellData;
    std::unique_ptr<ZivGames::VoxelWorldSelectorGridLayouter> _gridLayouter;
};

}  // namespace VoxelGame
