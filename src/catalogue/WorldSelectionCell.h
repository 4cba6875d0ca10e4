#pragma once

#include <functional>
#include <optional>

#include "catalogue/IGridCell.h"
#include "catalogue/WorldSelectionCellData.h"
#include "platform/core/Handle.h"
#include "scenes/ButtonWithAnimatedTap.h"

namespace Platform::Ui {
class Image;
}

namespace VoxelGame {

// One world of the catalogue: its icon, and after the tap animation the world scene opened
// with that world chosen.
class WorldSelectionCell : public ZivGames::ButtonWithAnimatedTap, public ZivGames::IGridCell {
public:
    // The cell's own copy of the data it was given.
    ZivGames::IGridCellData* CellData() const override;
    // Throws std::invalid_argument for data of another grid.
    void SetCellData(ZivGames::IGridCellData* cellData) override;
    Platform::Transform& Transform() override { return GetTransform(); }
    // Stores the data and, when there is some, refreshes the icon.
    void UpdateCell(ZivGames::IGridCellData* cellData) override;
    // Also stores the callbacks of entering and leaving the world (either may be absent).
    void UpdateCell(ZivGames::IGridCellData* cellData, std::function<void()> onEnterCallback,
                    std::function<void()> onExitCallback);
    // Shows the data's icon unless it already does; an icon that cannot be found leaves the
    // image empty, logging why.
    void LoadSpriteIcon();

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    Platform::Task ExecuteAfterButtonAnimation() override;
    void OnAppPause(bool paused) override;
    // Drops the world's kept icon.
    void OnDestroy() override;

private:
    Platform::Task RefreshCell();
    // Hands the world to the session and opens the world scene.
    void OpenSceneAction();

    Platform::Handle<Platform::Ui::Image> _iconImage;
    mutable std::optional<WorldSelectionCellData> _cellData;  // CellData() hands it out
    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
    Platform::TaskHandle _refreshTask;
};

}  // namespace VoxelGame
