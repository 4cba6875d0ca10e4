#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VoxelEngine {

class World;

// The blocks of a box of columns that a flood step could still light (FloodRules::CanTakeLight),
// one bit per block; word w of a column holds y = 64w .. 64w + 63. A first flood step whose six
// neighbours hold none of them changes nothing, so the area flood skips it. The storage is kept
// from scan to scan.
class FloodTargets {
public:
    // Columns x0 .. x0 + sizeX - 1, z0 .. z0 + sizeZ - 1, all of the world's height.
    void Scan(World& world, int x0, int z0, int sizeX, int sizeZ);

    int Words() const { return _words; }
    // The blocks of column (x0 + i, z0 + k) with a neighbour in the set, in word w; i and k
    // must lie at least one column inside the scanned box.
    std::uint64_t WithTargetNeighbours(int i, int k, int w) const;

private:
    const std::uint64_t* Column(int i, int k) const {
        return &_bits[(static_cast<std::size_t>(i) * _sizeZ + k) * _words];
    }

    std::vector<std::uint64_t> _bits;
    int _sizeZ = 0;
    int _words = 0;
    std::uint64_t _lastWordMask = 0;
};

}  // namespace VoxelEngine
