#include <gtest/gtest.h>

#include <cstdint>

#include "render/ChunkBlockCopy.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

// A world of 2 x 2 x 2 chunks whose every cell gets its own type and light from its position,
// so that a cell copied from the wrong place shows.
class ChunkBlockCopyTest : public ::testing::Test {
protected:
    ChunkBlockCopyTest() {
        auto bytes = world.WorldInBytes();
        for (int z = 0; z < 16; ++z) {
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const std::size_t i = 2 * (x + 16 * (y + 16 * z));
                    bytes[i] = static_cast<std::uint8_t>((x + 3 * y + 5 * z) % 17);
                    bytes[i + 1] = static_cast<std::uint8_t>(x * 16 + y);
                }
            }
        }
    }

    World world{"copy", "", 2, 2, 2};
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
    const auto put = [this](int x, int y, int z, BlockType type) {
        world.Set(x, y, z, Block(type, x, y, z));
    };
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            for (int z = 0; z < 16; ++z) {
                put(x, y, z, BlockType::Air);
            }
        }
    }
    // A 3 x 3 x 3 cube of Stone around (3, 3, 3) and one around (7, 3, 3), across the border of
    // the first chunk in x; the second has Glass above its middle.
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
    Chunk& chunk = world.ChunkAt(0, 0, 0);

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

    copy.StoreRows(world.ChunkAt(0, 1, 0));
    EXPECT_TRUE(copy.Empty());
}

}  // namespace
}  // namespace VoxelEngine
