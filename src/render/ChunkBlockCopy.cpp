#include "render/ChunkBlockCopy.h"

#include <algorithm>

#include "voxel/World.h"

namespace VoxelEngine {

void ChunkBlockCopy::StoreShell(Chunk& chunk) {
    World& world = chunk.WorldRef();
    const Chunk& last = world.Chunks().back();
    // Cells inside both the world box and the chunk grid are cached blocks over the bytes.
    const int limitX = std::min(last.Wx() + Chunk::Size, world.WorldVisibleSizeX());
    const int limitY = std::min(last.Wy() + Chunk::Size, world.WorldVisibleSizeY());
    const int limitZ = std::min(last.Wz() + Chunk::Size, world.WorldVisibleSizeZ());
    const std::uint8_t* bytes = world.WorldInBytes().data();
    const std::size_t sizeX = world.WorldVisibleSizeX();
    const std::size_t sizeXY = sizeX * world.WorldVisibleSizeY();

    for (int x = -1; x <= Chunk::Size; ++x) {
        const bool xShell = x == -1 || x == Chunk::Size;
        for (int y = -1; y <= Chunk::Size; ++y) {
            const bool xyShell = xShell || y == -1 || y == Chunk::Size;
            // Inside the chunk only z = -1 and z = 8 belong to the shell.
            const int step = xyShell ? 1 : Chunk::Size + 1;
            for (int z = -1; z <= Chunk::Size; z += step) {
                const int wx = chunk.Wx() + x;
                const int wy = chunk.Wy() + y;
                const int wz = chunk.Wz() + z;
                const int index = Index(x, y, z);
                if (static_cast<unsigned>(wx) < static_cast<unsigned>(limitX) &&
                    static_cast<unsigned>(wy) < static_cast<unsigned>(limitY) &&
                    static_cast<unsigned>(wz) < static_cast<unsigned>(limitZ)) {
                    const std::size_t byte = 2 * (wx + sizeX * wy + sizeXY * wz);
                    _types[index] = bytes[byte];
                    _lights[index] = std::max<std::uint8_t>(bytes[byte + 1], Block::MinLight);
                } else {
                    const Block& sentinel = world(wx, wy, wz);
                    _types[index] = sentinel.ByteType();
                    _lights[index] = sentinel.Light();
                }
            }
        }
    }
}

}  // namespace VoxelEngine
