#pragma once

#include <array>
#include <cstddef>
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
    void Add(const ChunkQuad& quad) {
        _quads[_size++] = quad;
        ++_counts[quad.list];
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
