/*
 * Pins down the light update with small hand-built worlds whose results can be worked out on
 * paper. A test fills a LightingWorld with boxes and single blocks, runs the height map pass, the
 * flood or one of their steps, and compares each cell with a function that gives the expected type
 * and light; an empty mismatch text means that all agree. The passes work in order: the height map
 * resets and lights columns, places markers and lights the sources, and the flood then spreads
 * that light sideways and down. The list of sources is static state of BlockLighting, not of a
 * world, and lives until the next pass or an explicit clear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "render/BlockLighting.h"
#include "render/LightingWorld.h"

namespace VoxelEngine {
namespace {

using BT = BlockType;

class BlockLightingTest : public ::testing::Test {
protected:
    // Runs both halves of an update in the order they depend on: the flood only hands on light
    // that the height map pass has left in the cells.
    void UpdateAndFlood(const Vector3i& p, int spread) {
        BlockLighting::UpdateHeightMap(w.Get(), p, spread);
        BlockLighting::LightningFloodArea(w.Get(), p, spread);
    }

    // A new world for each test, as the framework builds the fixture anew; the tests that loop
    // over cases build one per case instead, so no light is left over from the case before.
    LightingWorld w;
};

// Both ends are included, so the ranges can be read as the columns a pass covers.
bool Within(int v, int low, int high) {
    return v >= low && v <= high;
}

// --- Sky-light pass --------------------------------------------------------------------------

TEST_F(BlockLightingTest, AnAllAirColumnIsLitFullyWithoutAHeightMarker) {
    // Without a solid block nothing ever covers the column, so each cell down to y = 0 gets 255
    // and there is no place for a marker. The y of the centre does not limit the pass.
    w.FillAll(BT::Air);
    BlockLighting::UpdateHeightMap(w.Get(), {8, 3, 8}, 5);
    // Columns within spread + 1 of (8, 8): 2..14 on both axes.
    EXPECT_EQ(w.Mismatches([](int x, int, int z) {
        const bool reached = Within(x, 2, 14) && Within(z, 2, 14);
        return Cell{BT::Air, reached ? 255 : 51};
    }),
              "");
}

// Dirt up to y = 5 at light 153, no marker at y = 6, a stray marker at y = 10.
TEST_F(BlockLightingTest, APlainGetsItsMarkerAboveTheDirtAndOnlyInnerColumnsAreReset) {
    w.FillAll(BT::Air, 255);
    w.Fill(BT::Dirt, {0, 0, 0}, {15, 5, 15}, 153);
    w.Fill(BT::Height, {0, 10, 0}, {15, 10, 15});
    // The spread of 3 around 8 resets 5..11 and scans 4..12. Dirt in the ring between them keeps
    // its 153, while the markers there are still put right: the stray one at y = 10 goes and a new
    // one appears at y = 6.
    const auto expected = [](int x, int y, int z) {
        const bool reached = Within(x, 4, 12) && Within(z, 4, 12);
        const bool inner = Within(x, 5, 11) && Within(z, 5, 11);
        if (y <= 5) {
            return Cell{BT::Dirt, inner ? 51 : 153};
        }
        if (y == 6) {
            return Cell{reached ? BT::Height : BT::Air, 255};
        }
        return Cell{y == 10 && !reached ? BT::Height : BT::Air, 255};
    };

    BlockLighting::UpdateHeightMap(w.Get(), {8, 5, 8}, 3);
    EXPECT_EQ(w.Mismatches(expected), "");
    BlockLighting::LightningFloodArea(w.Get(), {8, 5, 8}, 3);
    EXPECT_EQ(w.Mismatches(expected), "") << "nothing on a lit plain is darker than its flood";
}

TEST_F(BlockLightingTest, ASolidTopLayerGetsNoMarkerAndTheSentinelStaysAsItIs) {
    w.FillAll(BT::Stone, 153);
    // The same sentinel object answers for each position outside the world, so a marker or light
    // written above the top layer would change all later lookups past the edge. The checks at the
    // end compare its address, type and light.
    Block& sentinel = w(-1, 0, 0);
    UpdateAndFlood({0, 9, 0}, 2);
    // Columns -3..3; the inner ones (up to 2) inside the world are reset.
    EXPECT_EQ(w.Mismatches([](int x, int, int z) {
        return Cell{BT::Stone, x <= 2 && z <= 2 ? 51 : 153};
    }),
              "");
    EXPECT_EQ(&w(0, 16, 0), &sentinel);
    EXPECT_EQ(sentinel.Type(), BT::WorldBound);
    EXPECT_EQ(sentinel.Light(), 255);
    EXPECT_EQ(sentinel.GetChunk(), nullptr);
}

// Stone up to y = 6 with the marker at 7 and lit air above; a dark room x 6..10, y 3..5,
// z 6..10 under a one-block roof.
void BuildClosedRoom(LightingWorld& w) {
    w.FillAll(BT::Air, 255);
    w.Fill(BT::Stone, {0, 0, 0}, {15, 6, 15});
    w.Fill(BT::Height, {0, 7, 0}, {15, 7, 15});
    w.Fill(BT::Air, {6, 3, 6}, {10, 5, 10});
}

bool InRoom(int x, int y, int z) {
    return Within(x, 6, 10) && Within(y, 3, 5) && Within(z, 6, 10);
}

// Only the opened column is lit, because the flood does not run here. In it the first solid block
// with an open cell above is the stone at y = 2, so the marker lands at y = 3; the rest of the
// room is covered by the roof and falls to 51.
TEST_F(BlockLightingTest, RemovingTheRoofBlockMovesTheMarkerDownToTheFloor) {
    BuildClosedRoom(w);
    w.Put(BT::Air, {8, 6, 8});
    BlockLighting::UpdateHeightMap(w.Get(), {8, 6, 8}, 5);
    EXPECT_EQ(w.Mismatches([](int x, int y, int z) {
        if (x == 8 && z == 8) {
            if (y <= 2) {
                return Cell{BT::Stone, 51};
            }
            return Cell{y == 3 ? BT::Height : BT::Air, 255};
        }
        if (InRoom(x, y, z)) {
            return Cell{BT::Air, 51};
        }
        if (y <= 6) {
            return Cell{BT::Stone, 51};
        }
        return Cell{y == 7 ? BT::Height : BT::Air, 255};
    }),
              "");
}

// Water at y = 9..10 over stone up to 8, a marker at 11; a cave x 6..10, y 3..4, z 6..10.
void BuildLakeOverCave(LightingWorld& w, int waterLight, int caveLight) {
    w.FillAll(BT::Air, 255);
    w.Fill(BT::Stone, {0, 0, 0}, {15, 8, 15});
    w.Fill(BT::Water, {0, 9, 0}, {15, 10, 15}, waterLight);
    w.Fill(BT::Height, {0, 11, 0}, {15, 11, 15});
    w.Fill(BT::Air, {6, 3, 6}, {10, 4, 10}, caveLight);
}

TEST_F(BlockLightingTest, ACaveUnderALakeIsLitBecauseWaterDoesNotCover) {
    BuildLakeOverCave(w, 255, 51);
    // The stone at y = 8 has water above it, not an open cell, so it does not cover the column and
    // the pass goes on lighting down to the cave floor. The marker at y = 11 is removed and not
    // put back, as only the floor at y = 2 has an open cell above it.
    const auto expected = [](int x, int y, int z) {
        const bool reached = Within(x, 2, 14) && Within(z, 2, 14);
        const bool cave = Within(x, 6, 10) && Within(z, 6, 10) && Within(y, 3, 4);
        if (cave) {
            return Cell{y == 3 ? BT::Height : BT::Air, 255};
        }
        if (y <= 8) {
            return Cell{BT::Stone, 51};
        }
        if (y <= 10) {
            return Cell{BT::Water, 255};
        }
        return Cell{y == 11 && !reached ? BT::Height : BT::Air, 255};
    };
    // The flood changes nothing here, since the cells it could enter in reach are already at 255.
    UpdateAndFlood({8, 3, 8}, 5);
    EXPECT_EQ(w.Mismatches(expected), "");
    EXPECT_TRUE(BlockLighting::LightBlocks().empty());
}

TEST_F(BlockLightingTest, TheWaterColumnUpdateCountsWaterAsCovering) {
    BuildLakeOverCave(w, 153, 102);
    // Puts the marker two cells too high, at y = 13, and a stale one in the cave, so the column
    // update has one to place and two to remove.
    w.Fill(BT::Air, {0, 11, 0}, {15, 11, 15}, 102);
    w.Fill(BT::Height, {0, 13, 0}, {15, 13, 15}, 102);
    w.Put(BT::Height, {8, 3, 8}, 102);
    BlockLighting::UpdateHeightColumn(w.Get(), 8, 8);
    // In the updated column the first cover from above is the water at y = 10, so the marker goes
    // to y = 11 and the cells from there up get 255. Below that only the stale marker turns to
    // air: water and cave keep 153 and 102, where the area pass would have relit them.
    EXPECT_EQ(w.Mismatches([](int x, int y, int z) {
        const bool column = x == 8 && z == 8;
        const bool cave = Within(x, 6, 10) && Within(z, 6, 10) && Within(y, 3, 4);
        if (cave) {
            return Cell{BT::Air, 102};
        }
        if (y <= 8) {
            return Cell{BT::Stone, 51};
        }
        if (y <= 10) {
            return Cell{BT::Water, 153};
        }
        if (y == 11) {
            return column ? Cell{BT::Height, 255} : Cell{BT::Air, 102};
        }
        if (y == 13) {
            return column ? Cell{BT::Air, 255} : Cell{BT::Height, 102};
        }
        return Cell{BT::Air, 255};
    }),
              "");
}

TEST_F(BlockLightingTest, TheWaterColumnUpdateOfAnOpenColumnLightsItAll) {
    w.FillAll(BT::Air, 51);
    // With nothing solid in the column even a marker on the lowest layer is out of place and turns
    // to air.
    w.Put(BT::Height, {3, 0, 4}, 51);
    BlockLighting::UpdateHeightColumn(w.Get(), 3, 4);
    // A column outside the world must be ignored, leaving the cells and the sentinel as they were.
    BlockLighting::UpdateHeightColumn(w.Get(), -1, 4);
    EXPECT_EQ(w.Mismatches([](int x, int, int z) {
        return Cell{BT::Air, x == 3 && z == 4 ? 255 : 51};
    }),
              "");
    EXPECT_EQ(w(-1, 4, 4).Type(), BT::WorldBound);
}

// --- Light sources ---------------------------------------------------------------------------

TEST_F(BlockLightingTest, ThePassCollectsLampsAndLightsInPassOrderAndNotLava) {
    w.FillAll(BT::Stone);
    w.Put(BT::Lamp, {9, 5, 4});
    w.Put(BT::Light, {4, 3, 9});
    w.Put(BT::Lamp, {4, 6, 9});
    w.Put(BT::Lava, {2, 2, 2});
    BlockLighting::UpdateHeightMap(w.Get(), {6, 0, 6}, 5);
    // The pass goes by x, then z, then y from the top: both sources at x = 4 precede the one at x
    // = 9, and of these two the one at y = 6 comes before the one at y = 3.
    const std::vector<Block*> expected = {&w(4, 6, 9), &w(4, 3, 9), &w(9, 5, 4)};
    EXPECT_EQ(BlockLighting::LightBlocks(), expected);

    // Covers the columns 13 to 17, where no source stands, so an old entry would show up.
    BlockLighting::UpdateHeightMap(w.Get(), {15, 0, 15}, 1);
    EXPECT_TRUE(BlockLighting::LightBlocks().empty()) << "each pass starts a new list";

    BlockLighting::UpdateHeightMap(w.Get(), {6, 0, 6}, 5);
    BlockLighting::ClearLightBlocks();
    EXPECT_TRUE(BlockLighting::LightBlocks().empty());
}

// A source at (7, 7, 7) in stone, with cells of several types in and just outside its cube.
TEST_F(BlockLightingTest, ASourceLightsTheWaterAndOpenCellsOfItsCube) {
    struct Around {
        Vector3i p;
        BT type;
        bool lit;
    };
    // The cube reaches two blocks each way, 5..9 on each axis, corners included. The type decides
    // inside it: foliage and glass stay dark although the flood may enter them.
    const std::vector<Around> around = {
        {{5, 5, 5}, BT::Water, true},    {{9, 9, 9}, BT::Height, true},
        {{7, 7, 9}, BT::Air, true},      {{9, 5, 7}, BT::Air, true},
        {{6, 7, 7}, BT::Foliage, false}, {{7, 9, 7}, BT::Glass, false},
        {{7, 6, 7}, BT::Stone, false},   {{4, 7, 7}, BT::Air, false},
        {{7, 7, 10}, BT::Air, false},    {{10, 10, 10}, BT::Water, false},
    };
    struct Case {
        BT source;
        bool lights;
    };
    // Lava is accepted here although the height map pass does not collect it. For any other type
    // the call must leave the whole world alone, the block itself included.
    const Case cases[] = {{BT::Lamp, true},   {BT::Light, true},  {BT::Lava, true},
                          {BT::Stone, false}, {BT::Water, false}, {BT::Air, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(BlockTypeName(c.source));
        LightingWorld world;
        world.FillAll(BT::Stone);
        world.Put(c.source, {7, 7, 7}, 51);
        for (const Around& a : around) {
            world.Put(a.type, a.p, 51);
        }
        BlockLighting::SetBlockLight(world.Get(), world(7, 7, 7));
        EXPECT_EQ(world.Mismatches([&](int x, int y, int z) {
            if (x == 7 && y == 7 && z == 7) {
                return Cell{c.source, c.lights ? 255 : 51};
            }
            for (const Around& a : around) {
                if (a.p == Vector3i{x, y, z}) {
                    return Cell{a.type, c.lights && a.lit ? 255 : 51};
                }
            }
            return Cell{BT::Stone, 51};
        }),
                  "");
    }
}

TEST_F(BlockLightingTest, ASourceDirtiesItsChunkEvenWhenAlreadyLit) {
    w.FillAll(BT::Stone);
    w.Put(BT::Lamp, {3, 3, 3}, 255);
    w.Put(BT::Lamp, {11, 3, 3}, 51);
    std::vector<std::string>& events = w.RecordChunkEvents();
    // The lamp is already at 255, so setting its light causes no event and the single mark is the
    // one made for the source itself.
    BlockLighting::SetBlockLight(w.Get(), w(3, 3, 3));
    EXPECT_EQ(events, std::vector<std::string>{"dirty 0 0 0"});
    events.clear();
    // Here the light also rises from 51 to 255, which marks the chunk once more. At x = 11 the
    // block lies in the second chunk along x.
    BlockLighting::SetBlockLight(w.Get(), w(11, 3, 3));
    EXPECT_EQ(events, (std::vector<std::string>{"dirty 1 0 0", "dirty 1 0 0"}));
}

// The lamp's cube x, y, z 5..9 gets 255, then the flood 204, 153, 102 by distance from it.
TEST_F(BlockLightingTest, ALampInADarkCaveLightsItsCubeAndTheFloodCarriesFurther) {
    w.FillAll(BT::Stone);
    w.Fill(BT::Air, {2, 1, 2}, {12, 14, 12}, 153);
    w.Put(BT::Water, {6, 6, 8}, 51);
    w.Put(BT::Water, {7, 3, 7}, 51);
    w.Put(BT::Lamp, {7, 7, 7});
    UpdateAndFlood({7, 7, 7}, 5);
    // Steps from the cube along one axis: 0 for 5..9, 2 for 3 and 3 for 12. The sum over the axes
    // is the shortest way for the flood, so (10, 10, 7) is two steps out and gets 255 - 102 = 153.
    const auto outside = [](int v) { return std::max({0, 5 - v, v - 9}); };
    EXPECT_EQ(w.Mismatches([&](int x, int y, int z) {
        if (x == 7 && y == 7 && z == 7) {
            return Cell{BT::Lamp, 255};
        }
        const bool cave = Within(x, 2, 12) && Within(y, 1, 14) && Within(z, 2, 12);
        if (!cave) {
            return Cell{BT::Stone, 51};
        }
        const BT type =
            (x == 6 && y == 6 && z == 8) || (x == 7 && y == 3 && z == 7) ? BT::Water : BT::Air;
        const int distance = outside(x) + outside(y) + outside(z);
        // From four steps out the formula would give 51 or less, and the reset has left the cave
        // air at 51. The water at (7, 3, 7) is two steps below the cube and gets 153 like air.
        return Cell{type, std::max(51, 255 - 51 * distance)};
    }),
              "");
    EXPECT_EQ(w.VisitedCount(), 0);
}

TEST_F(BlockLightingTest, LavaLightsItselfAndTheAirAboveButIsNoSourceAndStopsTheFlood) {
    w.FillAll(BT::Stone);
    w.Fill(BT::Air, {4, 3, 4}, {11, 6, 11}, 153);
    w.Put(BT::Lava, {7, 3, 7});
    // The reset first takes the air down from 153 to 51, so each brighter value in the table comes
    // from the lava. Cell (8, 3, 7), for example, gets 153 when the column at x = 8 starts its own
    // flood: (8, 4, 7) has 204 by then and hands it down.
    UpdateAndFlood({7, 3, 7}, 5);
    EXPECT_TRUE(BlockLighting::LightBlocks().empty());
    struct Case {
        Vector3i p;
        BT type;
        int light;
    };
    // Below the lit layer light arrives only through cells whose own step comes after the
    // source's: (6, 4, 7) and (7, 4, 6) were passed while still dark.
    const Case cases[] = {
        {{7, 3, 7}, BT::Lava, 255}, {{7, 4, 7}, BT::Air, 255},  {{8, 4, 7}, BT::Air, 204},
        {{9, 4, 7}, BT::Air, 153},  {{10, 4, 7}, BT::Air, 102}, {{11, 4, 7}, BT::Air, 51},
        {{6, 4, 7}, BT::Air, 204},  {{7, 4, 6}, BT::Air, 204},  {{7, 4, 8}, BT::Air, 204},
        {{7, 5, 7}, BT::Air, 204},  {{7, 6, 7}, BT::Air, 153},  {{8, 5, 8}, BT::Air, 102},
        {{8, 3, 7}, BT::Air, 153},  {{7, 3, 8}, BT::Air, 153},  {{7, 3, 6}, BT::Air, 51},
        {{6, 3, 7}, BT::Air, 51},   {{4, 3, 4}, BT::Air, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p.ToString());
        EXPECT_EQ(w(c.p).Type(), c.type);
        EXPECT_EQ(w(c.p).Light(), c.light);
        // The stored byte is compared as well as the block, so a light that reaches only one of
        // the two is caught.
        EXPECT_EQ(w.LightByte(c.p.x, c.p.y, c.p.z), c.light);
    }
    EXPECT_EQ(w.VisitedCount(), 0);
}

// --- Flood steps -----------------------------------------------------------------------------

// A corridor of dark air along x at y = 3, z = 8 from x = 2 to 8 in stone, fed from x = 1.
TEST_F(BlockLightingTest, EachFloodStepLoses51AndStopsBelow52) {
    struct Case {
        const char* name;
        BT feedType;
        int feedLight;
        // Whether the cell at x = 1 is passed as the start block. A start keeps its light and
        // hands it on; without it the 255 counts as arriving from a neighbour, so the cell first
        // takes 204 itself.
        bool firstStep;
        int thirdLight;             // of the corridor cell at x = 3, before the flood
        std::vector<int> expected;  // x = 1..6
    };
    const Case cases[] = {
        {"a first step hands its light on", BT::Air, 255, true, 51, {255, 204, 153, 102, 51, 51}},
        {"from 153", BT::Air, 153, true, 51, {153, 102, 51, 51, 51, 51}},
        {"from 102 nothing", BT::Air, 102, true, 51, {102, 51, 51, 51, 51, 51}},
        {"a later step lights its own cell", BT::Air, 51, false, 51, {204, 153, 102, 51, 51, 51}},
        {"a brighter cell ends the chain", BT::Air, 255, true, 204, {255, 204, 204, 51, 51, 51}},
        {"stone passes nothing", BT::Stone, 255, true, 51, {255, 51, 51, 51, 51, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LightingWorld world;
        world.FillAll(BT::Stone);
        world.Fill(BT::Air, {2, 3, 8}, {8, 3, 8}, 51);
        // Must follow the fill, which would overwrite it. With 204 here the 153 arriving from x =
        // 2 is no gain, so the chain ends and x = 4 stays dark although its neighbour is bright.
        world.Put(BT::Air, {3, 3, 8}, c.thirdLight);
        world.Put(c.feedType, {1, 3, 8}, c.feedLight);
        if (c.firstStep) {
            BlockLighting::LightningFlood(world.Get(), 1, 3, 8, c.feedLight, &world(1, 3, 8));
        } else {
            BlockLighting::LightningFlood(world.Get(), 1, 3, 8, 255, nullptr);
        }
        std::vector<int> lights;
        for (int x = 1; x <= 6; ++x) {
            lights.push_back(world(x, 3, 8).Light());
            EXPECT_EQ(world.LightByte(x, 3, 8), world(x, 3, 8).Light());
        }
        EXPECT_EQ(lights, c.expected);
        EXPECT_EQ(world.VisitedCount(), 0);
    }
}

// One cell at (8, 8, 8) in stone with dark air below it (y = 7, 6) and beside it (x = 9).
TEST_F(BlockLightingTest, LightHandedDownIsTheCellsOldLightHalvedBelowFoliage) {
    // For foliage at 255 as a start, half is 127, so the cell below gets 127 - 51 = 76 and the one
    // beside it 255 - 51 = 204. LightGreenFoliage at 101 offers only 50 to the side, less than the
    // 52 a step needs, so nothing moves.
    struct Case {
        BT type;
        int light;
        bool firstStep;
        // Light after the flood: the cell itself, the two under it, and the one at x = 9.
        int top, below, belowTwo, beside;
    };
    // The cell below takes what it is handed but hands down its own old light: 51, nothing.
    // Light coming back from the side (153) is weighed against a foliage block's halved light
    // (127), so it takes the foliage block down to 153.
    const Case cases[] = {
        {BT::Foliage, 255, true, 153, 76, 51, 204},
        {BT::RedFoliage, 255, true, 153, 76, 51, 204},
        {BT::LightGreenFoliage, 101, true, 101, 51, 51, 51},
        {BT::Air, 255, true, 255, 204, 51, 204},
        {BT::Water, 255, true, 255, 204, 51, 204},
        {BT::Glass, 255, true, 255, 204, 51, 204},
        {BT::ModelFill, 255, true, 255, 204, 51, 204},
        {BT::DoorXEast, 255, true, 255, 204, 51, 204},
        {BT::Height, 255, true, 255, 204, 51, 204},
        {BT::Bush, 255, true, 255, 51, 51, 51},
        {BT::Lava, 255, true, 255, 51, 51, 51},
        {BT::Lamp, 255, true, 255, 51, 51, 51},
        // A later step: 255 arrives, the cell takes 204 and hands its old light down.
        {BT::Air, 160, false, 204, 109, 51, 153},
        {BT::Foliage, 160, false, 204, 51, 51, 153},
        {BT::Air, 204, false, 204, 51, 51, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << BlockTypeName(c.type) << " " << c.light
                                        << (c.firstStep ? " first" : " later"));
        LightingWorld world;
        world.FillAll(BT::Stone);
        world.Fill(BT::Air, {8, 6, 8}, {8, 7, 8}, 51);
        world.Put(BT::Air, {9, 8, 8}, 51);
        world.Put(c.type, {8, 8, 8}, c.light);
        // A later step arrives with 255 whatever the cell holds. Air at 160 takes 204 but hands
        // 160 down, which makes 109 below; at 204 there is no gain and the flood ends right there.
        BlockLighting::LightningFlood(world.Get(), 8, 8, 8, c.firstStep ? c.light : 255,
                                      c.firstStep ? &world(8, 8, 8) : nullptr);
        EXPECT_EQ(world(8, 8, 8).Light(), c.top);
        EXPECT_EQ(world(8, 7, 8).Light(), c.below);
        EXPECT_EQ(world(8, 6, 8).Light(), c.belowTwo);
        EXPECT_EQ(world(9, 8, 8).Light(), c.beside);
        EXPECT_EQ(world.LightByte(8, 7, 8), c.below);
    }
}

TEST_F(BlockLightingTest, AFloodFromTheWorldBoundStopsAtOnce) {
    w.FillAll(BT::Air, 51);
    // The first call enters the sentinel as a later step, the second takes it as the start block
    // with a position inside the world. Neither may light a neighbour or leave the sentinel marked
    // as visited.
    BlockLighting::LightningFlood(w.Get(), -1, 3, 3, 255, nullptr);
    BlockLighting::LightningFlood(w.Get(), 0, 3, 3, 255, &w(-1, 3, 3));
    EXPECT_EQ(w.Mismatches([](int, int, int) { return Cell{BT::Air, 51}; }), "");
    EXPECT_FALSE(w(-1, 3, 3).visited);
}

// --- Chunks ----------------------------------------------------------------------------------

TEST_F(BlockLightingTest, AnUpdateDirtiesOnlyTheChunksWhoseLightChanged) {
    w.FillAll(BT::Air, 255);
    w.Fill(BT::Dirt, {0, 0, 0}, {15, 5, 15}, 51);
    w.Fill(BT::Height, {0, 6, 0}, {15, 6, 15});
    // Recording begins once the world is built, so the fills do not show up among the events.
    std::vector<std::string>& events = w.RecordChunkEvents();

    // Columns 1..5, inner 2..4: the reset darkens the open cells and the pass relights them.
    UpdateAndFlood({3, 9, 3}, 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "dirty 0 1 0") << "the top cell of the first inner column";
    // A set, because the same chunk is marked many times; only which chunks appear matters here.
    // All columns touched have x and z up to 5, so the two chunks differ in y alone.
    const std::set<std::string> dirtied(events.begin(), events.end());
    EXPECT_EQ(dirtied, (std::set<std::string>{"dirty 0 0 0", "dirty 0 1 0"}));
    // The light ends as it began, yet the chunks were marked, because the reset and the relighting
    // are each a change.
    EXPECT_EQ(w.Mismatches([](int, int y, int) {
        if (y <= 5) {
            return Cell{BT::Dirt, 51};
        }
        return Cell{y == 6 ? BT::Height : BT::Air, 255};
    }),
              "");
}

}  // namespace
}  // namespace VoxelEngine
