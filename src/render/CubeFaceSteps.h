#pragma once

#include <array>

#include "render/ChunkBlockCopy.h"
#include "render/ChunkRenderer.h"
#include "voxel/Vector3i.h"

namespace VoxelEngine {

// One row of the cube face table as index steps in the block copy: toward the face neighbour,
// and along the directions in which texture u and v run. Smooth light divides by 4, or by 5 on
// the faces toward +x and -x, as a multiplication and a shift.
struct CubeFaceSteps {
    using FaceDirection = ChunkRenderer::FaceDirection;

    static constexpr int SmoothShift = 20;

    int neighbour;
    int u;
    int v;
    int smoothMultiplier;
    // The directions of the blocks across the face's edges, in the order of the edge flags:
    // where v = 1, v = 0, u = 0, u = 1.
    std::array<FaceDirection, 4> edgeNeighbours;

    static constexpr int SmoothMultiplier(int divisor) {
        return ((1 << SmoothShift) + divisor - 1) / divisor;
    }

    constexpr CubeFaceSteps(const Vector3i& toNeighbour, const Vector3i& alongU,
                            const Vector3i& alongV, int smoothDivisor)
        : neighbour(StepOf(toNeighbour)),
          u(StepOf(alongU)),
          v(StepOf(alongV)),
          smoothMultiplier(SmoothMultiplier(smoothDivisor)),
          edgeNeighbours{DirectionOf(alongV), DirectionOf(Negated(alongV)),
                         DirectionOf(Negated(alongU)), DirectionOf(alongU)} {}

    static constexpr const CubeFaceSteps& Of(FaceDirection direction) {
        return _faces[static_cast<int>(direction)];
    }

private:
    static constexpr int StepOf(const Vector3i& v) {
        return v.x * ChunkBlockCopy::StepX + v.y * ChunkBlockCopy::StepY +
               v.z * ChunkBlockCopy::StepZ;
    }
    static constexpr FaceDirection DirectionOf(const Vector3i& step) {
        if (step.y != 0) {
            return step.y > 0 ? FaceDirection::Top : FaceDirection::Bottom;
        }
        if (step.z != 0) {
            return step.z > 0 ? FaceDirection::Front : FaceDirection::Back;
        }
        return step.x > 0 ? FaceDirection::Left : FaceDirection::Right;
    }
    static constexpr Vector3i Negated(const Vector3i& v) { return {-v.x, -v.y, -v.z}; }

    static const CubeFaceSteps _faces[ChunkRenderer::FaceCount];
};

// In FaceDirection order.
inline constexpr CubeFaceSteps CubeFaceSteps::_faces[ChunkRenderer::FaceCount] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 4},    // Top
    {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}, 4},   // Bottom
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 4},   // Front
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 4},   // Back
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 5},    // Left (+x)
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 5},  // Right (-x)
};

}  // namespace VoxelEngine
