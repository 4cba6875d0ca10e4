#include "catalogue/WorldSelectionConfig.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/Texture.h"
#include "voxel/WorldData.h"

namespace VoxelGame {
namespace {

template <class T>
std::shared_ptr<T> FindAsset(const ZivGames::AssetBundleSystem::ResourceInfo& info) {
    if (info.AssetName().empty() || !Platform::Engine::HasCurrent()) {
        return nullptr;
    }
    return Platform::Engine::Current().Assets().Find<T>(info.AssetName());
}

}  // namespace

const std::shared_ptr<VoxelEngine::WorldData>& WorldSelectionConfig::VoxelWorldData() {
    if (!_voxelWorldData) {
        _voxelWorldData = FindAsset<VoxelEngine::WorldData>(_worldData);
    }
    return _voxelWorldData;
}

void WorldSelectionConfig::SetVoxelWorldData(std::shared_ptr<VoxelEngine::WorldData> worldData) {
    _voxelWorldData = std::move(worldData);
}

const std::shared_ptr<Platform::Texture>& WorldSelectionConfig::IconTexture() {
    if (!_iconTexture) {
        _iconTexture = FindAsset<Platform::Texture>(_iconTextureAsset);
    }
    return _iconTexture;
}

void WorldSelectionConfig::Dispose() {
    _iconTexture.reset();
}

void WorldSelectionConfig::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_iconTextureAsset", _iconTextureAsset);
    visitor.Field("_worldData", _worldData);
}

}  // namespace VoxelGame
