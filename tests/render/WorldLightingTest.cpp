#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "render/LightingWorld.h"
#include "render/WorldLighting.h"

namespace VoxelEngine {
namespace {

using BT = BlockType;

bool Within(int v, int low, int high) {
    return v >= low && v <= high;
}

// Installs the block lighting while it lives, then puts back what was installed before.
class WorldLightingTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previous = IWorldLighting::Installed();
        InstallBlockLighting();
    }
    void TearDown() override { IWorldLighting::Install(_previous); }

    LightingWorld w;

private:
    IWorldLighting* _previous = nullptr;
};

TEST_F(WorldLightingTest, InstallingPutsTheBlockLightingBehindTheGrid) {
    EXPECT_NE(dynamic_cast<WorldLighting*>(IWorldLighting::Installed()), nullptr);
    IWorldLighting* first = IWorldLighting::Installed();
    InstallBlockLighting();
    EXPECT_EQ(IWorldLighting::Installed(), first) << "one process-wide instance";
}

// Stone up to y = 6, the marker at 7, lit air above; a dark room x 6..10, y 3..5, z 6..10.
// Its roof block at (8, 6, 8) is removed and the grid refreshed there.
TEST_F(WorldLightingTest, OpeningADarkRoomFloodsItLosing51PerStep) {
    w.FillAll(BT::Air, 255);
    w.Fill(BT::Stone, {0, 0, 0}, {15, 6, 15});
    w.Fill(BT::Height, {0, 7, 0}, {15, 7, 15});
    w.Fill(BT::Air, {6, 3, 6}, {10, 5, 10});
    w.Put(BT::Air, {8, 6, 8});
    bool completed = false;
    w.Get().RefreshChunkMesh(&w(8, 6, 8), [&] { completed = true; });

    EXPECT_TRUE(completed);
    EXPECT_EQ(w.Mismatches([](int x, int y, int z) {
        const bool shaft = x == 8 && z == 8;
        if (shaft && Within(y, 3, 15)) {
            return Cell{y == 3 ? BT::Height : BT::Air, 255};
        }
        if (Within(x, 6, 10) && Within(y, 3, 5) && Within(z, 6, 10)) {
            const int distance = std::abs(x - 8) + std::abs(z - 8);
            return Cell{BT::Air, std::max(51, 255 - 51 * distance)};
        }
        if (y <= 6) {
            return Cell{BT::Stone, 51};
        }
        return Cell{y == 7 ? BT::Height : BT::Air, 255};
    }),
              "");
    EXPECT_EQ(w.VisitedCount(), 0);
}

// Radius 2: columns 5..11 are lit, and the flood spills 204, 153, 102 beyond them.
TEST_F(WorldLightingTest, AnAreaRefreshLightsWithItsRadiusAsSpread) {
    w.FillAll(BT::Air, 51);
    w.Get().RefreshAreaMesh({8, 3, 8}, 2, nullptr);
    const auto outside = [](int v) { return std::max({0, 5 - v, v - 11}); };
    EXPECT_EQ(w.Mismatches([&](int x, int, int z) {
        return Cell{BT::Air, std::max(51, 255 - 51 * (outside(x) + outside(z)))};
    }),
              "");
}

}  // namespace
}  // namespace VoxelEngine
