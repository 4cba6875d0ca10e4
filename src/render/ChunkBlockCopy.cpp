#include "render/ChunkBlockCopy.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "voxel/World.h"

namespace VoxelEngine {

namespace {

static_assert(std::endian::native == std::endian::little, "cells hold the world bytes' order");

__m128i Load(const void* pointer) {
    return _mm_loadu_si128(static_cast<const __m128i*>(pointer));
}

// Of eight cells: all bits set in each 16-bit lane whose type is Air or Height (252, 253: equal
// but for bit 0).
__m128i OpenLanes(__m128i cells) {
    static_assert((static_cast<int>(BlockType::Air) ^ static_cast<int>(BlockType::Height)) == 1);
    const __m128i typesButBit0 = _mm_and_si128(cells, _mm_set1_epi16(0x00FE));
    return _mm_cmpeq_epi16(typesButBit0, _mm_set1_epi16(static_cast<std::uint8_t>(BlockType::Air)));
}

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
    StoreRows(ShellSource(chunk.WorldRef()), chunk, 0, Chunk::Size - 1, [](auto store) {
        for (int z = 0; z < Chunk::Size; ++z) {
            for (int y = 0; y < Chunk::Size; ++y) {
                store(y, z);
            }
        }
    });
    FindOccupied();
}

void ChunkBlockCopy::StoreShell(Chunk& chunk, bool leaveOutEnclosed) {
    StoreRows(ShellSource(chunk.WorldRef()), chunk, -1, Chunk::Size, [](auto store) {
        for (int y = -1; y <= Chunk::Size; ++y) {
            store(y, -1);
            store(y, Chunk::Size);
        }
        for (int z = 0; z < Chunk::Size; ++z) {
            store(-1, z);
            store(Chunk::Size, z);
        }
    });
    SplitCells();
    if (leaveOutEnclosed) {
        LeaveOutEnclosed();
    }
}

// `rows` calls its argument with each (y, z), y and z from `low` to `high`. A row that lies
// inside is copied whole; when all of them do, without asking row by row.
template <class Rows>
void ChunkBlockCopy::StoreRows(const ShellSource& source, Chunk& chunk, int low, int high,
                               Rows rows) {
    const int wx = chunk.Wx() - 1;
    const bool wholeRows =
        ShellSource::Within(wx, source.limitX) && ShellSource::Within(wx + Side - 1, source.limitX);
    // The first row of the chunk itself, which lies inside when its rows do.
    const std::uint8_t* origin =
        wholeRows ? source.bytes + source.ByteIndex(wx, chunk.Wy(), chunk.Wz()) : nullptr;
    const auto stepY = static_cast<std::ptrdiff_t>(2 * source.sizeX);
    const auto stepZ = static_cast<std::ptrdiff_t>(2 * source.sizeXY);
    const auto copy = [&](int y, int z) {
        std::memcpy(&_cells[Index(-1, y, z)], origin + stepY * y + stepZ * z,
                    Side * sizeof(std::uint16_t));
    };
    const auto inside = [&](int y, int z) {
        return ShellSource::Within(chunk.Wy() + y, source.limitY) &&
               ShellSource::Within(chunk.Wz() + z, source.limitZ);
    };
    if (wholeRows && inside(low, low) && inside(high, high)) [[likely]] {
        rows(copy);
        return;
    }
    rows([&](int y, int z) {
        if (wholeRows && inside(y, z)) {
            copy(y, z);
        } else {
            StorePartRow(source, chunk, y, z);
        }
    });
}

// Sixteen cells at a time: types to one list, lights (at least 51) to the other.
void ChunkBlockCopy::SplitCells() {
    const __m128i typeBytes = _mm_set1_epi16(0x00FF);
    const __m128i darkest = _mm_set1_epi8(static_cast<char>(Block::MinLight));
    for (int i = 0; i < PaddedCount; i += 16) {
        const __m128i low = Load(&_cells[i]);
        const __m128i high = Load(&_cells[i + 8]);
        const __m128i types =
            _mm_packus_epi16(_mm_and_si128(low, typeBytes), _mm_and_si128(high, typeBytes));
        const __m128i lights = _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&_types[i]), types);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&_lights[i]), _mm_max_epu8(lights, darkest));
    }
}

void ChunkBlockCopy::Prefetch(Chunk& chunk) {
    Prefetch(ShellSource(chunk.WorldRef()), chunk);
}

// The rows through the chunk's own blocks, which every build copies, when they lie inside.
void ChunkBlockCopy::Prefetch(const ShellSource& source, Chunk& chunk) {
    const int wx = chunk.Wx() - 1;
    if (!ShellSource::Within(wx, source.limitX) ||
        !ShellSource::Within(wx + Side - 1, source.limitX) ||
        !ShellSource::Within(chunk.Wy() + Chunk::Size - 1, source.limitY) ||
        !ShellSource::Within(chunk.Wz() + Chunk::Size - 1, source.limitZ)) {
        return;
    }
    const std::uint8_t* origin = source.bytes + source.ByteIndex(wx, chunk.Wy(), chunk.Wz());
    const auto stepY = static_cast<std::ptrdiff_t>(2 * source.sizeX);
    const auto stepZ = static_cast<std::ptrdiff_t>(2 * source.sizeXY);
    for (int z = 0; z < Chunk::Size; ++z) {
        for (int y = 0; y < Chunk::Size; ++y) {
            const std::uint8_t* row = origin + stepY * y + stepZ * z;
            __builtin_prefetch(row);
            __builtin_prefetch(row + 2 * Side - 1);
        }
    }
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
        const __m128i cells =
            _mm_set1_epi16(static_cast<short>(sentinel.ByteType() | sentinel.Light() << 8));
        // Ten cells: x = -1 .. 6 at once, then 7 and 8.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&_cells[Index(-1, y, z)]), cells);
        _mm_storeu_si32(&_cells[Index(Chunk::Size - 1, y, z)], cells);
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

// Two rows of eight cells at a time.
void ChunkBlockCopy::FindOccupied() {
    unsigned any = 0;
    for (int z = 0; z < Chunk::Size; ++z) {
        for (int y = 0; y < Chunk::Size; y += 2) {
            const __m128i open = _mm_packs_epi16(OpenLanes(Load(&_cells[Index(0, y, z)])),
                                                 OpenLanes(Load(&_cells[Index(0, y + 1, z)])));
            const unsigned rows = ~static_cast<unsigned>(_mm_movemask_epi8(open)) & 0xFFFF;
            _notOpen[y * Chunk::Size + z] = static_cast<std::uint8_t>(rows);
            _notOpen[(y + 1) * Chunk::Size + z] = static_cast<std::uint8_t>(rows >> 8);
            any |= rows;
        }
    }
    _anyOccupied = any != 0 ? 1 : 0;
    StoreColumns(_notOpen);
}

// Bit x + 1 set where cell (x, y, z), x from -1 to 8, is an ordinary opaque cube (0..Brick).
inline std::uint16_t ChunkBlockCopy::OpaqueRow(int y, int z) const {
    // The row's ten types and six beyond it, which the padding covers at the end.
    const __m128i types = Load(&_types[Index(-1, y, z)]);
    const __m128i brick = _mm_set1_epi8(static_cast<char>(BlockType::Brick));
    const __m128i opaque = _mm_cmpeq_epi8(_mm_min_epu8(types, brick), types);
    return static_cast<std::uint16_t>(_mm_movemask_epi8(opaque) & 0x3FF);
}

// Eight rows along z at a time, a 16-bit lane each.
void ChunkBlockCopy::LeaveOutEnclosed() {
    // By (y + 1, z + 1); eight lanes of a layer lie side by side.
    std::array<std::uint16_t, Side * Side> opaque;
    for (int y = -1; y <= Chunk::Size; ++y) {
        for (int z = -1; z <= Chunk::Size; ++z) {
            opaque[(y + 1) * Side + (z + 1)] = OpaqueRow(y, z);
        }
    }
    LayerRows rows;
    for (int y = 0; y < Chunk::Size; ++y) {
        const std::uint16_t* row = &opaque[(y + 1) * Side + 1];
        const __m128i self = Load(row);
        const __m128i besides = _mm_and_si128(_mm_slli_epi16(self, 1), _mm_srli_epi16(self, 1));
        const __m128i aboveAndBelow = _mm_and_si128(Load(row + Side), Load(row - Side));
        const __m128i frontAndBack = _mm_and_si128(Load(row + 1), Load(row - 1));
        const __m128i enclosed =
            _mm_and_si128(_mm_and_si128(self, besides), _mm_and_si128(aboveAndBelow, frontAndBack));
        // Bits 1..8 (x = 0..7) at most: a byte a lane once shifted.
        const __m128i hidden = _mm_packus_epi16(_mm_srli_epi16(enclosed, 1), _mm_setzero_si128());
        const __m128i notOpen =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&_notOpen[y * Chunk::Size]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&rows[y * Chunk::Size]),
                         _mm_andnot_si128(hidden, notOpen));
    }
    StoreColumns(rows);
}

// Rows of the chunk run along x; each layer's bits are turned into columns along z, one byte
// per x.
void ChunkBlockCopy::StoreColumns(const LayerRows& rows) {
    for (int y = 0; y < Chunk::Size; ++y) {
        std::uint64_t layer;
        std::memcpy(&layer, &rows[y * Chunk::Size], sizeof(layer));
        const std::uint64_t columns = Transposed(layer);
        std::memcpy(&_occupied[y * Chunk::Size], &columns, sizeof(columns));
    }
}

}  // namespace VoxelEngine
