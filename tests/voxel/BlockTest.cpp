/*
 * Checks a Block both on its own and as a cell of a World. The fixture links a recording object to
 * chunk (1, 0, 0), so after a setter runs a test can look at the world's byte array and at the
 * list of events. A light change must reach both, a type change only the bytes. A block without a
 * chunk is the counter-case: its setters must leave the world and the events untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "voxel/Block.h"
#include "voxel/RecordingChunkObject.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

// At this limit the 8 x 8 x 8 cells of one chunk take at most 8 KB, so a new field in Block costs
// memory for every cached cell.
static_assert(sizeof(Block) <= 16, "a fully cached default world must stay small");
// Without copies, code that wants to see or change a cell has to hold a reference to it, as the
// tests below do.
static_assert(!std::is_copy_constructible_v<Block> && !std::is_copy_assignable_v<Block>);

// Each cell takes two bytes, type then light, with x running fastest, then y, then z. With 16
// cells a side, (9, 3, 4) is cell 9 + 16 * (3 + 16 * 4) = 1081, so its light is byte 2163 and its
// type byte 2162.
std::size_t LightByteIndex(const World& world, int x, int y, int z) {
    const std::size_t i = x + static_cast<std::size_t>(world.WorldVisibleSizeX()) *
                                  (y + static_cast<std::size_t>(world.WorldVisibleSizeY()) * z);
    return 2 * i + 1;
}

TEST(BlockTest, ConstructorStoresPositionAndTypeWithTheTypesStartingLight) {
    struct Case {
        BlockType type;
        int light;
    };
    const Case cases[] = {
        {BlockType::Height, 255}, {BlockType::WorldBound, 255}, {BlockType::Dirt, 51},
        {BlockType::Air, 51},     {BlockType::Unknown, 51},     {BlockType::Water, 51},
        {BlockType::Lamp, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.type)));
        // A negative coordinate and the largest signed 16-bit value must both survive the compact
        // storage.
        const Block block(c.type, 191, -3, 32767);
        EXPECT_EQ(block.Type(), c.type);
        EXPECT_EQ(block.Light(), c.light);
        EXPECT_EQ(block.Position(), Vector3i(191, -3, 32767));
        EXPECT_EQ(block.GetChunk(), nullptr);
        EXPECT_FALSE(block.visited);
    }
}

TEST(BlockTest, LightIsClampedTo51Through255) {
    struct Case {
        int written;
        int stored;
    };
    // The clamp has to come before any narrowing to a byte: 256 would otherwise wrap to 0 and -1
    // to 255.
    const Case cases[] = {{0, 51},    {50, 51},   {51, 51},    {52, 52}, {200, 200},
                          {255, 255}, {256, 255}, {1000, 255}, {-1, 51}, {-300, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        Block block(BlockType::Air, 1, 2, 3);
        block.SetLight(c.written);
        EXPECT_EQ(block.Light(), c.stored);
    }
}

class BlockInWorldTest : public testing::Test {
protected:
    // Linking the object records an event of its own, so the list is emptied to let each test
    // start from zero.
    BlockInWorldTest() : world("blocks", "", 2, 2, 2), chunkObject(events, 1, 0, 0) {
        world.ChunkAt(1, 0, 0).SetChunkObject(&chunkObject);
        events.clear();
    }

    World world;
    // Must stay declared before chunkObject, whose constructor receives it; members are built in
    // declaration order.
    std::vector<std::string> events;
    RecordingChunkObject chunkObject;
};

TEST_F(BlockInWorldTest, LightChangeMarksTheChunkDirtyAndWritesTheByte) {
    // x = 9 lies in the second chunk along x, the one with the recording object.
    Block& block = world(9, 3, 4);
    const std::size_t light = LightByteIndex(world, 9, 3, 4);

    block.SetLight(200);
    EXPECT_EQ(world.WorldInBytes()[light], 200);
    EXPECT_EQ(events, std::vector<std::string>{"dirty 1 0 0"});

    block.SetLight(200);
    EXPECT_EQ(events.size(), 1u) << "an unchanged light marks nothing";

    // 0 is stored as 51, which still differs from 200, so this counts as a second change.
    block.SetLight(0);
    EXPECT_EQ(block.Light(), 51);
    EXPECT_EQ(world.WorldInBytes()[light], 51);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(BlockInWorldTest, TypeChangeWritesTheByteAndMarksNothing) {
    Block& withObject = world(9, 3, 4);
    withObject.SetType(BlockType::Stone);
    EXPECT_EQ(world.WorldInBytes()[LightByteIndex(world, 9, 3, 4) - 1], 2);

    // This cell is in chunk (0, 1, 1), which has no object; the byte must be written all the same.
    Block& withoutObject = world(2, 9, 15);
    withoutObject.SetType(BlockType::Lava);
    EXPECT_EQ(world.WorldInBytes()[LightByteIndex(world, 2, 9, 15) - 1], 3);
    EXPECT_TRUE(events.empty());
}

TEST_F(BlockInWorldTest, BlockWithoutChunkLeavesTheWorldAlone) {
    const std::vector<std::uint8_t> before(world.WorldInBytes().begin(),
                                           world.WorldInBytes().end());
    // It has the position of a real cell, but a position alone does not tie a block to the world.
    Block loose(BlockType::Stone, 9, 3, 4);
    loose.SetType(BlockType::Sand);
    loose.SetLight(180);
    EXPECT_EQ(loose.Light(), 180);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), world.WorldInBytes().begin()));
    EXPECT_TRUE(events.empty());
}

TEST_F(BlockInWorldTest, ModelInstanceBelongsToTheCell) {
    int modelStorage = 0;
    // Only the address matters here; there is no model behind it, so nothing may be called through
    // this pointer.
    auto* model = reinterpret_cast<IBlockModel*>(&modelStorage);
    Block& block = world(9, 3, 4);
    EXPECT_EQ(block.ModelInstance(), nullptr);

    block.SetModelInstance(model);
    EXPECT_EQ(world(9, 3, 4).ModelInstance(), model);
    EXPECT_EQ(world(9, 3, 5).ModelInstance(), nullptr);
    world.Set(9, 3, 4, Block(BlockType::Air, 9, 3, 4));
    EXPECT_EQ(block.ModelInstance(), model) << "a write replaces the cell's block, not its model";

    block.SetModelInstance(nullptr);
    EXPECT_EQ(block.ModelInstance(), nullptr);

    Block loose(BlockType::DoorXEast, 0, 0, 0);
    loose.SetModelInstance(model);
    EXPECT_EQ(loose.ModelInstance(), nullptr) << "a block without a chunk holds no model";
}

}  // namespace
}  // namespace VoxelEngine
