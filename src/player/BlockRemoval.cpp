/*
 * Works out which cells a removal covers, as a flat section or a ball, empties those that may go,
 * and refreshes the light around a position. The cell lists are plain geometry and may reach
 * outside the grid; Remove does the filtering. Remove does not relight, so its caller has to run
 * Relight as a step of its own.
 */
#include "player/BlockRemoval.h"

#include <glm/geometric.hpp>

#include "voxel/Block.h"
#include "voxel/IWorldLighting.h"
#include "voxel/World.h"

namespace VoxelGame::Character {

using VoxelEngine::Block;
using VoxelEngine::Vector3i;

std::vector<Vector3i> BlockRemoval::DrillSection(const Vector3i& block,
                                                 const glm::vec3& viewDirection) {
    // Only the size of each component counts, so opposite views give the same section. A view of
    // (0.8, -0.6, 0) becomes (0.8, 0.6, 0) and takes the x branch, a section in the y-z plane.
    const glm::vec3 view = glm::abs(glm::normalize(viewDirection));
    std::vector<Vector3i> cells;
    if (view.x >= view.y && view.x >= view.z) {
        for (int z = block.z - 1; z <= block.z + 1; ++z) {
            for (int y = block.y - 1; y <= block.y + 2; ++y) {
                cells.emplace_back(block.x, y, z);
            }
        }
    } else if (view.z >= view.y && view.z >= view.x) {
        for (int x = block.x - 1; x <= block.x + 1; ++x) {
            for (int y = block.y - 1; y <= block.y + 2; ++y) {
                cells.emplace_back(x, y, block.z);
            }
        }
    } else {
        for (int x = block.x - 1; x <= block.x + 1; ++x) {
            for (int z = block.z - 1; z <= block.z + 1; ++z) {
                cells.emplace_back(x, block.y, z);
            }
        }
    }
    return cells;
}

std::vector<Vector3i> BlockRemoval::Sphere(const Vector3i& center, int radius) {
    std::vector<Vector3i> cells;
    for (int x = center.x - radius; x <= center.x + radius; ++x) {
        for (int y = center.y - radius; y <= center.y + radius; ++y) {
            for (int z = center.z - radius; z <= center.z + radius; ++z) {
                // Strictly closer: radius 1 gives the centre alone, and radius 2 gives the 27
                // cells of a 3 x 3 x 3 cube, as (2, 0, 0) lies at 4 and 4 < 4 fails.
                if (Vector3i::DistanceSquared(center, x, y, z) < radius * radius) {
                    cells.emplace_back(x, y, z);
                }
            }
        }
    }
    return cells;
}

BlockRemoval::Counts BlockRemoval::Remove(VoxelEngine::World& world,
                                          const std::vector<Vector3i>& cells) {
    Counts counts;
    for (const Vector3i& cell : cells) {
        Block& block = world(cell);
        // The sentinels outside the grid are never changed.
        if (block.GetChunk() == nullptr || !block.IsSolid() || block.Indestructible()) {
            continue;
        }
        // Read first, because Destroy works on this same block and the tally needs the type it had
        // before.
        const VoxelEngine::BlockType type = block.Type();
        block.Destroy(Block::MinLight);
        world.RefreshNeighborChunksIfNeeded(cell);
        // A type not yet counted starts at 0, so types with nothing removed are absent from the
        // result.
        ++counts[type];
    }
    return counts;
}

void BlockRemoval::Relight(VoxelEngine::World& world, const Vector3i& position, int spread) {
    if (VoxelEngine::IWorldLighting* lighting = VoxelEngine::IWorldLighting::Installed()) {
        lighting->UpdateHeightMap(world, position, spread);
        lighting->LightningFloodArea(world, position, spread);
    }
}

}  // namespace VoxelGame::Character
