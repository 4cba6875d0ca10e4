#pragma once

#include <memory>

#include "assets/ResourceAsset.h"

namespace Platform {
class FieldVisitor;
class Texture;
}  // namespace Platform

namespace VoxelEngine {
class WorldData;
}

namespace VoxelGame {

// One world of the catalogue: where its icon and its world data are. Both are loaded on first
// use from the cached bundles (ResourceAsset::Asset) and kept; a lookup of an asset that no
// cached bundle lists throws AssetNotFoundException.
class WorldSelectionConfig {
public:
    WorldSelectionConfig() = default;
    WorldSelectionConfig(ZivGames::AssetBundleSystem::ResourceAsset iconTexture,
                         ZivGames::AssetBundleSystem::ResourceAsset worldData)
        : _iconTextureAsset(std::move(iconTexture)), _worldData(std::move(worldData)) {}

    const ZivGames::AssetBundleSystem::ResourceAsset& IconTextureAsset() const {
        return _iconTextureAsset;
    }
    const ZivGames::AssetBundleSystem::ResourceAsset& WorldData() const { return _worldData; }

    // Null for an asset of another kind; until one is kept, every access looks it up again.
    const std::shared_ptr<VoxelEngine::WorldData>& VoxelWorldData();
    void SetVoxelWorldData(std::shared_ptr<VoxelEngine::WorldData> worldData);
    const std::shared_ptr<Platform::Texture>& IconTexture();
    // Drops the kept icon.
    void Dispose();

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    ZivGames::AssetBundleSystem::ResourceAsset _iconTextureAsset;
    ZivGames::AssetBundleSystem::ResourceAsset _worldData;
    std::shared_ptr<VoxelEngine::WorldData> _voxelWorldData;
    std::shared_ptr<Platform::Texture> _iconTexture;
};

}  // namespace VoxelGame
