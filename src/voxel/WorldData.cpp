/*
 * Looks a world description's block list up by its stored asset name and hands the description's
 * fields, each under a fixed name, to a visitor.
 */
#include "voxel/WorldData.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "voxel/BlockBaseList.h"

namespace VoxelEngine {

std::shared_ptr<BlockBaseList> WorldData::BlockBaseList() const {
    // The engine is tested before Current() is called, so without a running engine the answer is
    // null.
    if (_blockBaseListAsset.empty() || !Platform::Engine::HasCurrent()) {
        return nullptr;
    }
    // Qualified because inside the class the plain name means this method, not the type.
    return Platform::Engine::Current().Assets().Find<VoxelEngine::BlockBaseList>(
        _blockBaseListAsset);
}

// The names are literals, so renaming a member leaves the name given to the visitor unchanged; a
// new member needs its own line here.
void WorldData::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("worldId", worldId);
    visitor.Field("_spawnPosition", _spawnPosition);
    visitor.Field("_spawnOrientation", _spawnOrientation);
    visitor.Field("fogColor", fogColor);
    visitor.Field("_serializedWorldAsset", _serializedWorldAsset);
    visitor.Field("_opaqueMaterialAsset", _opaqueMaterialAsset);
    visitor.Field("_transparentMaterialAsset", _transparentMaterialAsset);
    visitor.Field("_cutoutMaterialAsset", _cutoutMaterialAsset);
    visitor.Field("_particlesMaterialAsset", _particlesMaterialAsset);
    visitor.Field("_skydomeMaterialAsset", _skydomeMaterialAsset);
    visitor.Field("_waterColor", _waterColor);
    visitor.Field("_blockSelectionAsset", _blockSelectionAsset);
    visitor.Field("_blockBaseListAsset", _blockBaseListAsset);
    visitor.Field("_npcAsset", _npcAsset);
    visitor.Field("_lowEndnpcAsset", _lowEndnpcAsset);
    visitor.Field("particlesAsset", particlesAsset);
    visitor.Field("_terrainGeneratorAsset", _terrainGeneratorAsset);
}

}  // namespace VoxelEngine
