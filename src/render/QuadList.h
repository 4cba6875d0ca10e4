#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "render/ChunkQuad.h"
#include "voxel/Chunk.h"

namespace VoxelEngine {

// The quads of one chunk build in build order, with the count of each index list. Sized once
// to the most one chunk can give, so adding never allocates.
class QuadList {
public:
    static constexpr int ListCount = 4;
    // Twelve quads a block: a cutout cube with its collision copies, or a sprite.
    static constexpr std::size_t MaxQuads = std::size_t{Chunk::BlockCount} * 12;

    QuadList() : _quads(MaxQuads) {}

    void Clear() {
        _size = 0;
        _counts = {};
    }
    // Written field by field: a quad put together elsewhere and copied whole would be read
    // back before its bytes are stored.
    void Add(glm::vec2 tile, int x, int y, int z, std::uint8_t shape, std::uint32_t lights,
             std::uint8_t list, std::uint8_t edges) {
        ChunkQuad& quad = _quads[_size++];
        quad.tile = tile;
        quad.x = static_cast<std::uint8_t>(x);
        quad.y = static_cast<std::uint8_t>(y);
        quad.z = static_cast<std::uint8_t>(z);
        quad.shape = shape;
        quad.lights = lights;
        quad.list = list;
        quad.edges = edges;
        ++_counts[list];
    }

    std::span<const ChunkQuad> Quads() const { return {_quads.data(), _size}; }
    bool Empty() const { return _size == 0; }
    // Quads in index list `list`.
    std::size_t Count(int list) const { return _counts[list]; }

private:
    std::vector<ChunkQuad> _quads;
    std::size_t _size = 0;
    std::array<std::size_t, ListCount> _counts{};
};

}  // namespace VoxelEngine
