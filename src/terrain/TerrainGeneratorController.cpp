/*
 * Generates and saves one world when the component starts. OnStart launches Generate as a task,
 * which creates the world, waits for the generator to fill it, then saves it. Callers follow the
 * run through Done, Error and GeneratedWorld.
 */
#include "terrain/TerrainGeneratorController.h"

#include <exception>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "terrain/TerrainGenerator.h"
#include "voxel/Vector3iFields.h"
#include "voxel/World.h"

namespace VoxelEngine {

TerrainGeneratorController::TerrainGeneratorController() = default;
TerrainGeneratorController::~TerrainGeneratorController() = default;

void TerrainGeneratorController::SetTerrainGenerator(TerrainGenerator* generator) {
    _terrainGenerator = generator;
}

void TerrainGeneratorController::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_worldId", _worldId);
    VisitVector3i(visitor, "_worldSize", _worldSize);
    visitor.Field("_terrainGenerator", _terrainGenerator);
}

void TerrainGeneratorController::OnStart() {
    StartTask(Generate());
}

Platform::Task TerrainGeneratorController::Generate() {
    if (!_terrainGenerator) {
        _error = "no terrain generator";
        Platform::Log::Error("[TerrainGeneratorController] No terrain generator is set");
        _done = true;
        co_return;
    }
    // Created before the blocks are filled, so GeneratedWorld is non-null while Done is still
    // false. The generator's task holds a reference to it across frames, so _world must not be
    // replaced meanwhile.
    _world =
        std::make_unique<World>(_worldId, std::string(), _worldSize.x, _worldSize.y, _worldSize.z);
    co_await _terrainGenerator->CreateWorldFromSeed(*_world);
    try {
        _world->SaveSync(true, false);
    } catch (const std::exception& failure) {
        // A failed save is recorded and logged, and the run still ends normally with the generated
        // world kept in memory.
        _error = failure.what();
        Platform::Log::Error("[TerrainGeneratorController] Saving the world failed: {}", _error);
    }
    // Set after _error, so that whoever sees Done finds the final result.
    _done = true;
}

}  // namespace VoxelEngine
