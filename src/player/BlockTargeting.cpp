/*
 * Turns a ray hit into two cells: the one struck, found by pushing the point slightly inward, and
 * the one a new block goes into, found by stepping out across the faces the hit lies on. Both rely
 * on cell n spanning n to n + 1 on each axis.
 */
#include "player/BlockTargeting.h"

#include <cmath>

namespace VoxelGame::Character {

using VoxelEngine::BlockVolume;
using VoxelEngine::Vector3i;

namespace {

// A whole number belongs to the cell below it: 3.0 gives 2, 3.2 gives 3 and -0.5 gives -1.
int CellOf(float coordinate) {
    return static_cast<int>(std::ceil(coordinate)) - 1;
}

// One step out across a face of the cell the coordinate lies on, else none.
int FaceStep(float local) {
    if (local == 1.0f) {
        return 1;
    }
    return local == 0.0f ? -1 : 0;
}

}  // namespace

Vector3i BlockTargeting::TouchedCell(const glm::vec3& hitPoint, const glm::vec3& rayDirection) {
    // A ray going up x that hits a face at 3.0 is pushed to 3.0001 and lands in cell 3; unpushed
    // it would give cell 2, in front of the face.
    const glm::vec3 pushed = hitPoint + rayDirection * HitPush;
    return {CellOf(pushed.x), CellOf(pushed.y), CellOf(pushed.z)};
}

BlockTargeting::Placement BlockTargeting::NeighborCell(const glm::vec3& hitPoint,
                                                       const Vector3i& touched,
                                                       BlockVolume touchedVolume) {
    const glm::vec3 local = hitPoint - static_cast<glm::vec3>(touched);
    Placement placement;
    if (local.y < 0.5f) {
        placement.volume = BlockVolume::HalfBottom;
    } else if (local.y > 0.5f) {
        placement.volume = BlockVolume::HalfTop;
    } else {
        placement.volume = touchedVolume == BlockVolume::HalfBottom ? BlockVolume::HalfTop
                                                                    : BlockVolume::HalfBottom;
    }
    // A hit on a top or bottom face overrides the half chosen above: on a top face the new block
    // sits in the next cell up and takes its bottom half.
    const int stepY = FaceStep(local.y);
    if (stepY == 1) {
        placement.volume = BlockVolume::HalfBottom;
    } else if (stepY == -1) {
        placement.volume = BlockVolume::HalfTop;
    }
    placement.cell = touched + Vector3i(FaceStep(local.x), stepY, FaceStep(local.z));
    return placement;
}

}  // namespace VoxelGame::Character
