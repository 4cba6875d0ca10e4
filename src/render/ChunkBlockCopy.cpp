#include "render/ChunkBlockCopy.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "voxel/World.h"

namespace VoxelEngine {

namespace {

static_assert(std::endian::native == std::endian::little, "cells hold the world bytes' order");

// Of four cells in one word: a 1 in bit 0 of each 16-bit lane whose type is neither Air nor
// Height (252, 253: equal but for bit 0).
constexpr std::uint64_t NotOpenLanes(std::uint64_t cells) {
    constexpr std::uint64_t TypeBytes = 0x00FF00FF00FF00FFull;
    constexpr std::uint64_t TypeBytesButBit0 = 0x00FE00FE00FE00FEull;
    constexpr std::uint64_t Air = 0x0001000100010001ull * static_cast<std::uint8_t>(BlockType::Air);
    static_assert((static_cast<int>(BlockType::Air) ^ static_cast<int>(BlockType::Height)) == 1);
    const std::uint64_t difference = (cells & TypeBytesButBit0) ^ Air;
    // A lane of 1..255 carries into bit 8; none carries into the next lane.
    return ((difference + TypeBytes) >> 8) & 0x0001000100010001ull;
}

static_assert(NotOpenLanes(0x00FC00FD00FE0000ull) == 0x0000000000010001ull);

// Of four cells in one word: a 1 in bit 0 of each 16-bit lane whose type is one of the ordinary
// opaque cubes Dirt .. Brick (0..6).
constexpr std::uint64_t OpaqueLanes(std::uint64_t cells) {
    constexpr std::uint64_t TypeBytes = 0x00FF00FF00FF00FFull;
    constexpr std::uint64_t FromBrick =
        0x0001000100010001ull * (0x100 - 1 - static_cast<std::uint8_t>(BlockType::Brick));
    // A lane of 7..255 carries into bit 8; none carries into the next lane.
    return (~((cells & TypeBytes) + FromBrick) >> 8) & 0x0001000100010001ull;
}

static_assert(OpaqueLanes(0x00FC000600070000ull) == 0x0000000100000001ull);

// Bits 0..3 from the lanes' bit 0.
constexpr std::uint8_t GatherLanes(std::uint64_t lanes) {
    constexpr std::uint64_t Gather = (1ull << 48) | (1ull << 33) | (1ull << 18) | (1ull << 3);
    return static_cast<std::uint8_t>((lanes * Gather) >> 48) & 0x0F;
}

static_assert(GatherLanes(0x0001000000010000ull) == 0b1010);

// Bit c of byte r moves to bit r of byte c.
constexpr std::uint64_t Transposed(std::uint64_t bits) {
    std::uint64_t t = (bits ^ (bits >> 7)) & 0x00AA00AA00AA00AAull;
    bits ^= t ^ (t << 7);
    t = (bits ^ (bits >> 14)) & 0x0000CCCC0000CCCCull;
    bits ^= t ^ (t << 14);
    t = (bits ^ (bits >> 28)) & 0x00000000F0F0F0F0ull;
    bits ^= t ^ (t << 28);
    return bits;
}

static_assert(Transposed(0x0000000000000002ull) == 0x0000000000000100ull);
static_assert(Transposed(0x8000000000000000ull) == 0x8000000000000000ull);
static_assert(Transposed(0x0000000000008000ull) == 0x0200000000000000ull);

}  // namespace

// Where the shell's cells are: the world bytes inside the world box and the chunk grid, the
// world's sentinels elsewhere.
struct ChunkBlockCopy::ShellSource {
    World& world;
    const std::uint8_t* bytes;
    int limitX;
    int limitY;
    int limitZ;
    std::size_t sizeX;
    std::size_t sizeXY;

    explicit ShellSource(World& source)
        : world(source),
          bytes(source.WorldInBytes().data()),
          sizeX(static_cast<std::size_t>(source.WorldVisibleSizeX())),
          sizeXY(sizeX * static_cast<std::size_t>(source.WorldVisibleSizeY())) {
        const Chunk& last = source.Chunks().back();
        limitX = std::min(last.Wx() + Chunk::Size, source.WorldVisibleSizeX());
        limitY = std::min(last.Wy() + Chunk::Size, source.WorldVisibleSizeY());
        limitZ = std::min(last.Wz() + Chunk::Size, source.WorldVisibleSizeZ());
    }

    static bool Within(int value, int limit) {
        return static_cast<unsigned>(value) < static_cast<unsigned>(limit);
    }
    bool Inside(int wx, int wy, int wz) const {
        return Within(wx, limitX) && Within(wy, limitY) && Within(wz, limitZ);
    }
    // Of the type byte.
    std::size_t ByteIndex(int wx, int wy, int wz) const {
        return 2 * (static_cast<std::size_t>(wx) + sizeX * static_cast<std::size_t>(wy) +
                    sizeXY * static_cast<std::size_t>(wz));
    }
};

void ChunkBlockCopy::StoreRows(Chunk& chunk) {
    const ShellSource source(chunk.WorldRef());
    for (int z = 0; z < Chunk::Size; ++z) {
        for (int y = 0; y < Chunk::Size; ++y) {
            StoreRow(source, chunk, y, z);
        }
    }
    FindOccupied();
}

void ChunkBlockCopy::StoreShell(Chunk& chunk, bool leaveOutEnclosed) {
    const ShellSource source(chunk.WorldRef());
    for (int z = -1; z <= Chunk::Size; ++z) {
        const bool wholeLayer = z == -1 || z == Chunk::Size;
        for (int y = -1; y <= Chunk::Size; ++y) {
            if (wholeLayer || y == -1 || y == Chunk::Size) {
                StoreRow(source, chunk, y, z);
            }
        }
    }
    SplitCells();
    if (leaveOutEnclosed) {
        LeaveOutEnclosed();
    }
}

void ChunkBlockCopy::SplitCells() {
    for (int i = 0; i < CellCount; ++i) {
        _types[i] = static_cast<std::uint8_t>(_cells[i] & 0xFF);
        _lights[i] = static_cast<std::uint8_t>(std::max<int>(_cells[i] >> 8, Block::MinLight));
    }
}

void ChunkBlockCopy::Prefetch(Chunk& chunk) {
    Prefetch(ShellSource(chunk.WorldRef()), chunk);
}

void ChunkBlockCopy::Prefetch(const ShellSource& source, Chunk& chunk) {
    const int wx = chunk.Wx() - 1;
    if (!ShellSource::Within(wx, source.limitX) ||
        !ShellSource::Within(wx + Side - 1, source.limitX)) {
        return;
    }
    for (int z = -1; z <= Chunk::Size; ++z) {
        for (int y = -1; y <= Chunk::Size; ++y) {
            const int wy = chunk.Wy() + y;
            const int wz = chunk.Wz() + z;
            if (ShellSource::Within(wy, source.limitY) && ShellSource::Within(wz, source.limitZ)) {
                const std::uint8_t* row = source.bytes + source.ByteIndex(wx, wy, wz);
                __builtin_prefetch(row);
                __builtin_prefetch(row + 2 * Side - 1);
            }
        }
    }
}

// x from -1 to 8: consecutive in the world bytes, as far as they lie inside.
inline void ChunkBlockCopy::StoreRow(const ShellSource& source, Chunk& chunk, int y, int z) {
    const int wy = chunk.Wy() + y;
    const int wz = chunk.Wz() + z;
    if (source.Inside(chunk.Wx() - 1, wy, wz) &&
        ShellSource::Within(chunk.Wx() + Chunk::Size, source.limitX)) [[likely]] {
        std::memcpy(&_cells[Index(-1, y, z)],
                    source.bytes + source.ByteIndex(chunk.Wx() - 1, wy, wz),
                    Side * sizeof(std::uint16_t));
        return;
    }
    StorePartRow(source, chunk, y, z);
}

// A row that reaches beyond the world box or the chunk grid.
void ChunkBlockCopy::StorePartRow(const ShellSource& source, Chunk& chunk, int y, int z) {
    const int wy = chunk.Wy() + y;
    const int wz = chunk.Wz() + z;
    const bool shellRow =
        !ShellSource::Within(y, Chunk::Size) || !ShellSource::Within(z, Chunk::Size);
    if (shellRow && (!ShellSource::Within(wy, source.world.WorldVisibleSizeY()) ||
                     !ShellSource::Within(wz, source.world.WorldVisibleSizeZ()))) {
        // Every cell lies outside the world box: the world-bound sentinel.
        const Block& sentinel = source.world(chunk.Wx(), wy, wz);
        std::fill_n(&_cells[Index(-1, y, z)], Side,
                    static_cast<std::uint16_t>(sentinel.ByteType() | sentinel.Light() << 8));
        return;
    }
    int first = Chunk::Size + 1;
    int last = Chunk::Size;
    if (ShellSource::Within(wy, source.limitY) && ShellSource::Within(wz, source.limitZ)) {
        first = std::max(-1, -chunk.Wx());
        last = std::min(Chunk::Size, source.limitX - 1 - chunk.Wx());
    }
    if (first <= last) {
        std::memcpy(&_cells[Index(first, y, z)],
                    source.bytes + source.ByteIndex(chunk.Wx() + first, wy, wz),
                    static_cast<std::size_t>(last - first + 1) * sizeof(std::uint16_t));
    }
    for (int x = -1; x < std::min(first, Chunk::Size + 1); ++x) {
        StoreCell(source, chunk, x, y, z);
    }
    for (int x = std::max(last + 1, -1); x <= Chunk::Size; ++x) {
        StoreCell(source, chunk, x, y, z);
    }
}

void ChunkBlockCopy::StoreCell(const ShellSource& source, Chunk& chunk, int x, int y, int z) {
    const int wx = chunk.Wx() + x;
    const int wy = chunk.Wy() + y;
    const int wz = chunk.Wz() + z;
    const int index = Index(x, y, z);
    if (source.Inside(wx, wy, wz)) {
        const std::size_t byte = source.ByteIndex(wx, wy, wz);
        _cells[index] =
            static_cast<std::uint16_t>(source.bytes[byte] | source.bytes[byte + 1] << 8);
        return;
    }
    // The chunk accessor: the chunk's own cell, or the world's sentinel.
    const Block& block = chunk(x, y, z);
    _cells[index] = static_cast<std::uint16_t>(block.ByteType() | block.Light() << 8);
}

void ChunkBlockCopy::FindOccupied() {
    std::uint64_t any = 0;
    for (int y = 0; y < Chunk::Size; ++y) {
        for (int z = 0; z < Chunk::Size; ++z) {
            std::uint64_t words[2];
            std::memcpy(words, &_cells[Index(0, y, z)], sizeof(words));
            const std::uint8_t row =
                GatherLanes(NotOpenLanes(words[0])) | GatherLanes(NotOpenLanes(words[1])) << 4;
            _notOpen[y * Chunk::Size + z] = row;
            any |= row;
        }
    }
    _anyOccupied = any != 0 ? 1 : 0;
    StoreColumns(_notOpen);
}

// Bit x + 1 set where cell (x, y, z), x from -1 to 8, is an ordinary opaque cube.
inline std::uint16_t ChunkBlockCopy::OpaqueRow(int y, int z) const {
    // Twelve cells: the row and two beyond it, which the padding covers at the end.
    std::uint64_t words[3];
    std::memcpy(words, &_cells[Index(-1, y, z)], sizeof(words));
    const unsigned row = GatherLanes(OpaqueLanes(words[0])) |
                         GatherLanes(OpaqueLanes(words[1])) << 4 |
                         GatherLanes(OpaqueLanes(words[2])) << 8;
    return static_cast<std::uint16_t>(row & 0x3FF);
}

void ChunkBlockCopy::LeaveOutEnclosed() {
    std::array<std::uint16_t, Side * Side> opaque;
    for (int z = -1; z <= Chunk::Size; ++z) {
        for (int y = -1; y <= Chunk::Size; ++y) {
            opaque[(y + 1) * Side + (z + 1)] = OpaqueRow(y, z);
        }
    }
    LayerRows rows;
    for (int y = 0; y < Chunk::Size; ++y) {
        for (int z = 0; z < Chunk::Size; ++z) {
            const auto at = [&](int dy, int dz) -> unsigned {
                return opaque[(y + 1 + dy) * Side + (z + 1 + dz)];
            };
            const unsigned self = at(0, 0);
            const unsigned enclosed =
                self & self << 1 & self >> 1 & at(1, 0) & at(-1, 0) & at(0, 1) & at(0, -1);
            const auto hidden = static_cast<std::uint8_t>(enclosed >> 1);
            rows[y * Chunk::Size + z] = _notOpen[y * Chunk::Size + z] & ~hidden;
        }
    }
    StoreColumns(rows);
}

// Rows of the chunk run along x; their bits are turned into columns along z, one byte per
// (x, y).
void ChunkBlockCopy::StoreColumns(const LayerRows& rows) {
    for (int y = 0; y < Chunk::Size; ++y) {
        std::uint64_t layer;
        std::memcpy(&layer, &rows[y * Chunk::Size], sizeof(layer));
        const std::uint64_t columns = Transposed(layer);
        for (int x = 0; x < Chunk::Size; ++x) {
            _occupied[x * Chunk::Size + y] = static_cast<std::uint8_t>(columns >> (8 * x));
        }
    }
}

}  // namespace VoxelEngine
