#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace VoxelEngine {

// One quad of a chunk build as the builder decides it, before it is written into the meshes.
// 20 bytes.
struct ChunkQuad {
    // Bits of `edges`, the edge flags in the order front, back, left, right (bit 0 .. 3): the
    // edges where the edge coordinate v = 1, v = 0, u = 0 and u = 1.
    static constexpr std::uint8_t FrontEdge = 1;
    static constexpr std::uint8_t BackEdge = 2;
    static constexpr std::uint8_t LeftEdge = 4;
    static constexpr std::uint8_t RightEdge = 8;
    static constexpr std::uint8_t AllEdges = 15;

    // Four light bytes in one word, v1 in the lowest byte.
    static constexpr std::uint32_t PackLights(std::uint32_t c1, std::uint32_t c2, std::uint32_t c3,
                                              std::uint32_t c4) {
        return c1 | c2 << 8 | c3 << 16 | c4 << 24;
    }
    static constexpr std::uint32_t PackLights(std::uint32_t c) { return c * 0x01010101u; }
    // The light of vertex 0..3.
    std::uint8_t Light(int vertex) const {
        return static_cast<std::uint8_t>(lights >> (8 * vertex));
    }

    glm::vec2 tile;  // the lower-left corner of the atlas tile
    std::uint8_t x;  // the block's local position
    std::uint8_t y;
    std::uint8_t z;
    std::uint8_t shape;    // QuadShapes
    std::uint32_t lights;  // PackLights
    std::uint8_t list;     // index list (submesh number)
    std::uint8_t edges;
};

}  // namespace VoxelEngine
