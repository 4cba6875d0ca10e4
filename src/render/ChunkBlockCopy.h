#pragma once

#include <array>
#include <cstdint>

#include "voxel/Block.h"
#include "voxel/BlockType.h"
#include "voxel/Chunk.h"

namespace VoxelEngine {

// The type and light of every block of one chunk and of the shell one block thick around it, so
// that a mesh build reads two bytes where it would chase a block. Local coordinates run from -1
// to 8 on every axis.
class ChunkBlockCopy {
public:
    // The chunk's own blocks, one at a time.
    void Store(int x, int y, int z, const Block& block) {
        const int index = Index(x, y, z);
        _types[index] = block.ByteType();
        _lights[index] = block.Light();
    }
    // Every cell with a coordinate at -1 or 8: from the world bytes, which every cached block
    // equals (a light byte below 51 reads as 51), and from the world's sentinels outside the
    // world box or the chunk grid.
    void StoreShell(Chunk& chunk);

    BlockType Type(int x, int y, int z) const {
        return static_cast<BlockType>(_types[Index(x, y, z)]);
    }
    std::uint8_t Light(int x, int y, int z) const { return _lights[Index(x, y, z)]; }

private:
    static constexpr int Side = Chunk::Size + 2;

    struct ShellSource;

    void StoreRow(const ShellSource& source, Chunk& chunk, int y, int z);
    void StoreCell(const ShellSource& source, Chunk& chunk, int x, int y, int z);

    static constexpr int Index(int x, int y, int z) {
        return ((x + 1) * Side + (y + 1)) * Side + (z + 1);
    }

    std::array<std::uint8_t, Side * Side * Side> _types{};
    std::array<std::uint8_t, Side * Side * Side> _lights{};
};

}  // namespace VoxelEngine
