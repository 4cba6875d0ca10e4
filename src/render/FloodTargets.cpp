/*
 * Packs the blocks that can still take light into bits, then finds the neighbours of such blocks a
 * whole word at a time with shifts.
 */
#include "render/FloodTargets.h"

#include "render/ColumnWalk.h"
#include "render/FloodRules.h"
#include "voxel/World.h"

namespace VoxelEngine {

void FloodTargets::Scan(World& world, int x0, int z0, int sizeX, int sizeZ) {
    const int height = world.WorldVisibleSizeY();
    _sizeZ = sizeZ;
    _words = (height + 63) / 64;
    const int lastBits = height - (_words - 1) * 64;
    // A height of 100 gives two words, the last with 36 bits in use; a full last word is handled
    // apart because shifting by 64 is undefined.
    _lastWordMask = lastBits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << lastBits) - 1;
    _bits.assign(static_cast<std::size_t>(sizeX) * sizeZ * _words, 0);
    std::uint64_t* bits = _bits.data();
    for (int i = 0; i < sizeX; ++i) {
        for (int k = 0; k < sizeZ; ++k) {
            // From the top down each block shifts in as bit y & 63 of its word; a word is
            // stored once, at its lowest block.
            std::uint64_t word = 0;
            ForEachBlockDown(world, x0 + i, z0 + k, [&](const Block& block, int y) {
                word = (word << 1) | std::uint64_t{FloodRules::CanTakeLight(block)};
                if ((y & 63) == 0) {
                    bits[y >> 6] = word;
                    word = 0;
                }
            });
            // Columns are stored with k running fastest, the order Column computes.
            bits += _words;
        }
    }
}

std::uint64_t FloodTargets::WithTargetNeighbours(int i, int k, int w) const {
    const std::uint64_t* column = Column(i, k);
    // Bit 0 of the next word lands in bit 63: a target at y = 64 marks y = 63.
    const std::uint64_t above = (column[w] >> 1) | (w + 1 < _words ? column[w + 1] << 63 : 0);
    const std::uint64_t below = (column[w] << 1) | (w > 0 ? column[w - 1] >> 63 : 0);
    const std::uint64_t sides =
        Column(i - 1, k)[w] | Column(i + 1, k)[w] | Column(i, k - 1)[w] | Column(i, k + 1)[w];
    // Drops the bit that a target in the topmost block shifts past the world's height.
    const std::uint64_t mask = w + 1 == _words ? _lastWordMask : ~std::uint64_t{0};
    return (above | below | sides) & mask;
}

}  // namespace VoxelEngine
