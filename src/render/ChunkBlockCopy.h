#pragma once

#include <array>
#include <cstdint>

#include "voxel/Block.h"
#include "voxel/BlockType.h"
#include "voxel/Chunk.h"

namespace VoxelEngine {

// The type and light of every block of one chunk and of the shell one block thick around it, so
// that a mesh build reads two bytes where it would chase a block. Local coordinates run from -1
// to 8 on every axis; cells are laid out as in the world bytes, x fastest, so that rows copy
// whole.
class ChunkBlockCopy {
public:
    static constexpr int Side = Chunk::Size + 2;
    // Index steps of one block along each axis.
    static constexpr int StepX = 1;
    static constexpr int StepY = Side;
    static constexpr int StepZ = Side * Side;

    // Copies the chunk and its shell: from the world bytes, which every cached block equals (a
    // light byte below 51 reads as 51), and from the chunk's cached blocks and the world's
    // sentinels outside the world box or the chunk grid.
    void Store(Chunk& chunk) {
        StoreRows(chunk);
        StoreShell(chunk, false);
    }
    // The rows through the chunk's own blocks, x from -1 to 8; finds the chunk's Air and Height
    // blocks.
    void StoreRows(Chunk& chunk);
    // The rest of the shell: the rows at y or z = -1 or 8. Type and Light read the copy after
    // this. With `leaveOutEnclosed`, Occupied also leaves out the ordinary opaque cubes (Dirt ..
    // Brick, 0..6) enclosed on all six sides by such cubes: they have no face to draw while none
    // of those types has a model.
    void StoreShell(Chunk& chunk, bool leaveOutEnclosed);

    // Asks the memory for the world bytes of the chunk's own rows (StoreRows), so that they
    // can arrive while another chunk is built: they are rarely in the cache.
    static void Prefetch(Chunk& chunk);

    static constexpr int Index(int x, int y, int z) {
        return (x + 1) * StepX + (y + 1) * StepY + (z + 1) * StepZ;
    }
    BlockType Type(int index) const { return static_cast<BlockType>(_types[index]); }
    // Type bytes and light bytes by index.
    const std::uint8_t* Types() const { return _types.data(); }
    const std::uint8_t* Lights() const { return _lights.data(); }
    // 51..255.
    std::uint8_t Light(int index) const { return _lights[index]; }
    BlockType Type(int x, int y, int z) const { return Type(Index(x, y, z)); }
    std::uint8_t Light(int x, int y, int z) const { return Light(Index(x, y, z)); }

    // Bit z set where the chunk's own block (x, y, z) is neither Air nor Height (nor left out as
    // enclosed).
    std::uint8_t Occupied(int x, int y) const { return _occupied[y * Chunk::Size + x]; }
    // Every block of the chunk itself is Air or Height.
    bool Empty() const { return _anyOccupied == 0; }

private:
    struct ShellSource;
    using LayerRows = std::array<std::uint8_t, Chunk::Size * Chunk::Size>;

    // Out of inter-procedural analysis, which takes a function of prefetches alone for one
    // without effects and drops its calls.
    [[gnu::noipa]] static void Prefetch(const ShellSource& source, Chunk& chunk);
    template <class Rows>
    void StoreRows(const ShellSource& source, Chunk& chunk, int low, int high, Rows rows);
    void StorePartRow(const ShellSource& source, Chunk& chunk, int y, int z);
    void StoreCell(const ShellSource& source, Chunk& chunk, int x, int y, int z);

    void FindOccupied();
    std::uint16_t OpaqueRow(int y, int z) const;
    void LeaveOutEnclosed();
    void StoreColumns(const LayerRows& rows);
    void SplitCells();

    static constexpr int CellCount = Side * Side * Side;
    // Whole groups of 16 cells, which the split reads and writes at once.
    static constexpr int PaddedCount = (CellCount + 15) / 16 * 16;

    // As copied: type in the low byte, light in the high byte.
    std::array<std::uint16_t, PaddedCount> _cells{};
    std::array<std::uint8_t, PaddedCount> _types{};
    std::array<std::uint8_t, PaddedCount> _lights{};
    // Bits x of the chunk's rows (y, z) that are neither Air nor Height.
    LayerRows _notOpen{};
    // Bits z of the chunk's columns (x, y) to visit, by y then x.
    std::array<std::uint8_t, Chunk::Size * Chunk::Size> _occupied{};
    std::uint8_t _anyOccupied = 0;
};

}  // namespace VoxelEngine
