/*
 * Tests Chunk as an 8 x 8 x 8 window onto its World: how local coordinates map to world cells, how
 * a cell is first filled from the world's bytes, and where writes are stored. Reads outside the
 * chunk go on to the world, while writes outside it are dropped. The last test covers the link to
 * the chunk object, which receives the dirty and rebuild calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voxel/Chunk.h"
#include "voxel/RecordingChunkObject.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

// Index of a cell's type byte; its light byte follows. In a world 16 cells wide and high, (3, 4,
// 5) is cell 3 + 16 * (4 + 16 * 5) = 1347, so its type is byte 2694.
std::size_t TypeByteIndex(const World& world, int x, int y, int z) {
    return 2 * (x + static_cast<std::size_t>(world.WorldVisibleSizeX()) *
                        (y + static_cast<std::size_t>(world.WorldVisibleSizeY()) * z));
}

TEST(ChunkTest, KnowsItsWorldAndFirstBlock) {
    World world("chunks", "", 3, 2, 4);
    const Chunk& chunk = world.ChunkAt(2, 1, 3);
    EXPECT_EQ(&chunk.WorldRef(), &world);
    EXPECT_EQ(Vector3i(chunk.Wx(), chunk.Wy(), chunk.Wz()), Vector3i(16, 8, 24));
    EXPECT_EQ(world.Chunks().size(), 24u);
    // (2 * 2 + 1) * 4 + 3 = 23, the last of the 3 * 2 * 4 chunks.
    EXPECT_EQ(&world.Chunks()[(2 * 2 + 1) * 4 + 3], &chunk) << "cx outermost, then cy, then cz";
}

TEST(ChunkTest, LocalCoordinatesOutside0To7AreReadThroughTheWorld) {
    World world("chunks", "", 3, 3, 3);
    struct Case {
        Vector3i chunk;
        Vector3i local;
        Vector3i world;
    };
    // The world position is chunk * 8 + local, so local -1 in chunk 1 is world 7. Two rows leave
    // the world altogether, at z = -1 and z = 24, and there too both paths must return the same
    // object.
    const Case cases[] = {
        {{1, 0, 0}, {-1, 3, 3}, {7, 3, 3}},   {{1, 0, 0}, {8, 0, 0}, {16, 0, 0}},
        {{1, 1, 0}, {3, -1, 3}, {11, 7, 3}},  {{0, 0, 1}, {0, 0, -9}, {0, 0, -1}},
        {{2, 2, 2}, {7, 7, 8}, {23, 23, 24}}, {{1, 1, 1}, {-8, -8, -8}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local.ToString());
        Chunk& chunk = world.ChunkAt(c.chunk.x, c.chunk.y, c.chunk.z);
        EXPECT_EQ(&chunk(c.local.x, c.local.y, c.local.z), &world(c.world));
    }
    EXPECT_EQ(world.ChunkAt(0, 0, 0)(-1, 0, 0).Type(), BlockType::WorldBound);
}

TEST(ChunkTest, FirstReadFillsTheSlotFromTheWorldBytes) {
    World world("chunks", "", 2, 2, 2);
    struct Case {
        Vector3i position;
        std::uint8_t typeByte, lightByte;
        int light;
    };
    // Light bytes below 51 are raised on reading, so 10 reads as 51. Type byte 200 has no named
    // type but is kept as it is.
    const Case cases[] = {
        {{3, 4, 5}, 2, 10, 51},   {{9, 8, 15}, 250, 180, 180}, {{15, 15, 15}, 253, 0, 51},
        {{0, 0, 0}, 254, 51, 51}, {{8, 0, 7}, 200, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.ToString());
        const std::size_t index = TypeByteIndex(world, c.position.x, c.position.y, c.position.z);
        // The bytes are set before the cell is first read, because that read fills the slot; each
        // case uses a fresh cell.
        world.WorldInBytes()[index] = c.typeByte;
        world.WorldInBytes()[index + 1] = c.lightByte;

        // Shifting by 3 divides by 8 and masking with 7 takes the remainder: 15 is local 7 in
        // chunk 1.
        Chunk& chunk = world.ChunkAt(c.position.x >> 3, c.position.y >> 3, c.position.z >> 3);
        const Block& block = chunk(c.position.x & 7, c.position.y & 7, c.position.z & 7);
        EXPECT_EQ(block.ByteType(), c.typeByte);
        EXPECT_EQ(block.Light(), c.light);
        EXPECT_EQ(block.Position(), c.position);
        EXPECT_EQ(block.GetChunk(), &chunk);
        EXPECT_EQ(world.WorldInBytes()[index + 1], c.lightByte) << "reading never writes back";
    }
}

TEST(ChunkTest, SetStoresInsideAndIgnoresOutside) {
    World world("chunks", "", 2, 1, 1);
    Chunk& chunk = world.ChunkAt(1, 0, 0);
    Block& slot = chunk(1, 2, 3);

    // The new block arrives without a chunk, yet the slot must keep its address and still belong
    // to this chunk afterwards.
    chunk.Set(1, 2, 3, Block(BlockType::Stone, 9, 2, 3));
    EXPECT_EQ(&chunk(1, 2, 3), &slot);
    EXPECT_EQ(slot.Type(), BlockType::Stone);
    EXPECT_EQ(slot.GetChunk(), &chunk);

    // Local (-1, 0, 0) would be world cell (7, 0, 0), which exists, so the scan below would reveal
    // a write passed on to the neighbouring chunk.
    const Vector3i outside[] = {{-1, 0, 0}, {8, 0, 0}, {0, -1, 0}, {0, 8, 0}, {0, 0, 8}};
    for (const Vector3i& local : outside) {
        SCOPED_TRACE(local.ToString());
        chunk.Set(local.x, local.y, local.z, Block(BlockType::Lava, 0, 0, 0));
    }
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 8; ++y) {
            for (int z = 0; z < 8; ++z) {
                if (Vector3i(x, y, z) != Vector3i(9, 2, 3)) {
                    ASSERT_EQ(world(x, y, z).Type(), BlockType::Dirt) << x << " " << y << " " << z;
                }
            }
        }
    }
}

TEST(ChunkTest, ChunkObjectIsLinkedBothWaysAndReceivesDirtyAndRebuild) {
    World world("chunks", "", 2, 2, 2);
    Chunk& chunk = world.ChunkAt(1, 1, 0);
    // Both calls must be harmless while no object is linked, and they are not replayed once one
    // is.
    chunk.SetDirty();
    chunk.RefreshChunkMesh();

    std::vector<std::string> events;
    RecordingChunkObject object(events, 1, 1, 0);
    chunk.SetChunkObject(&object);
    EXPECT_EQ(chunk.GetChunkObject(), &object);
    EXPECT_EQ(object.linked, &chunk);

    chunk.SetDirty();
    chunk.RefreshChunkMesh();
    EXPECT_EQ(events,
              (std::vector<std::string>{"link 1 1 0", "dirty 1 1 0", "rebuild 1 1 0 from 8 8 0"}));
}

}  // namespace
}  // namespace VoxelEngine
