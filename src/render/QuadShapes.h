#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

#include "render/ChunkRenderer.h"
#include "voxel/BlockVolume.h"

namespace VoxelEngine {

// The corners v1..v4 of every quad a chunk build emits, in block units from the block's own
// corner: a cube face for each direction and volume, and the six quads of the foliage asterisk.
// On every cube face (v2 - v1) x (v3 - v1) points away from the block.
class QuadShapes {
public:
    using FaceDirection = ChunkRenderer::FaceDirection;
    using Corners = std::array<glm::vec3, 4>;

    static constexpr int VolumeCount = 3;
    static constexpr int AsteriskQuadCount = 6;
    static constexpr int Count = ChunkRenderer::FaceCount * VolumeCount + AsteriskQuadCount;

    static constexpr std::uint8_t CubeFace(FaceDirection direction, BlockVolume volume) {
        return static_cast<std::uint8_t>(static_cast<int>(direction) * VolumeCount +
                                         static_cast<int>(volume));
    }
    // Quad 0..5 of the asterisk.
    static constexpr std::uint8_t Asterisk(int quad) {
        return static_cast<std::uint8_t>(ChunkRenderer::FaceCount * VolumeCount + quad);
    }
    // The face toward `direction` of a volume lies CubeFaceStep(direction) after its face
    // toward Top.
    static constexpr int CubeFaceStep(FaceDirection direction) {
        return CubeFace(direction, BlockVolume::Full) -
               CubeFace(FaceDirection::Top, BlockVolume::Full);
    }

    static constexpr const Corners& Of(std::uint8_t shape) { return _corners[shape]; }

private:
    static constexpr glm::vec3 _vector000{0, 0, 0};
    static constexpr glm::vec3 _vector100{1, 0, 0};
    static constexpr glm::vec3 _vector010{0, 1, 0};
    static constexpr glm::vec3 _vector001{0, 0, 1};
    static constexpr glm::vec3 _vector110{1, 1, 0};
    static constexpr glm::vec3 _vector101{1, 0, 1};
    static constexpr glm::vec3 _vector011{0, 1, 1};
    static constexpr glm::vec3 _vector111{1, 1, 1};
    static constexpr glm::vec3 _vector050{0, 0.5f, 0};
    static constexpr glm::vec3 _vector051{0, 0.5f, 1};
    static constexpr glm::vec3 _vector150{1, 0.5f, 0};
    static constexpr glm::vec3 _vector151{1, 0.5f, 1};

    // The asterisk's insets and its overshoot beyond the cube.
    static constexpr float High = 0.95968f;
    static constexpr float Low = 0.04032f;
    static constexpr float Over = 1.15f;
    static constexpr float Under = -0.15f;

    // By direction (FaceDirection order), then volume (Full, HalfBottom, HalfTop); then
    // _vectorDiag1_1 .. _vectorDiag6_4.
    static constexpr Corners _corners[Count] = {
        // Top
        {_vector010, _vector011, _vector111, _vector110},
        {_vector050, _vector051, _vector151, _vector150},
        {_vector010, _vector011, _vector111, _vector110},
        // Bottom
        {_vector000, _vector100, _vector101, _vector001},
        {_vector000, _vector100, _vector101, _vector001},
        {_vector050, _vector150, _vector151, _vector051},
        // Front
        {_vector101, _vector111, _vector011, _vector001},
        {_vector101, _vector151, _vector051, _vector001},
        {_vector151, _vector111, _vector011, _vector051},
        // Back
        {_vector000, _vector010, _vector110, _vector100},
        {_vector000, _vector050, _vector150, _vector100},
        {_vector050, _vector010, _vector110, _vector150},
        // Left (+x)
        {_vector100, _vector110, _vector111, _vector101},
        {_vector100, _vector150, _vector151, _vector101},
        {_vector150, _vector110, _vector111, _vector151},
        // Right (-x)
        {_vector001, _vector011, _vector010, _vector000},
        {_vector001, _vector051, _vector050, _vector000},
        {_vector051, _vector011, _vector010, _vector050},
        // The asterisk
        {{{High, High, Over}, {High, High, Under}, {Low, Low, Under}, {Low, Low, Over}}},
        {{{Low, Under, Low}, {Low, Over, Low}, {High, Over, High}, {High, Under, High}}},
        {{{Low, High, Over}, {High, Low, Over}, {High, Low, Under}, {Low, High, Under}}},
        {{{Under, Low, High}, {Under, High, Low}, {Over, High, Low}, {Over, Low, High}}},
        {{{High, Under, Low}, {Low, Under, High}, {Low, Over, High}, {High, Over, Low}}},
        {{{Under, High, High}, {Over, High, High}, {Over, Low, Low}, {Under, Low, Low}}},
    };
};

}  // namespace VoxelEngine
