#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>

#include "render/ChunkRenderer.h"
#include "voxel/BlockType.h"

namespace VoxelEngine {

class BlockTypes;

// The atlas tile of each block type and face direction: the top tile on Top, the bottom tile on
// Bottom, the side tile on Front and the general tile on the other three. Asked of the catalogue
// once per type and build.
class AtlasTiles {
public:
    // Eight floats: the four corners' (u, v).
    using Coordinates = std::array<float, 8>;
    // Tiles by face direction.
    using Faces = std::array<glm::vec2, ChunkRenderer::FaceCount>;

    // (u + 0.001, v + 0.001), (u + 0.001, v + 0.124), (u + 0.124, v + 0.124), (u + 0.124,
    // v + 0.001) of the tile whose lower-left corner is (u, v); the far coordinate is
    // (u + 0.125) + (-0.001) in single precision.
    static Coordinates CornersOf(glm::vec2 tile);

    // Forgets the answers; a build starts with it.
    void Reset(const BlockTypes* catalogue);
    // By FaceDirection.
    const Faces& Of(BlockType type) {
        const auto value = static_cast<std::uint8_t>(type);
        if (!_known[value]) [[unlikely]] {
            Ask(type);
        }
        return _faces[value];
    }

private:
    static constexpr int TypeCount = 256;

    void Ask(BlockType type);

    const BlockTypes* _catalogue = nullptr;
    std::array<bool, TypeCount> _known{};
    std::array<Faces, TypeCount> _faces{};
};

}  // namespace VoxelEngine
