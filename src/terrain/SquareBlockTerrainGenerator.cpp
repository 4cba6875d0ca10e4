/*
 * Turns the height noise into a surface level for each column, then lets one rule pick the block
 * at every y. The whole-world path goes from GenerateSlabs to FillSlab and reads heights and cave
 * densities from shared buffers, while CreateColumn writes a single cell and asks the noise
 * directly. Both go through ColumnRule, so a change to the layers reaches both.
 */
#include "terrain/SquareBlockTerrainGenerator.h"

#include <algorithm>

#include "terrain/ColumnBuffers.h"
#include "voxel/World.h"

namespace VoxelEngine {

Platform::Task SquareBlockTerrainGenerator::CreateWorldFromSeed(World& world) {
    return GenerateSlabs(world, true);
}

int SquareBlockTerrainGenerator::SurfaceHeight(float height, int sizeY) const {
    // H = 0.5 gives 35. H = -0.3 gives -5, a surface below the world: ColumnRule then still lays
    // lava at 0 and stone at 1, with lit air above.
    return std::min(sizeY - 1, RoundHeight(height * HeightMultiplier + HeightOffset));
}

// The order of the tests matters: the two bottom layers win over any surface height. For a surface
// of 20, stone or caves fill 2..16, dirt 17 and 18, grass or dirt 19, Height 20, and lit air the
// rest.
template <class Density>
TerrainGenerator::Cell SquareBlockTerrainGenerator::ColumnRule(int y, int surfaceHeight,
                                                               Density density) const {
    if (y <= 0) {
        return {BlockType::Lava};
    }
    if (y == 1) {
        return {BlockType::Stone};
    }
    // The density is passed as a callable so that it is evaluated in this band only.
    if (y <= surfaceHeight - 4) {
        return {density() > 0 ? BlockType::Stone : BlockType::Air};
    }
    if (y <= surfaceHeight - 2) {
        return {BlockType::Dirt};
    }
    if (y == surfaceHeight - 1) {
        return y >= _dirtHeight ? Cell{BlockType::Grass, false, true} : Cell{BlockType::Dirt};
    }
    return y == surfaceHeight ? Cell{BlockType::Height} : LitAir;
}

void SquareBlockTerrainGenerator::CreateColumn(World& world, int x, int y, int z,
                                               int surfaceHeight) {
    Place(world, x, y, z, ColumnRule(y, surfaceHeight, [&] {
              return Noise().GetDensity({x, y, z});
          }));
}

void SquareBlockTerrainGenerator::FillSlab(World& world, int x) {
    const int sizeY = world.WorldVisibleSizeY();
    ColumnBuffers& buffers = Buffers(world);
    Noise().Heights(x, 0, buffers.heights);
    for (int z = 0; z < world.WorldVisibleSizeZ(); ++z) {
        const int surface = SurfaceHeight(buffers.heights[z], sizeY);
        // Must run before the y loop, whose rule reads this column's densities back from the
        // buffers.
        buffers.FillCaveBand(Noise(), x, z, surface, sizeY);
        for (int y = 0; y < sizeY; ++y) {
            Place(world, x, y, z, ColumnRule(y, surface, [&] { return buffers.Density(y); }));
        }
    }
}

}  // namespace VoxelEngine
