#pragma once

#include "terrain/TerrainGenerator.h"

namespace VoxelEngine {

// A perfectly flat plane: lava, stone, dirt up to the dirt height, then grass.
class PlaneTerrainGenerator final : public TerrainGenerator {
public:
    Platform::Task CreateWorldFromSeed(World& world) override;
    // The surface height is ignored.
    void CreateColumn(World& world, int x, int y, int z, int surfaceHeight) override;

protected:
    void FillSlab(World& world, int x) override;

private:
    Cell ColumnRule(int y) const;
};

}  // namespace VoxelEngine
