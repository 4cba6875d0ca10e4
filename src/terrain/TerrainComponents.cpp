/*
 * Hands each terrain component type to the registry, one Register call per type, so that a new
 * generator needs its own include and its own line here.
 */
#include "terrain/TerrainComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "terrain/ARBlockTerrainGenerator.h"
#include "terrain/FlatLandTerrainGenerator.h"
#include "terrain/IsleTerrainGenerator.h"
#include "terrain/PlaneTerrainGenerator.h"
#include "terrain/SquareBlockTerrainGenerator.h"
#include "terrain/TerrainGenerator.h"
#include "terrain/TerrainGeneratorController.h"

namespace VoxelEngine {

void RegisterTerrainComponents(Platform::ComponentRegistry& registry) {
    // The base is registered too; its virtual methods have bodies, so a plain TerrainGenerator
    // waits a frame and writes no blocks.
    registry.Register<TerrainGenerator>();
    registry.Register<ARBlockTerrainGenerator>();
    registry.Register<FlatLandTerrainGenerator>();
    registry.Register<IsleTerrainGenerator>();
    registry.Register<PlaneTerrainGenerator>();
    registry.Register<SquareBlockTerrainGenerator>();
    registry.Register<TerrainGeneratorController>();
}

}  // namespace VoxelEngine
