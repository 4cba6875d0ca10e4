/*
 * Keeps a copy of one world's data, shows its icon and opens its scene. UpdateCell() stores the
 * data and starts a task that loads the icon, while the button's tap leads through
 * ExecuteAfterButtonAnimation() to OpenSceneAction(). Copies of the data share the list's configs,
 * so an icon loaded or dropped through one cell is loaded or dropped for others showing the same
 * world.
 */
#include "catalogue/WorldSelectionCell.h"

#include <memory>
#include <stdexcept>

#include "assets/AssetNotFoundException.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "scenes/SceneLoader.h"
#include "session/BaseWorldController.h"

namespace VoxelGame {

namespace {

constexpr const char* WorldScene = "TarrowindPlayer";

}  // namespace

// Points into the cell's own copy, so the pointer must not be kept past the cell or past a call
// that clears the data.
ZivGames::IGridCellData* WorldSelectionCell::CellData() const {
    return _cellData ? &*_cellData : nullptr;
}

void WorldSelectionCell::SetCellData(ZivGames::IGridCellData* cellData) {
    auto* worldData = dynamic_cast<WorldSelectionCellData*>(cellData);
    // Null passes this check and clears the cell; only data of another kind is refused, before
    // anything stored has changed.
    if (cellData != nullptr && worldData == nullptr) {
        throw std::invalid_argument("a world cell shows WorldSelectionCellData only");
    }
    std::optional<WorldSelectionCellData> copy;  // the data may be this cell's own
    if (worldData != nullptr) {
        copy = *worldData;
    }
    _cellData = std::move(copy);
}

void WorldSelectionCell::UpdateCell(ZivGames::IGridCellData* cellData) {
    SetCellData(cellData);
    if (_cellData) {
        // A refresh still running for the earlier data is stopped first, so that one task at a
        // time serves the cell.
        StopTask(_refreshTask);
        _refreshTask = StartTask(RefreshCell());
    }
}

void WorldSelectionCell::UpdateCell(ZivGames::IGridCellData* cellData,
                                    std::function<void()> onEnterCallback,
                                    std::function<void()> onExitCallback) {
    // Stored before the refresh starts. The overload without callbacks leaves those of an earlier
    // call in place.
    _onEnterCallback = std::move(onEnterCallback);
    _onExitCallback = std::move(onExitCallback);
    UpdateCell(cellData);
}

Platform::Task WorldSelectionCell::RefreshCell() {
    LoadSpriteIcon();
    co_await Platform::WaitOneFrame();
}

void WorldSelectionCell::LoadSpriteIcon() {
    if (_iconImage == nullptr || !_cellData) {
        return;
    }
    std::shared_ptr<Platform::Texture> icon;
    try {
        icon = _cellData->IconTexture();
    } catch (const ZivGames::AssetBundleSystem::AssetNotFoundException& missing) {
        Platform::Log::Error("[WorldSelectionCell] {} shows no icon: {}", Object().Name(),
                             missing.what());
    }
    const auto& shown = _iconImage->GetSprite();
    // Nothing to do when the sprite already has this texture, or when there is neither sprite nor
    // icon; this spares making a new sprite.
    if (shown != nullptr ? shown->GetTexture() == icon : icon == nullptr) {
        return;
    }
    _iconImage->SetSprite(
        icon != nullptr ? std::make_shared<Platform::Ui::Sprite>(icon->Name(), icon) : nullptr);
}

Platform::Task WorldSelectionCell::ExecuteAfterButtonAnimation() {
    OpenSceneAction();
    co_await Platform::WaitOneFrame();
}

void WorldSelectionCell::OpenSceneAction() {
    if (!_cellData) {
        return;
    }
    if (_onEnterCallback) {
        _onEnterCallback();
    }
    // The world and the leave action are handed over before the scene is loaded, so they are in
    // place when it starts. An absent exit callback is assigned too, which replaces one left by
    // another cell.
    VoxelEngine::BaseWorldController::SetVoxelPlayerData(_cellData->Config());
    VoxelEngine::BaseWorldController::OnDisableAction = _onExitCallback;
    if (auto* loader = ZivGames::SceneManagement::SceneLoader::Instance()) {
        loader->LoadSubScene(WorldScene, true, false);
    } else {
        Platform::Log::Error("[WorldSelectionCell] No SceneLoader to open {}", WorldScene);
    }
}

void WorldSelectionCell::OnAppPause(bool paused) {
    // Pausing the app counts as leaving the world and resuming as entering it.
    const std::function<void()>& callback = paused ? _onExitCallback : _onEnterCallback;
    if (callback) {
        callback();
    }
}

void WorldSelectionCell::OnDestroy() {
    // The config belongs to the shared list and may outlive the cell; its next IconTexture() call
    // loads the icon again.
    if (_cellData) {
        _cellData->Config().Dispose();
    }
}

void WorldSelectionCell::VisitFields(Platform::FieldVisitor& visitor) {
    ButtonWithAnimatedTap::VisitFields(visitor);
    visitor.Field("_iconImage", _iconImage);
}

}  // namespace VoxelGame
