#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>

namespace VoxelEngine {

// One quad of a chunk build as the builder decides it, before it is written into the meshes.
// 20 bytes.
struct ChunkQuad {
    // Bits of `edges`, the edge flags in the order front, back, left, right: the edges where the
    // edge coordinate v = 1, v = 0, u = 0 and u = 1.
    static constexpr std::uint8_t FrontEdge = 1;
    static constexpr std::uint8_t BackEdge = 2;
    static constexpr std::uint8_t LeftEdge = 4;
    static constexpr std::uint8_t RightEdge = 8;
    static constexpr std::uint8_t AllEdges = 15;

    glm::vec2 tile;  // the lower-left corner of the atlas tile
    std::uint8_t x;  // the block's local position
    std::uint8_t y;
    std::uint8_t z;
    std::uint8_t shape;                  // QuadShapes
    std::array<std::uint8_t, 4> lights;  // of v1..v4
    std::uint8_t list;                   // index list (submesh number)
    std::uint8_t edges;
};

}  // namespace VoxelEngine
