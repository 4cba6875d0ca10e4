/*
 * Checks how tree positions are picked and how the picked trees are drawn into voxel worlds. The
 * tests seed the shared random generator, offer ground positions to TryAdd, and then let Draw
 * write trunks and crowns into a world whose cells were set beforehand. The seed must be set
 * before the first TryAdd, since both the choice of positions and the trunk length depend on it.
 * The crown test compares snapshots taken before and after drawing, so each changed cell has to be
 * explained as trunk or foliage.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/Random.h"
#include "terrain/TreeProp.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

// Accepts four foliage types, because the crown test does not fix which of them a given seed
// produces.
bool IsFoliage(BlockType type) {
    return type == BlockType::Foliage || type == BlockType::BlueFoliage ||
           type == BlockType::RedFoliage || type == BlockType::LightGreenFoliage;
}

// Grass at y = 3 under lit Height at y = 4 and air above, with some stone in the crown zone.
void FillGround(World& world) {
    for (int x = 0; x < world.WorldVisibleSizeX(); ++x) {
        for (int z = 0; z < world.WorldVisibleSizeZ(); ++z) {
            for (int y = 0; y < world.WorldVisibleSizeY(); ++y) {
                const BlockType type = y < 3    ? BlockType::Dirt
                                       : y == 3 ? BlockType::Grass
                                       : y == 4 ? BlockType::Height
                                                : BlockType::Air;
                world.Set(x, y, z, Block(type, x, y, z));
            }
        }
    }
}

// Lists the cells with x outermost and z innermost. The crown test walks its counter n through the
// snapshots in the same order, so the two loops must be changed together.
std::vector<BlockType> Types(World& world) {
    std::vector<BlockType> types;
    for (int x = 0; x < world.WorldVisibleSizeX(); ++x) {
        for (int y = 0; y < world.WorldVisibleSizeY(); ++y) {
            for (int z = 0; z < world.WorldVisibleSizeZ(); ++z) {
                types.push_back(world(x, y, z).Type());
            }
        }
    }
    return types;
}

TEST(TreePropTest, TakesAboutOneCandidateInThirty) {
    Platform::Random::SetSeed(3);
    TreeProp trees;
    for (int n = 0; n < 30000; ++n) {
        trees.TryAdd(n, 1, -n);
    }
    // One in thirty of 30000 offers gives about 1000 positions; the bounds allow 150 either way,
    // nearly five standard deviations.
    EXPECT_GT(trees.Position().size(), 850u);
    EXPECT_LT(trees.Position().size(), 1150u);
    for (const Vector3i& p : trees.Position()) {
        EXPECT_EQ(p.y, 1);
        EXPECT_EQ(p.z, -p.x);
    }
    Platform::Random::SetSeed(3);
    // Restarting from the same seed has to reproduce the same positions, so the choice may depend
    // on nothing but the generator and the offers.
    TreeProp again;
    for (int n = 0; n < 30000; ++n) {
        again.TryAdd(n, 1, -n);
    }
    EXPECT_EQ(again.Position(), trees.Position());
}

TEST(TreePropTest, TrunkOfSevenToTenWoodUnderACrownThatOnlyReplacesAirAndHeight) {
    std::vector<int> trunks;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Platform::Random::SetSeed(seed);
        World world("tree", "", 2, 4, 2);
        FillGround(world);
        world.Set(9, 9, 8, Block(BlockType::Stone, 9, 9, 8));  // inside every crown
        const std::vector<BlockType> before = Types(world);
        TreeProp trees;
        // One offer is usually refused, so the same ground cell is offered until it is taken.
        while (trees.Position().empty()) {
            trees.TryAdd(8, 3, 8);
        }
        trees.Draw(world);

        int trunk = 0;
        // The ground cell is y = 3, so the trunk starts at y = 4, where FillGround put Height.
        while (world(8, 4 + trunk, 8).Type() == BlockType::Wood) {
            ++trunk;
        }
        EXPECT_GE(trunk, 7);
        EXPECT_LE(trunk, 10);
        trunks.push_back(trunk);
        EXPECT_EQ(world(9, 9, 8).Type(), BlockType::Stone);
        const std::vector<BlockType> after = Types(world);
        std::size_t n = 0;
        int foliage = 0;
        for (int x = 0; x < 16; ++x) {
            for (int y = 0; y < 32; ++y) {
                for (int z = 0; z < 16; ++z, ++n) {
                    if (before[n] == after[n]) {
                        continue;
                    }
                    const bool trunkCell = x == 8 && z == 8 && y >= 4 && y < 4 + trunk;
                    if (trunkCell) {
                        EXPECT_EQ(after[n], BlockType::Wood);
                        continue;
                    }
                    ++foliage;
                    EXPECT_TRUE(IsFoliage(after[n])) << x << " " << y << " " << z;
                    EXPECT_TRUE(before[n] == BlockType::Air || before[n] == BlockType::Height);
                    // A trunk of 7 fills y = 4 to 10, which puts its top at 3 + 7 = 10.
                    const int top = 3 + trunk;
                    EXPECT_LE(std::abs(x - 8) + std::abs(y - top) + std::abs(z - 8), 6);
                }
            }
        }
        // The inner 3 x 3 x 3 around the trunk top, less the trunk and the stone.
        EXPECT_GE(foliage, 26 - 2 - 1);
    }
    // Equal extremes would mean that all 40 seeds gave the same trunk length.
    EXPECT_NE(*std::min_element(trunks.begin(), trunks.end()),
              *std::max_element(trunks.begin(), trunks.end()));
}

TEST(TreePropTest, TrunkCellsAboveTheWorldAreSkipped) {
    Platform::Random::SetSeed(9);
    // A single chunk of 8 cells a side: over grass at y = 4 only y = 5, 6 and 7 are left for a
    // trunk.
    World world("tall", "", 1, 1, 1);
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            for (int z = 0; z < 8; ++z) {
                world.Set(x, y, z, Block(y == 4 ? BlockType::Grass : BlockType::Air, x, y, z));
            }
        }
    }
    TreeProp trees;
    while (trees.Position().empty()) {
        trees.TryAdd(4, 4, 4);
    }
    trees.Draw(world);
    for (int y = 5; y < 8; ++y) {
        EXPECT_EQ(world(4, y, 4).Type(), BlockType::Wood);
    }
    const Block& above = world(4, 8, 4);
    EXPECT_EQ(above.Type(), BlockType::WorldBound);
    EXPECT_EQ(above.GetChunk(), nullptr);
    EXPECT_EQ(trees.Position().size(), 1u);
}

}  // namespace
}  // namespace VoxelEngine
