#pragma once

#include <array>
#include <cstddef>

namespace VoxelEngine {

// The quads a chunk build wrote into each of its four index lists: 0 opaque, 1 water, 2 cutout,
// 3 collision-only.
struct QuadCounts {
    static constexpr int ListCount = 4;

    std::array<std::size_t, ListCount> counts{};

    std::size_t Count(int list) const { return counts[list]; }
    // The quads of all lists: the build's vertices are four a quad.
    std::size_t Total() const { return counts[0] + counts[1] + counts[2] + counts[3]; }
    bool Empty() const { return Total() == 0; }
};

}  // namespace VoxelEngine
