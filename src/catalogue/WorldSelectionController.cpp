/*
 * Builds the world catalogue once at start: it picks the list for the current mode, makes one data
 * entry per world, lays the grid out for that count and fills it with copies of the cell template.
 * StartCatalogue() fixes the order, since the later steps use the scene objects without checking
 * them and the layouter needs the number of entries. Each cell is handed a pointer to its entry in
 * _worldSelectionCellData.
 */
#include "catalogue/WorldSelectionController.h"

#include "catalogue/IGridCell.h"
#include "catalogue/WorldSelectionCell.h"
#include "catalogue/WorldSelectionList.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/ui/CanvasRaycaster.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "services/AudioManager.h"
#include "session/IPlaySettings.h"

namespace VoxelGame {

namespace {

// Searches by interface, so any kind of grid cell will do; the first match wins, and only the
// object's own components are looked at, not its children's.
ZivGames::IGridCell* GridCellOf(Platform::SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (auto* cell = dynamic_cast<ZivGames::IGridCell*>(component.get())) {
            return cell;
        }
    }
    return nullptr;
}

}  // namespace

// Changes which list WorldsList() returns from now on; cells already made are not rebuilt.
void WorldSelectionController::SetIsExplorerPainter(bool explorer) {
    isExplorerPainter = explorer;
    Platform::Log::Info(
        "<color=red>[WorldSelectionController]</color> Switching games to explorer mode = {}",
        explorer ? "True" : "False");
}

const std::shared_ptr<WorldSelectionList>& WorldSelectionController::WorldsList() const {
    return isExplorerPainter ? _explorerWorldsList : _worldsList;
}

void WorldSelectionController::SetWorldsList(std::shared_ptr<WorldSelectionList> list) {
    // In explorer mode the list goes to both fields, so it stays in use after a switch back;
    // otherwise the explorer list is left alone. The copy must come before the move below, which
    // empties the parameter.
    if (isExplorerPainter) {
        _explorerWorldsList = list;
    }
    _worldsList = std::move(list);
}

void WorldSelectionController::OnStart() {
    StartTask(StartCatalogue());
}

Platform::Task WorldSelectionController::StartCatalogue() {
    if (auto* audio = ZivGames::Audio::AudioManager::Instance()) {
        audio->PlayBackgroundMusic();
    }
    if (auto* settings = GetEngine().FindObjectOfType<VoxelEngine::IPlaySettings>()) {
        settings->SetTargetFrameRate(TargetFrameRate);
    }
    // The layout reads the viewport's rectangle, so it waits for the end of the frame instead of
    // measuring during start.
    co_await Platform::WaitEndOfFrame();
    if (!HasLayoutObjects()) {
        co_return;
    }
    UnpackCellData();
    PopulateCellGrid();
}

bool WorldSelectionController::HasLayoutObjects() const {
    // The chain stops at the first missing object, so the log names one at a time even if several
    // are absent.
    const char* missing = _canvasScaler == nullptr   ? "_canvasScaler"
                          : _cellAnchor == nullptr   ? "_cellAnchor"
                          : _cellGrid == nullptr     ? "_cellGrid"
                          : _viewRect == nullptr     ? "_viewRect"
                          : _content == nullptr      ? "_content"
                          : _cellTemplate == nullptr ? "_cellTemplate"
                                                     : nullptr;
    if (missing != nullptr) {
        Platform::Log::Error("[WorldSelectionController] {} has no {}: the catalogue stays empty",
                             Object().Name(), missing);
    }
    return missing == nullptr;
}

void WorldSelectionController::UnpackCellData() {
    // Without a list the entries stay empty and no cells are made.
    _worldSelectionCellData.clear();
    if (const std::shared_ptr<WorldSelectionList>& list = WorldsList()) {
        _worldSelectionCellData.reserve(list->Configs().size());
        for (int index = 0; index < list->Length(); ++index) {
            _worldSelectionCellData.emplace_back(list, index);
        }
    }
    // The number of cells is fixed in the layouter's constructor, so it is made anew after the
    // entries are filled.
    _gridLayouter = std::make_unique<ZivGames::VoxelWorldSelectorGridLayouter>(
        *_cellAnchor, *_cellGrid, *_content, float(_worldSelectionCellData.size()), *_viewRect,
        *_canvasScaler);
    _gridLayouter->UpdateLayout();
}

void WorldSelectionController::PopulateCellGrid() {
    auto* raycaster = _canvasScaler->Object().GetComponent<Platform::Ui::CanvasRaycaster>();
    for (WorldSelectionCellData& data : _worldSelectionCellData) {
        Platform::SceneObject& copy =
            GetEngine().Instantiate(*_cellTemplate, &_cellGrid->GetTransform());
        // The copy is checked rather than the template, so a template without a grid cell is
        // noticed at the first world. Every further copy would fail alike, so this one is
        // destroyed and the loop ends.
        ZivGames::IGridCell* cell = GridCellOf(copy);
        if (cell == nullptr) {
            Platform::Log::Error("[WorldSelectionController] the cell template {} has no grid cell",
                                 _cellTemplate->Name());
            GetEngine().Destroy(copy);
            return;
        }
        // Only world cells take a raycaster, the one on the canvas scaler's object; other grid
        // cells just get their data.
        if (auto* worldCell = dynamic_cast<WorldSelectionCell*>(cell)) {
            worldCell->UiRaycaster = raycaster;
        }
        cell->UpdateCell(&data);
    }
}

// The first six are the objects HasLayoutObjects() requires. The explorer list is not visited and
// is set through SetWorldsList().
void WorldSelectionController::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_canvasScaler", _canvasScaler);
    visitor.Field("_cellAnchor", _cellAnchor);
    visitor.Field("_cellGrid", _cellGrid);
    visitor.Field("_viewRect", _viewRect);
    visitor.Field("_content", _content);
    visitor.Field("_cellTemplate", _cellTemplate);
    visitor.Field("_worldsList", _worldsList);
}

}  // namespace VoxelGame
