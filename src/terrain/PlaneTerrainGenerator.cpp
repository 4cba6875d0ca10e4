#include "terrain/PlaneTerrainGenerator.h"

#include "voxel/World.h"

namespace VoxelEngine {

namespace {

// What the common loop passes as the surface height; the plane's rule ignores it.
constexpr int PlaneHeight = 4;

}  // namespace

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
            CreateColumn(world, x, y, z, PlaneHeight);
        }
    }
}

}  // namespace VoxelEngine
