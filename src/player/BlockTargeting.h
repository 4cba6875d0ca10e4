#pragma once

#include <glm/vec3.hpp>

#include "voxel/BlockVolume.h"
#include "voxel/Vector3i.h"

namespace VoxelGame::Character {

// Which cell a ray hit touched and which cell, and half of it, a block placed against the hit
// goes into. Hits on cell faces lie exactly on the integer planes, so the comparisons are exact.
class BlockTargeting {
public:
    struct Placement {
        VoxelEngine::Vector3i cell;
        VoxelEngine::BlockVolume volume = VoxelEngine::BlockVolume::Full;
    };

    // How far past the hit point the touched cell is looked for.
    static constexpr float HitPush = 0.0001f;

    // The cell just behind the hit point along the ray's unit direction.
    static VoxelEngine::Vector3i TouchedCell(const glm::vec3& hitPoint,
                                             const glm::vec3& rayDirection);
    // The cell beside the touched face: one step out on each axis where the hit lies on a face
    // of the touched cell. The half follows the hit's height in the cell; a hit at half height
    // completes a bottom half with a top half.
    static Placement NeighborCell(const glm::vec3& hitPoint, const VoxelEngine::Vector3i& touched,
                                  VoxelEngine::BlockVolume touchedVolume);
};

}  // namespace VoxelGame::Character
