/*
 * Simulates water and lava in a small voxel world and checks where the water is after exact
 * numbers of frames. The fixture builds the world, the block catalogue, the water queue and a task
 * host for each chunk, then installs the liquid rules. Place goes through block creation and so
 * starts a flow, whereas Set and Fill only write cells, which lets a test lay out standing water
 * first. Spreading runs through the limited water queue and falling runs on the chunk hosts, so
 * tests watch both the queue counts and the cells. Most timing checks stop one frame short, see no
 * change, and then run the deciding frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/ContentFile.h"
#include "voxel/Block.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockBaseList.h"
#include "voxel/BlockLiquids.h"
#include "voxel/BlockRecords.h"
#include "voxel/BlockTypes.h"
#include "voxel/IChunkObject.h"
#include "voxel/TaskQueueManager.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {
namespace {

using Type = BlockType;

// Exact in binary, so game times add up without rounding.
constexpr float Frame = 1.0f / 16;
constexpr int FloorY = 4;
// The first layer above the floor, y = 5, where water comes to rest.
constexpr int WaterY = FloorY + 1;
constexpr Vector3i Up{0, 1, 0};
constexpr Vector3i Down{0, -1, 0};
constexpr Vector3i Left{-1, 0, 0};
constexpr Vector3i Right{1, 0, 0};
constexpr Vector3i Back{0, 0, -1};
constexpr Vector3i Forward{0, 0, 1};

// Stands for a chunk's scene object: runs the tasks started on it and counts dirty marks.
class ChunkTaskHost : public Platform::Component, public IChunkObject {
public:
    void SetDirty() override { ++dirtyMarks; }
    // No mesh is needed here; the class only has to satisfy the interface and accept tasks.
    void RebuildMesh(Chunk&) override {}
    void SetChunk(Chunk*) override {}

    int dirtyMarks = 0;
};

// A 24 x 16 x 24 world of Air over a Stone floor (y 0..4), with the default block list, the
// water queue, a task host on every chunk and the liquids installed.
class LiquidsTest : public ::testing::Test {
protected:
    // The catalogue is set up before any cell is written, and the hosts are attached before the
    // first flow can start, since falling water runs its task on them.
    LiquidsTest() {
        SetUpCatalogue();
        queues = &engine.CreateObject("Queues").AddComponent<TaskQueueManager>();
        Fill({0, 0, 0}, {23, 15, 23}, Type::Air);
        Fill({0, 0, 0}, {23, FloorY, 23}, Type::Stone);
        Platform::SceneObject& chunks = engine.CreateObject("Chunks");
        for (Chunk& chunk : world.Chunks()) {
            chunk.SetChunkObject(&chunks.AddComponent<ChunkTaskHost>());
        }
        InstallBlockLiquids();
        // The record of hardened lava is static and outlives a test, so it is cleared here and
        // again in the destructor; otherwise hard stone from one test could dry up water in the
        // next.
        BlockBase::ForgetBlocksThatWasLava();
        engine.RunFrame(Frame);
    }
    ~LiquidsTest() override {
        // The liquids and the data source are installed globally, so they are taken out while the
        // engine and world still exist.
        IBlockLiquids::Install(nullptr);
        BlockTypes::SetWorldDataSource(nullptr);
        BlockBase::ForgetBlocksThatWasLava();
    }

    void SetUpCatalogue() {
        engine.Assets().AddSource(Testing::AnyTemplate());
        // The block list goes into the assets first, because the world data loaded next refers to
        // it by name.
        engine.Assets().Add(LoadBlockBaseList(
            "BlockBaseList", ::Testing::ReadContentFile("worlds/default/BlockBaseList.json"),
            engine.Assets()));
        std::shared_ptr<const WorldData> data =
            LoadWorldData("World", R"({"_blockBaseListAsset": "BlockBaseList"})", engine.Assets());
        // The function holds its own shared pointer, which keeps the data alive after this method
        // returns.
        BlockTypes::SetWorldDataSource([data] { return data; });
        catalogue = &engine.CreateObject("Catalogue").AddComponent<BlockTypes>();
    }

    void Fill(const Vector3i& low, const Vector3i& high, Type type) {
        for (int x = low.x; x <= high.x; ++x) {
            for (int y = low.y; y <= high.y; ++y) {
                for (int z = low.z; z <= high.z; ++z) {
                    Set({x, y, z}, type);
                }
            }
        }
    }
    // Writes the cell without starting a flow, so Water set this way stands still until something
    // else moves it.
    void Set(const Vector3i& p, Type type) { world.Set(p, Block(type, p.x, p.y, p.z)); }
    Type At(const Vector3i& p) { return world(p).Type(); }
    // Creates the block in the existing cell, which sets off the liquid rules. The result can be
    // true even if the water is gone again at once, as over lava.
    bool Place(const Vector3i& p, Type type) { return world(p).Create(type, nullptr, true); }

    // Converts to whole frames: 0.5 s is 8 frames of 1/16 s, and 0.25 s is 4.
    void RunSeconds(float seconds) {
        engine.RunFrames(static_cast<int>(std::lround(seconds / Frame)), Frame);
    }

    // Scans x, then y, then z. Diamond lists its single layer in the same x-then-z order, so the
    // two vectors can be compared directly.
    std::vector<Vector3i> WaterCells() {
        std::vector<Vector3i> cells;
        for (int x = 0; x < world.WorldVisibleSizeX(); ++x) {
            for (int y = 0; y < world.WorldVisibleSizeY(); ++y) {
                for (int z = 0; z < world.WorldVisibleSizeZ(); ++z) {
                    if (At({x, y, z}) == Type::Water) {
                        cells.push_back({x, y, z});
                    }
                }
            }
        }
        return cells;
    }

    // The cells of the water layer within Manhattan distance 3 of the centre, in scan order.
    static std::vector<Vector3i> Diamond(const Vector3i& centre) {
        std::vector<Vector3i> cells;
        for (int dx = -3; dx <= 3; ++dx) {
            for (int dz = -3; dz <= 3; ++dz) {
                // The rows hold 1, 3, 5, 7, 5, 3 and 1 cells, 25 in all; the test with seven
                // sources relies on that number.
                if (std::abs(dx) + std::abs(dz) <= 3) {
                    cells.push_back({centre.x + dx, centre.y, centre.z + dz});
                }
            }
        }
        return cells;
    }

    TaskQueue& WaterFlood() { return queues->WaterFlood(); }

    // Declared before world and so destroyed after it: the chunks hold plain pointers to hosts
    // that the engine's objects own.
    Platform::Engine engine;
    World world{"liquids", "", 3, 2, 3};
    BlockTypes* catalogue = nullptr;
    TaskQueueManager* queues = nullptr;
};

TEST_F(LiquidsTest, ASourceOnFlatGroundFillsTheDiamondOfRadiusThreeSideBySide) {
    const Vector3i source{12, WaterY, 12};
    ASSERT_TRUE(Place(source, Type::Water));
    EXPECT_EQ(WaterFlood().NumActive(), 1u) << "placed water runs through the water queue";

    // The source spends a step, then takes its sides half a second apart.
    const Vector3i sides[] = {
        {11, WaterY, 12}, {13, WaterY, 12}, {12, WaterY, 11}, {12, WaterY, 13}};
    for (const Vector3i& side : sides) {
        SCOPED_TRACE(side.ToString());
        // Seven frames must change nothing and the eighth must fill the side, which fixes both the
        // delay and the order: left, right, back, forward.
        RunSeconds(0.5f - Frame);
        EXPECT_EQ(At(side), Type::Air);
        engine.RunFrame(Frame);
        EXPECT_EQ(At(side), Type::Water);
    }

    RunSeconds(60);
    EXPECT_EQ(WaterCells(), Diamond(source)) << "the cells at distance 3 spread no further";
    EXPECT_EQ(engine.Tasks().RunningCount(), 0);
    EXPECT_EQ(WaterFlood().NumActive(), 0u);
}

TEST_F(LiquidsTest, WaterPlacedOnLavaMakesHardStoneAndEvaporatesWithoutSpreading) {
    Set({12, FloorY, 12}, Type::Lava);
    EXPECT_TRUE(Place({12, WaterY, 12}, Type::Water));
    EXPECT_EQ(At({12, FloorY, 12}), Type::HardStone);
    EXPECT_EQ(At({12, WaterY, 12}), Type::Air);
    EXPECT_EQ(WaterFlood().NumActive(), 0u);
    RunSeconds(5);
    EXPECT_TRUE(WaterCells().empty());
}

// Times the drying effect of hardened lava. The interval ends exactly at 3 s: one frame earlier
// the water still evaporates, at 3 s it stays.
TEST_F(LiquidsTest, HardStoneThatWasLavaEvaporatesWaterForThreeSecondsOnly) {
    struct Case {
        float after;  // seconds between the lava turning and the next water
        bool evaporates;
    };
    const Case cases[] = {{0, true}, {1, true}, {3 - Frame, true}, {3, false}, {10, false}};
    int spot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // Spots 8 apart, so that water that stays cannot reach the next one.
        const Vector3i water{4 + 8 * (spot % 3), WaterY, 4 + 8 * (spot / 3)};
        // The spots run (4, 4), (12, 4), (20, 4), (4, 12), (12, 12) in x and z; two diamonds of
        // radius 3 need a distance of 7 to stay apart.
        const Vector3i below = water - Up;
        ++spot;
        Set(below, Type::Lava);
        // This water turns the lava and evaporates itself, so its cell is free for the second
        // water that the case is about.
        ASSERT_TRUE(Place(water, Type::Water));
        ASSERT_EQ(At(below), Type::HardStone);
        RunSeconds(c.after);

        ASSERT_TRUE(Place(water, Type::Water));
        EXPECT_EQ(At(water), c.evaporates ? Type::Air : Type::Water);
        RunSeconds(0.5f);
        // The left side is the first one a source takes, half a second after it was placed.
        EXPECT_EQ(At(water - Right), c.evaporates ? Type::Air : Type::Water)
            << "water that stays spreads";
        RunSeconds(60);
    }
}

TEST_F(LiquidsTest, HardStoneThatWasNeverLavaHoldsWater) {
    Set({12, FloorY, 12}, Type::HardStone);
    ASSERT_TRUE(Place({12, WaterY, 12}, Type::Water));
    EXPECT_EQ(At({12, WaterY, 12}), Type::Water);
}

TEST_F(LiquidsTest, SpreadingWaterThatMeetsLavaTurnsItAndLeavesThatCellDry) {
    Set({11, FloorY, 12}, Type::Lava);
    ASSERT_TRUE(Place({12, WaterY, 12}, Type::Water));
    // The left side is due first and lies over the lava, so this step hardens the lava instead of
    // filling the cell; the right side follows half a second later.
    RunSeconds(0.5f);
    EXPECT_EQ(At({11, FloorY, 12}), Type::HardStone);
    EXPECT_EQ(At({11, WaterY, 12}), Type::Air);
    RunSeconds(0.5f);
    EXPECT_EQ(At({13, WaterY, 12}), Type::Water) << "the other sides go on";
}

TEST_F(LiquidsTest, FallingWaterDropsACellEveryQuarterSecondOutsideTheQueueAndKeepsItsSteps) {
    ASSERT_TRUE(Place({12, 9, 12}, Type::Water));
    // Four drops lead from y = 9 to y = 5. The water moves rather than copies itself, so exactly
    // one cell holds water after each drop.
    for (int y = 9; y > WaterY; --y) {
        SCOPED_TRACE(y);
        RunSeconds(0.25f - Frame);
        EXPECT_EQ(WaterCells(), (std::vector<Vector3i>{{12, y, 12}}));
        engine.RunFrame(Frame);
        EXPECT_EQ(WaterCells(), (std::vector<Vector3i>{{12, y - 1, 12}}));
        EXPECT_EQ(WaterFlood().NumActive(), 0u) << "falls run on the chunk objects";
    }
    RunSeconds(60);
    // A full diamond after the landing shows that the fall used up none of the three sideways
    // steps.
    EXPECT_EQ(WaterCells(), Diamond({12, WaterY, 12}));
}

TEST_F(LiquidsTest, EachNewWaterCellMarksTheTopOfItsColumn) {
    ASSERT_TRUE(Place({12, 9, 12}, Type::Water));
    // Four drops of 0.25 s bring the water from y = 9 to y = 5 in exactly this time.
    RunSeconds(1);
    ASSERT_EQ(At({12, WaterY, 12}), Type::Water);
    EXPECT_EQ(At({12, WaterY + 1, 12}), Type::Height);
    for (int y = WaterY + 1; y < world.WorldVisibleSizeY(); ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(world(12, y, 12).Light(), 255);
        if (y > WaterY + 1) {
            EXPECT_EQ(At({12, y, 12}), Type::Air) << "markers left by the fall are gone";
        }
    }
}

TEST_F(LiquidsTest, WaterPlacedAboveALakeDisappearsIntoItAQuarterSecondLater) {
    Fill({10, WaterY, 10}, {14, WaterY, 14}, Type::Water);
    const std::vector<Vector3i> lake = WaterCells();
    ASSERT_TRUE(Place({12, WaterY + 1, 12}, Type::Water));
    RunSeconds(0.25f - Frame);
    EXPECT_EQ(At({12, WaterY + 1, 12}), Type::Water);
    engine.RunFrame(Frame);
    // The lake is unchanged, so the falling cell neither raised it nor set it spreading.
    EXPECT_EQ(WaterCells(), lake);
    EXPECT_EQ(engine.Tasks().RunningCount(), 0);
}

TEST_F(LiquidsTest, WaterAtTheBottomOfTheWorldRunsOutOfIt) {
    Set({2, 0, 2}, Type::Air);
    ASSERT_TRUE(Place({2, 0, 2}, Type::Water));
    RunSeconds(0.25f - Frame);
    EXPECT_EQ(At({2, 0, 2}), Type::Water);
    engine.RunFrame(Frame);
    EXPECT_EQ(At({2, 0, 2}), Type::Air);
    const Block& below = world(2, -1, 2);
    // The cell below the world must still read as a lit WorldBound block, so the water left the
    // world without being written there.
    EXPECT_EQ(below.Type(), Type::WorldBound);
    EXPECT_EQ(below.Light(), 255);
    RunSeconds(1);
    EXPECT_TRUE(WaterCells().empty());
}

TEST_F(LiquidsTest, WaterSpreadingTowardADropRunsIntoTheCellBelowTheSide) {
    Set({11, FloorY, 12}, Type::Air);
    ASSERT_TRUE(Place({12, WaterY, 12}, Type::Water));
    // The side is taken at the usual half second, but the water appears at once in the hole one
    // level lower, with no separate fall.
    RunSeconds(0.5f);
    EXPECT_EQ(At({11, FloorY, 12}), Type::Water);
    EXPECT_EQ(At({11, WaterY, 12}), Type::Height) << "empty, marking the water below";
}

TEST_F(LiquidsTest, SevenSourcesThroughTheQueueRunFiveAndStartTwoAsTheFirstOnesEnd) {
    // The sources are 8 apart and at least 3 cells from the edges, so each gets its whole diamond
    // without touching another.
    const Vector3i sources[] = {{3, WaterY, 3},  {11, WaterY, 3},  {19, WaterY, 3},
                                {3, WaterY, 11}, {11, WaterY, 11}, {19, WaterY, 11},
                                {3, WaterY, 19}};
    for (const Vector3i& source : sources) {
        ASSERT_TRUE(Place(source, Type::Water));
    }
    EXPECT_EQ(WaterFlood().NumActive(), 5u);
    EXPECT_EQ(WaterFlood().NumQueued(), 2u);

    // The first sources end 2.5 s on (a step, then four sides half a second apart); the sixth
    // and seventh start then and take their first side half a second later.
    const Vector3i late[] = {sources[5] - Right, sources[6] - Right};
    // 2.5 s + 0.5 s is 48 frames: the first 47 must leave the late sides empty, and the one after
    // the loop fills them.
    for (int frame = 1; frame < 48; ++frame) {
        engine.RunFrame(Frame);
        ASSERT_LE(WaterFlood().NumActive(), 5u);
        for (const Vector3i& side : late) {
            ASSERT_EQ(At(side), Type::Air) << "frame " << frame;
        }
    }
    engine.RunFrame(Frame);
    for (const Vector3i& side : late) {
        EXPECT_EQ(At(side), Type::Water);
    }

    // 16 frames make a second, so this runs 300 s while checking in each frame that no more than
    // five tasks are active.
    for (int frame = 0; frame < 16 * 300; ++frame) {
        engine.RunFrame(Frame);
        ASSERT_LE(WaterFlood().NumActive(), 5u);
    }
    EXPECT_EQ(WaterCells().size(), 7u * 25u);
    EXPECT_EQ(WaterFlood().NumQueued(), 0u);
}

TEST_F(LiquidsTest, RemovingABlockByStandingWaterLetsTheWaterIntoTheGap) {
    struct Case {
        const char* name;
        std::vector<Vector3i> stones;  // relative to the water
        Vector3i broken;
        float seconds;    // from the end of the frame of the removal
        bool waterStays;  // else the cell is the Height marker over the moved water
    };
    const Case cases[] = {
        {"below", {}, Down, 0.25f, false},
        // Walled in on three sides, so that the gap, with stone under it, is the first side
        // it can take.
        {"beside", {Left, Back, Forward, Right, Right + Down}, Right, 0.5f, true},
    };
    int spot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Water sits one layer higher than usual, at y = 6, so that a block below it can be broken
        // without opening the floor.
        const Vector3i water{6 + 10 * spot++, WaterY + 1, 12};
        for (const Vector3i& stone : c.stones) {
            Set(water + stone, Type::Stone);
        }
        // Gives the water a support in both cases; in the first case it is also the block that
        // gets broken.
        Set(water - Up, Type::Stone);
        Set(water, Type::Water);
        const Vector3i gap = water + c.broken;

        ASSERT_TRUE(world(gap).Destroy(0));
        EXPECT_EQ(At(gap), Type::Air);
        EXPECT_EQ(WaterFlood().NumActive(), 0u) << "nothing before the end of the frame";
        // The removal is handled at the end of this frame, and c.seconds counts from there.
        engine.RunFrame(Frame);
        EXPECT_EQ(WaterFlood().NumActive(), 1u);
        RunSeconds(c.seconds - Frame);
        EXPECT_EQ(At(gap), Type::Air);
        engine.RunFrame(Frame);
        EXPECT_EQ(At(gap), Type::Water);
        // Water that falls leaves its cell, while water that spreads sideways keeps it.
        EXPECT_EQ(At(water), c.waterStays ? Type::Water : Type::Height);
        RunSeconds(60);
    }
}

TEST_F(LiquidsTest, RemovingABlockAboveWaterStartsNoTask) {
    const Vector3i water{12, WaterY, 12};
    Set(water, Type::Water);
    Set(water + Up, Type::Stone);
    // The water lies below the gap, and water never moves up, so there is nothing to start.
    ASSERT_TRUE(world(water + Up).Destroy(0));
    engine.RunFrame(Frame);
    EXPECT_EQ(engine.Tasks().RunningCount(), 0);
    EXPECT_EQ(WaterFlood().NumActive(), 0u);
}

TEST_F(LiquidsTest, TheWaterNeighbourIsTheFirstAboveThenAlongXThenAlongZNeverBelow) {
    struct Case {
        std::vector<Vector3i> water;  // relative to the block
        std::optional<Vector3i> found;
    };
    // Several cases list the expected neighbour last, so the result cannot come from the order in
    // which the water was set.
    const Case cases[] = {
        {{}, std::nullopt},         {{Down}, std::nullopt},          {{Down, Left, Up}, Up},
        {{Right, Left}, Left},      {{Forward, Back, Right}, Right}, {{Forward, Back}, Back},
        {{Down, Forward}, Forward},
    };
    const Vector3i centre{12, 9, 12};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        for (const Vector3i& offset : c.water) {
            Set(centre + offset, Type::Water);
        }
        const Block* found = BlockBase::IsThereWaterBlockNeighbor(world(centre));
        if (c.found) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->Position(), centre + *c.found);
        } else {
            EXPECT_EQ(found, nullptr);
        }
        // Clears the 3 x 3 x 3 cells around the centre, which covers all six neighbours, so no
        // water carries over into the next case.
        Fill(centre - Vector3i(1, 1, 1), centre + Vector3i(1, 1, 1), Type::Air);
    }
    Block loose(Type::Air, 12, 9, 12);
    EXPECT_EQ(BlockBase::IsThereWaterBlockNeighbor(loose), nullptr) << "no chunk, no world";
}

TEST_F(LiquidsTest, OnlyWaterBlocksDirtyTheirChunk) {
    // Cells 12 and 13 both divide by 8 to chunk 1, so both blocks below belong to this chunk. The
    // cast holds because the fixture gave each chunk a ChunkTaskHost.
    auto* host = static_cast<ChunkTaskHost*>(world.ChunkAt(1, 1, 1).GetChunkObject());
    Set({12, 12, 12}, Type::Water);
    BlockBase::DirtyChunkIfWater(world(12, 12, 12));
    // An exact count of 1 also means that filling the world and setting the water added no marks
    // of their own.
    EXPECT_EQ(host->dirtyMarks, 1);
    BlockBase::DirtyChunkIfWater(world(12, 13, 12));
    EXPECT_EQ(host->dirtyMarks, 1);
}

}  // namespace
}  // namespace VoxelEngine
