#pragma once

#include "voxel/Chunk.h"
#include "voxel/World.h"

namespace VoxelEngine {

// Calls visit(block, y) for the blocks World(x, y, z) gives, from y = height - 1 down to 0. When
// the whole column lies in the chunk grid they are read through its chunks, which saves the
// world accessor's bound tests and chunk lookup on every block. One call site, so that the
// visit inlines.
template <class Visit>
void ForEachBlockDown(World& world, int x, int z, Visit&& visit) {
    const int height = world.WorldVisibleSizeY();
    if (height <= 0) {
        return;
    }
    const bool inGrid = world(x, height - 1, z).GetChunk() != nullptr;
    const int lx = x & Chunk::Mask;
    const int lz = z & Chunk::Mask;
    for (int y = height - 1; y >= 0;) {
        Chunk* chunk = inGrid ? world(x, y, z).GetChunk() : nullptr;
        for (const int bottom = inGrid ? y & ~Chunk::Mask : 0; y >= bottom; --y) {
            visit(chunk != nullptr ? (*chunk)(lx, y & Chunk::Mask, lz) : world(x, y, z), y);
        }
    }
}

}  // namespace VoxelEngine
