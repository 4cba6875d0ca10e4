#pragma once

#include "terrain/TerrainGenerator.h"

namespace VoxelEngine {

// A three-layer test floor (hard stone, grass, height) under lit air, filled in one step;
// no noise, no props.
class ARBlockTerrainGenerator final : public TerrainGenerator {
public:
    Platform::Task CreateWorldFromSeed(World& world) override;
    using TerrainGenerator::CreateColumn;
    void CreateColumn(World& world, int x, int y, int z);
};

}  // namespace VoxelEngine
