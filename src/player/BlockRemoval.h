#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <vector>

#include "voxel/BlockType.h"
#include "voxel/Vector3i.h"

namespace VoxelEngine {
class World;
}

namespace VoxelGame::Character {

// The cells the drill and the explosive remove, and their removal.
class BlockRemoval {
public:
    using Counts = std::map<VoxelEngine::BlockType, int>;

    // A section 3 wide and 4 high (one below to two above the block) across the axis the view
    // runs along most; 3 x 3 at the block's height when looking up or down. Ties go to x, then
    // z. Outer coordinate first, the inner one upward.
    static std::vector<VoxelEngine::Vector3i> DrillSection(const VoxelEngine::Vector3i& block,
                                                           const glm::vec3& viewDirection);
    // The cells closer than the radius to the centre, x outermost, then y, then z.
    static std::vector<VoxelEngine::Vector3i> Sphere(const VoxelEngine::Vector3i& center,
                                                     int radius);
    // Removes every solid, destructible block of the grid among the cells, at the darkest
    // light, and marks its chunks for rebuilding; counts what went.
    static Counts Remove(VoxelEngine::World& world,
                         const std::vector<VoxelEngine::Vector3i>& cells);
    // The sky light and the light flood around the position, when lighting is installed.
    static void Relight(VoxelEngine::World& world, const VoxelEngine::Vector3i& position,
                        int spread);
};

}  // namespace VoxelGame::Character
