/*
 * Builds each column from y and _dirtHeight alone, without noise, curves or buffers. FillSlab and
 * CreateColumn both place what ColumnRule returns, so a slab and a single cell agree.
 */
#include "terrain/PlaneTerrainGenerator.h"

#include "voxel/World.h"

namespace VoxelEngine {

Platform::Task PlaneTerrainGenerator::CreateWorldFromSeed(World& world) {
    return GenerateSlabs(world, false);
}

TerrainGenerator::Cell PlaneTerrainGenerator::ColumnRule(int y) const {
    if (y <= 0) {
        return {BlockType::Lava};
    }
    if (y == 1) {
        return {BlockType::Stone};
    }
    // With _dirtHeight 4, dirt fills y = 2..4, grass is at 5, Height at 6 and lit air above.
    if (y <= _dirtHeight) {
        return {BlockType::Dirt};
    }
    if (y == _dirtHeight + 1) {
        return {BlockType::Grass, false, true};
    }
    return y == _dirtHeight + 2 ? Cell{BlockType::Height} : LitAir;
}

void PlaneTerrainGenerator::CreateColumn(World& world, int x, int y, int z, int /*surfaceHeight*/) {
    Place(world, x, y, z, ColumnRule(y));
}

void PlaneTerrainGenerator::FillSlab(World& world, int x) {
    for (int z = 0; z < world.WorldVisibleSizeZ(); ++z) {
        for (int y = 0; y < world.WorldVisibleSizeY(); ++y) {
            Place(world, x, y, z, ColumnRule(y));
        }
    }
}

}  // namespace VoxelEngine
