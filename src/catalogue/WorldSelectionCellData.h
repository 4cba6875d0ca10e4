#pragma once

#include <memory>

#include "catalogue/IGridCellData.h"
#include "catalogue/WorldSelectionList.h"

namespace VoxelGame {

// What one catalogue cell shows: a world of the list, which it keeps alive, so that a copy
// may outlive the catalogue.
class WorldSelectionCellData : public ZivGames::IGridCellData {
public:
    WorldSelectionCellData(std::shared_ptr<WorldSelectionList> list, int index)
        : _list(std::move(list)), _index(index) {}

    WorldSelectionConfig& Config() const { return _list->Configs()[_index]; }
    // Loaded on first use; throws AssetNotFoundException when no cached bundle has it.
    const std::shared_ptr<Platform::Texture>& IconTexture() const { return Config().IconTexture(); }

private:
    std::shared_ptr<WorldSelectionList> _list;
    int _index;
};

}  // namespace VoxelGame
