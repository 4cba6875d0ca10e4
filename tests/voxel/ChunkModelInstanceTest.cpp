/*
 * Checks that a chunk's model count equals the number of its cells holding an instance. Replacing
 * an instance or clearing an empty cell must not shift the count, so it depends on what the cell
 * held before.
 */
#include <gtest/gtest.h>

#include "voxel/Block.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

// Turns the address of an int into a distinct pointer to compare; it must never be dereferenced.
IBlockModel* FakeModel(int& storage) {
    return reinterpret_cast<IBlockModel*>(&storage);
}

TEST(ChunkModelInstanceTest, CountFollowsTheStoredInstances) {
    World world("model-count", "", 2, 1, 1);
    int firstStorage = 0;
    int secondStorage = 0;
    Block& first = world(1, 2, 3);
    Block& neighbour = world(1, 2, 4);
    // x = 9 falls in the second chunk, whose count must stay at zero.
    Block& otherChunk = world(9, 2, 3);
    Chunk& chunk = *first.GetChunk();
    ASSERT_NE(&chunk, otherChunk.GetChunk());

    first.SetModelInstance(FakeModel(firstStorage));
    first.SetModelInstance(FakeModel(secondStorage));
    EXPECT_EQ(chunk.ModelInstanceCount(), 1) << "replacing an instance does not count it twice";
    EXPECT_EQ(first.ModelInstance(), FakeModel(secondStorage));
    EXPECT_EQ(neighbour.ModelInstance(), nullptr);

    neighbour.SetModelInstance(FakeModel(firstStorage));
    EXPECT_EQ(chunk.ModelInstanceCount(), 2);
    EXPECT_EQ(otherChunk.GetChunk()->ModelInstanceCount(), 0);

    first.SetModelInstance(nullptr);
    first.SetModelInstance(nullptr);
    EXPECT_EQ(chunk.ModelInstanceCount(), 1) << "clearing an empty cell changes nothing";
    EXPECT_EQ(neighbour.ModelInstance(), FakeModel(firstStorage));

    neighbour.SetModelInstance(nullptr);
    EXPECT_EQ(chunk.ModelInstanceCount(), 0);
    EXPECT_EQ(neighbour.ModelInstance(), nullptr);
    EXPECT_EQ(first.ModelInstance(), nullptr);
}

}  // namespace
}  // namespace VoxelEngine
