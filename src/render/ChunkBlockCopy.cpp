#include "render/ChunkBlockCopy.h"

#include <algorithm>

#include "voxel/World.h"

namespace VoxelEngine {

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
    // Of the type byte.
    std::size_t ByteIndex(int wx, int wy, int wz) const {
        return 2 * (static_cast<std::size_t>(wx) + sizeX * static_cast<std::size_t>(wy) +
                    sizeXY * static_cast<std::size_t>(wz));
    }
};

void ChunkBlockCopy::StoreShell(Chunk& chunk) {
    const ShellSource source(chunk.WorldRef());
    for (int z = -1; z <= Chunk::Size; ++z) {
        for (int y = -1; y <= Chunk::Size; ++y) {
            const bool wholeRow = y == -1 || y == Chunk::Size || z == -1 || z == Chunk::Size;
            if (wholeRow) {
                StoreRow(source, chunk, y, z);
            } else {
                StoreCell(source, chunk, -1, y, z);
                StoreCell(source, chunk, Chunk::Size, y, z);
            }
        }
    }
}

// x from -1 to 8: consecutive in the world bytes.
void ChunkBlockCopy::StoreRow(const ShellSource& source, Chunk& chunk, int y, int z) {
    const int wx = chunk.Wx() - 1;
    const int wy = chunk.Wy() + y;
    const int wz = chunk.Wz() + z;
    const bool inside = ShellSource::Within(wx, source.limitX) &&
                        ShellSource::Within(wx + Side - 1, source.limitX) &&
                        ShellSource::Within(wy, source.limitY) &&
                        ShellSource::Within(wz, source.limitZ);
    if (!inside) {
        for (int x = -1; x <= Chunk::Size; ++x) {
            StoreCell(source, chunk, x, y, z);
        }
        return;
    }
    const std::uint8_t* cell = source.bytes + source.ByteIndex(wx, wy, wz);
    for (int x = -1; x <= Chunk::Size; ++x, cell += 2) {
        const int index = Index(x, y, z);
        _types[index] = cell[0];
        _lights[index] = std::max<std::uint8_t>(cell[1], Block::MinLight);
    }
}

void ChunkBlockCopy::StoreCell(const ShellSource& source, Chunk& chunk, int x, int y, int z) {
    const int wx = chunk.Wx() + x;
    const int wy = chunk.Wy() + y;
    const int wz = chunk.Wz() + z;
    const int index = Index(x, y, z);
    if (ShellSource::Within(wx, source.limitX) && ShellSource::Within(wy, source.limitY) &&
        ShellSource::Within(wz, source.limitZ)) {
        const std::size_t byte = source.ByteIndex(wx, wy, wz);
        _types[index] = source.bytes[byte];
        _lights[index] = std::max<std::uint8_t>(source.bytes[byte + 1], Block::MinLight);
        return;
    }
    const Block& sentinel = source.world(wx, wy, wz);
    _types[index] = sentinel.ByteType();
    _lights[index] = sentinel.Light();
}

}  // namespace VoxelEngine
