#include <gtest/gtest.h>

#include <cstdint>

#include "render/ChunkBlockCopy.h"
#include "voxel/Vector3i.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

// A world of 3 x 3 x 3 chunks whose every cell gets its own type and light from its position,
// so that a cell copied from the wrong place shows; lights run from 0 to 255. The middle
// chunk's shell lies wholly inside the world, every other chunk's reaches beyond it.
class ChunkBlockCopyTest : public ::testing::Test {
protected:
    static constexpr int Blocks = 3 * Chunk::Size;

    ChunkBlockCopyTest() {
        auto bytes = world.WorldInBytes();
        for (int z = 0; z < Blocks; ++z) {
            for (int y = 0; y < Blocks; ++y) {
                for (int x = 0; x < Blocks; ++x) {
                    const std::size_t i = 2 * (x + Blocks * (y + Blocks * z));
                    bytes[i] = static_cast<std::uint8_t>((x + 3 * y + 5 * z) % 17);
                    bytes[i + 1] = static_cast<std::uint8_t>(x * 11 + y * 3 + z);
                }
            }
        }
    }

    World world{"copy", "", 3, 3, 3};
    ChunkBlockCopy copy;
};

TEST_F(ChunkBlockCopyTest, EveryCellEqualsTheChunkAccessorAtTheWorldsBordersAndInside) {
    for (Chunk& chunk : world.Chunks()) {
        SCOPED_TRACE(std::to_string(chunk.Wx()) + " " + std::to_string(chunk.Wy()) + " " +
                     std::to_string(chunk.Wz()));
        copy.Store(chunk);
        for (int x = -1; x <= Chunk::Size; ++x) {
            for (int y = -1; y <= Chunk::Size; ++y) {
                for (int z = -1; z <= Chunk::Size; ++z) {
                    const Block& block = chunk(x, y, z);
                    ASSERT_EQ(copy.Type(x, y, z), block.Type()) << x << " " << y << " " << z;
                    ASSERT_EQ(copy.Light(x, y, z), block.Light()) << x << " " << y << " " << z;
                }
            }
        }
    }
}

TEST_F(ChunkBlockCopyTest, OccupiedLeavesOutAirHeightAndOnlyTheOpaqueCubesEnclosedBySix) {
    // In a corner chunk, whose shell reaches beyond the world, and in the middle one.
    for (const Vector3i chunkIndex : {Vector3i(0, 0, 0), Vector3i(1, 1, 1)}) {
        SCOPED_TRACE(chunkIndex.ToString());
        const Vector3i origin(chunkIndex.x * Chunk::Size, chunkIndex.y * Chunk::Size,
                              chunkIndex.z * Chunk::Size);
        const auto put = [&](int x, int y, int z, BlockType type) {
            const Vector3i at = origin + Vector3i(x, y, z);
            world.Set(at, Block(type, at.x, at.y, at.z));
        };
        for (int x = 0; x < Blocks; ++x) {
            for (int y = 0; y < Blocks; ++y) {
                for (int z = 0; z < Blocks; ++z) {
                    world.Set(x, y, z, Block(BlockType::Air, x, y, z));
                }
            }
        }
        // A 3 x 3 x 3 cube of Stone around (3, 3, 3) and one of Dirt around (7, 3, 3), across
        // the chunk's border in x; the second has Glass above its middle.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dz = -1; dz <= 1; ++dz) {
                    put(3 + dx, 3 + dy, 3 + dz, BlockType::Stone);
                    put(7 + dx, 3 + dy, 3 + dz, BlockType::Dirt);
                }
            }
        }
        put(7, 4, 3, BlockType::Glass);
        put(5, 3, 5, BlockType::Height);
        put(5, 3, 6, BlockType::Water);
        Chunk& chunk = world.ChunkAt(chunkIndex.x, chunkIndex.y, chunkIndex.z);

        copy.StoreRows(chunk);
        ASSERT_FALSE(copy.Empty());
        copy.StoreShell(chunk, false);
        EXPECT_EQ(copy.Occupied(3, 3), 0b11100) << "every block that is neither Air nor Height";
        EXPECT_EQ(copy.Occupied(7, 3), 0b11100);
        EXPECT_EQ(copy.Occupied(5, 3), 0b1000000) << "Height is skipped as Air is";

        copy.StoreRows(chunk);
        copy.StoreShell(chunk, true);
        EXPECT_EQ(copy.Occupied(3, 3), 0b10100) << "the middle of the first cube is left out";
        EXPECT_EQ(copy.Occupied(3, 2), 0b11100);
        EXPECT_EQ(copy.Occupied(7, 3), 0b11100) << "Glass does not enclose";
        EXPECT_EQ(copy.Occupied(7, 4), 0b11100);

        copy.StoreRows(world.ChunkAt(chunkIndex.x, chunkIndex.y + 1, chunkIndex.z));
        EXPECT_TRUE(copy.Empty());
    }
}

}  // namespace
}  // namespace VoxelEngine
