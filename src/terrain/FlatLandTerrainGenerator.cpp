/*
 * Turns height noise and a terrain curve into one surface height per column, then picks each block
 * from its y relative to that surface. FillSlab does this for all columns of one x, while
 * CreateColumn applies the same ColumnRule to a single cell with a surface height supplied by the
 * caller.
 */
#include "terrain/FlatLandTerrainGenerator.h"

#include "platform/core/FieldVisitor.h"
#include "terrain/ColumnBuffers.h"
#include "voxel/World.h"

namespace VoxelEngine {

Platform::Task FlatLandTerrainGenerator::CreateWorldFromSeed(World& world) {
    return GenerateSlabs(world, true);
}

void FlatLandTerrainGenerator::VisitFields(Platform::FieldVisitor& visitor) {
    TerrainGenerator::VisitFields(visitor);
    visitor.Field("_terrainCurve", _terrainCurve);
}

int FlatLandTerrainGenerator::SurfaceHeight(float height, float curveX, float curveZ) {
    const int surface =
        RoundHeight((height * HeightMultiplier + HeightOffset) * (curveX * curveZ) * 2);
    // With surface 1, Height would sit directly on the hard stone; raised to 2, y = 1 becomes
    // grass and y = 2 Height.
    return surface == 1 ? 2 : surface;
}

TerrainGenerator::Cell FlatLandTerrainGenerator::ColumnRule(int y, int surfaceHeight) {
    // Tested first, so y = 0 stays hard stone even when the surface is 1 or lower.
    if (y <= 0) {
        return {BlockType::HardStone};
    }
    if (y < surfaceHeight - 1) {
        return {BlockType::Dirt};
    }
    if (y == surfaceHeight - 1) {
        return {BlockType::Grass, false, true};
    }
    return y == surfaceHeight ? Cell{BlockType::Height} : LitAir;
}

void FlatLandTerrainGenerator::CreateColumn(World& world, int x, int y, int z, int surfaceHeight) {
    Place(world, x, y, z, ColumnRule(y, surfaceHeight));
}

void FlatLandTerrainGenerator::FillSlab(World& world, int x) {
    const int sizeX = world.WorldVisibleSizeX();
    const int sizeY = world.WorldVisibleSizeY();
    const int sizeZ = world.WorldVisibleSizeZ();
    ColumnBuffers& buffers = Buffers(world);
    Noise().Heights(x, 0, buffers.heights);
    // One curve serves both axes; x is an argument, so this is repeated for each slab before
    // AlongX and AlongZ are read.
    _curves.Prepare(_terrainCurve, _terrainCurve, x, sizeX, sizeZ);
    for (int z = 0; z < sizeZ; ++z) {
        const int surface = SurfaceHeight(buffers.heights[z], _curves.AlongX(), _curves.AlongZ(z));
        for (int y = 0; y < sizeY; ++y) {
            Place(world, x, y, z, ColumnRule(y, surface));
        }
    }
}

}  // namespace VoxelEngine
