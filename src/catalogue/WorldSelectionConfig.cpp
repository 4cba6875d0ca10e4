/*
 * Looks up a world's icon and world data on first access and keeps each in a shared pointer that
 * later calls return.
 */
#include "catalogue/WorldSelectionConfig.h"

#include "platform/core/FieldVisitor.h"
#include "platform/render/Texture.h"
#include "voxel/WorldData.h"

namespace VoxelGame {

const std::shared_ptr<VoxelEngine::WorldData>& WorldSelectionConfig::VoxelWorldData() {
    if (!_voxelWorldData) {
        _voxelWorldData = _worldData.Asset<VoxelEngine::WorldData>();
    }
    return _voxelWorldData;
}

void WorldSelectionConfig::SetVoxelWorldData(std::shared_ptr<VoxelEngine::WorldData> worldData) {
    // World data set here is returned without a lookup; setting null makes the next access look it
    // up again.
    _voxelWorldData = std::move(worldData);
}

const std::shared_ptr<Platform::Texture>& WorldSelectionConfig::IconTexture() {
    if (!_iconTexture) {
        _iconTexture = _iconTextureAsset.Asset<Platform::Texture>();
    }
    return _iconTexture;
}

void WorldSelectionConfig::Dispose() {
    // The world data stays; the next IconTexture call looks the icon up again.
    _iconTexture.reset();
}

void WorldSelectionConfig::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_iconTextureAsset", _iconTextureAsset);
    visitor.Field("_worldData", _worldData);
}

}  // namespace VoxelGame
