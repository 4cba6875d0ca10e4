#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/render/QuadFormat.h"

namespace VoxelEngine {

// One quad of a chunk mesh as four words: the atlas tile's lower-left corner (u, v as floats),
// the four corner lights (v1 in the lowest byte), and the block, shape, edge flags and the quad's
// place in the build packed into the last word. The vertices it stands for are ChunkQuadFormat's.
struct ChunkQuad {
    static constexpr int BlockBits = 9;
    static constexpr int ShapeShift = BlockBits;
    static constexpr int ShapeBits = 5;
    static constexpr int EdgeShift = ShapeShift + ShapeBits;
    static constexpr int EdgeBits = 4;
    static constexpr int OrderShift = EdgeShift + EdgeBits;
    static constexpr int OrderBits = 13;
    static_assert(OrderShift + OrderBits <= 32);

    glm::vec2 tile{0.0f};
    std::uint32_t lights = 0;
    int block = 0;  // x * 64 + y * 8 + z in the chunk
    int shape = 0;  // QuadShapes
    int edges = 0;  // edge flags: front, back, left, right
    int order = 0;  // the quad's number among all quads of the build

    // The last word without the order.
    static constexpr std::uint32_t Key(int block, int shape, int edges) {
        return static_cast<std::uint32_t>(block) | static_cast<std::uint32_t>(shape) << ShapeShift |
               static_cast<std::uint32_t>(edges) << EdgeShift;
    }
    static constexpr std::uint32_t OrderWord(int order) {
        return static_cast<std::uint32_t>(order) << OrderShift;
    }

    static ChunkQuad Unpack(const Platform::MeshQuad& quad) {
        const std::uint32_t packed = quad.words[3];
        return {{std::bit_cast<float>(quad.words[0]), std::bit_cast<float>(quad.words[1])},
                quad.words[2],
                Field(packed, 0, BlockBits),
                Field(packed, ShapeShift, ShapeBits),
                Field(packed, EdgeShift, EdgeBits),
                Field(packed, OrderShift, OrderBits)};
    }
    Platform::MeshQuad Pack() const {
        return {{std::bit_cast<std::uint32_t>(tile.x), std::bit_cast<std::uint32_t>(tile.y), lights,
                 Key(block, shape, edges) | OrderWord(order)}};
    }

private:
    static constexpr int Field(std::uint32_t packed, int shift, int bits) {
        return static_cast<int>((packed >> shift) & ((1u << bits) - 1));
    }
};

}  // namespace VoxelEngine
