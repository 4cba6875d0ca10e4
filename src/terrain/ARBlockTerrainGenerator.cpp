/*
 * Fills the visible world cell by cell with a floor whose block depends on y alone.
 * CreateWorldFromSeed walks the cells and CreateColumn places one block in each.
 */
#include "terrain/ARBlockTerrainGenerator.h"

#include "voxel/World.h"

namespace VoxelEngine {

Platform::Task ARBlockTerrainGenerator::CreateWorldFromSeed(World& world) {
    for (int x = 0; x < world.WorldVisibleSizeX(); ++x) {
        for (int z = 0; z < world.WorldVisibleSizeZ(); ++z) {
            for (int y = 0; y < world.WorldVisibleSizeY(); ++y) {
                CreateColumn(world, x, y, z);
            }
        }
    }
    // Reached once all cells are placed, so the filling is not spread over frames; this co_await
    // also makes the function a coroutine.
    co_await Platform::WaitOneFrame();
}

void ARBlockTerrainGenerator::CreateColumn(World& world, int x, int y, int z) {
    switch (y) {
        case 0:
            Place(world, x, y, z, {BlockType::HardStone});
            break;
        case 1:
            Place(world, x, y, z, {BlockType::Grass});
            break;
        case 2:
            Place(world, x, y, z, {BlockType::Height});
            break;
        default:
            Place(world, x, y, z, LitAir);
            break;
    }
}

}  // namespace VoxelEngine
