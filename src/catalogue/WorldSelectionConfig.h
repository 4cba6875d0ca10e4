#pragma once

#include <memory>

#include "assets/ResourceInfo.h"

namespace Platform {
class FieldVisitor;
class Texture;
}  // namespace Platform

namespace VoxelEngine {
class WorldData;
}

namespace VoxelGame {

// One world of the catalogue: where its icon and its world data are. Both are loaded on first
// use, through the current engine's asset table, and kept.
class WorldSelectionConfig {
public:
    WorldSelectionConfig() = default;
    WorldSelectionConfig(ZivGames::AssetBundleSystem::ResourceInfo iconTexture,
                         ZivGames::AssetBundleSystem::ResourceInfo worldData)
        : _iconTextureAsset(std::move(iconTexture)), _worldData(std::move(worldData)) {}

    const ZivGames::AssetBundleSystem::ResourceInfo& IconTextureAsset() const {
        return _iconTextureAsset;
    }
    const ZivGames::AssetBundleSystem::ResourceInfo& WorldData() const { return _worldData; }

    // Null while the asset cannot be found; the next access tries again.
    const std::shared_ptr<VoxelEngine::WorldData>& VoxelWorldData();
    void SetVoxelWorldData(std::shared_ptr<VoxelEngine::WorldData> worldData);
    const std::shared_ptr<Platform::Texture>& IconTexture();
    // Drops the kept icon.
    void Dispose();

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    ZivGames::AssetBundleSystem::ResourceInfo _iconTextureAsset;
    ZivGames::AssetBundleSystem::ResourceInfo _worldData;
    std::shared_ptr<VoxelEngine::WorldData> _voxelWorldData;
    std::shared_ptr<Platform::Texture> _iconTexture;
};

}  // namespace VoxelGame
