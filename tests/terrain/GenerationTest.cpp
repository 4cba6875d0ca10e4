/*
 * Runs whole world generation and prop drawing as tasks inside a real engine and checks the cells,
 * the log lines and the number of frames used. A test sets up its generator first, then creates
 * the world through RunToEnd, and draws props after that, since DrawProps works on what generation
 * left behind. Random and noise seeds are fixed where the outcome depends on them. The last test
 * covers the component registry and the reading of generator fields from JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "terrain/ARBlockTerrainGenerator.h"
#include "terrain/FlatLandTerrainGenerator.h"
#include "terrain/GeneratorFixture.h"
#include "terrain/IsleTerrainGenerator.h"
#include "terrain/PlaneTerrainGenerator.h"
#include "terrain/SquareBlockTerrainGenerator.h"
#include "terrain/TerrainComponents.h"
#include "terrain/TerrainGeneratorController.h"

namespace VoxelEngine {
namespace {

using Testing::GeneratorFixture;

// A single key makes the curve return the same value at any time.
Platform::Curve Constant(float value) {
    return Platform::Curve({{0, value, 0, 0}});
}

// Every cell was written: a generated block never has a light byte below 51, a fresh cell 0.
void ExpectEveryCellWritten(World& world) {
    // A cell takes two bytes with the light in the second, so the loop visits odd indexes and
    // index / 2 is the cell number.
    const auto bytes = world.WorldInBytes();
    for (std::size_t index = 1; index < bytes.size(); index += 2) {
        // ASSERT leaves only this helper on the first bad cell, which avoids one failure per cell;
        // the calling test goes on.
        ASSERT_GE(bytes[index], Block::MinLight) << "cell " << index / 2;
    }
}

TEST(GenerationTest, WaitsOneFrameAfterEveryFifthSlab) {
    struct Case {
        int chunksX;
        int frames;
    };
    // Slabs 0, 5, 10, ... wait; no wait after the last slab unless it is one of them.
    const Case cases[] = {{24, 39}, {1, 2}, {2, 4}, {5, 8}};
    // A slab is one layer of cells along x, 8 per chunk. 24 chunks give 192 slabs, and the waits
    // after 0, 5, ..., 190 make 39 frames. Two chunks give 16 slabs, and the last one, 15, is
    // itself a waiting slab, so there are 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunksX);
        GeneratorFixture<PlaneTerrainGenerator> fixture;
        fixture.generator.SetDirtHeight(3);
        World world("frames", "", c.chunksX, 1, 1);
        int slabs = 0;
        fixture.generator.SetSlabListener([&](int done, int count) {
            // The listener must be called once per slab and in order, with a count that starts at
            // 1.
            EXPECT_EQ(done, ++slabs);
            EXPECT_EQ(count, c.chunksX * 8);
        });
        // The listener refers to local variables of this loop pass, so the task has to finish
        // before they go out of scope; RunToEnd sees to that.
        EXPECT_EQ(fixture.RunToEnd(fixture.generator.CreateWorldFromSeed(world)), c.frames);
        EXPECT_EQ(slabs, c.chunksX * 8);
        ExpectEveryCellWritten(world);
    }
}

TEST(GenerationTest, ARBlockFillsEverythingInOneStep) {
    GeneratorFixture<ARBlockTerrainGenerator> fixture;
    Platform::LogCapture log;
    World world("ar", "", 3, 1, 2);
    // StartTask runs the task up to its first wait, so the world is already full before a frame
    // has run.
    Platform::TaskHandle task =
        fixture.generator.StartTask(fixture.generator.CreateWorldFromSeed(world));
    // 3 by 2 chunks of 8 cells make 24 by 16 columns.
    for (int x = 0; x < 24; ++x) {
        for (int z = 0; z < 16; ++z) {
            Testing::ExpectColumn(
                world, x, z,
                {{BlockType::HardStone, 51}, {BlockType::Grass, 51}, {BlockType::Height, 255}});
        }
    }
    // The filling is done, but the task still waits for one frame before it ends.
    EXPECT_TRUE(task.IsRunning());
    fixture.engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_FALSE(fixture.generator.VoxelProps().has_value());
    EXPECT_FALSE(log.Contains("Creating World Data"));
}

TEST(GenerationTest, EveryGeneratorWritesEveryCellAndLogsItsStart) {
    // Fixes the random sequence, so each run of the test sees the same worlds.
    Platform::Random::SetSeed(11);
    // The parameter is `auto` because each generator gives the fixture a different type.
    auto check = [](auto& fixture, bool expectProps) {
        // Created anew for each generator, so the count of 1 below covers a single world.
        Platform::LogCapture log;
        fixture.generator.SetSeed("check");
        fixture.generator.SetDirtHeight(4);
        fixture.generator.SetWaterHeight(6);
        World world("all", "", 6, 4, 6);
        fixture.RunToEnd(fixture.generator.CreateWorldFromSeed(world));
        ExpectEveryCellWritten(world);
        EXPECT_EQ(log.Count(Platform::LogLevel::Info, "Creating World Data"), 1);
        ASSERT_EQ(fixture.generator.VoxelProps().has_value(), expectProps);
    };
    GeneratorFixture<SquareBlockTerrainGenerator> square;
    check(square, true);
    GeneratorFixture<PlaneTerrainGenerator> plane;
    check(plane, true);
    GeneratorFixture<FlatLandTerrainGenerator> flat;
    // A curve factor of 1 leaves the surface heights unscaled.
    flat.generator.TerrainCurve() = Constant(1);
    check(flat, true);
    GeneratorFixture<IsleTerrainGenerator> isle;
    isle.generator.TerrainCurve() = Constant(1);
    // The isle multiplies two curves, so its heights are halved here.
    isle.generator.TerrainCurveZ() = Constant(0.5f);
    check(isle, true);
}

TEST(GenerationTest, SquareBlockSurfaceNeverPassesTheTopLayer) {
    GeneratorFixture<SquareBlockTerrainGenerator> fixture;
    fixture.generator.SetSeed("summit");
    World world("summit", "", 8, 4, 8);
    fixture.RunToEnd(fixture.generator.CreateWorldFromSeed(world));
    // Recomputes the surfaces from the same seed, independently of the finished world.
    const SimplexNoise3D noise("summit");
    for (int x = 0; x < 64; ++x) {
        for (int z = 0; z < 64; ++z) {
            // The 32 is the world's height in cells, 4 chunks of 8, so the highest surface allowed
            // is 31.
            const int surface = fixture.generator.SurfaceHeight(noise.Height(x, z), 32);
            ASSERT_LE(surface, 31);
            // A negative surface lies below the world and has no cell to look up.
            if (surface >= 0) {
                ASSERT_EQ(world(x, surface, z).Type(), BlockType::Height) << x << " " << z;
            }
        }
    }
}

// A computed surface of 1 is raised to 2, so the marker may not appear at y = 1. The curve ends at
// 0.3 to push many columns into that range.
TEST(GenerationTest, FlatLandSurfaceIsNeverOne) {
    GeneratorFixture<FlatLandTerrainGenerator> fixture;
    fixture.generator.SetSeed("low");
    // Curves that squash the hills near 1 in many columns.
    fixture.generator.TerrainCurve() = Platform::Curve({{0, 0, 0, 0}, {1, 0.3f, 0, 0}});
    World world("low", "", 8, 1, 8);
    fixture.RunToEnd(fixture.generator.CreateWorldFromSeed(world));
    int grassAtOne = 0;
    for (int x = 0; x < 64; ++x) {
        for (int z = 0; z < 64; ++z) {
            EXPECT_NE(world(x, 1, z).Type(), BlockType::Height) << x << " " << z;
            // Adds 1 for each column with grass at y = 1, which is the column of surface 2.
            grassAtOne += world(x, 1, z).Type() == BlockType::Grass;
        }
    }
    // Without such a column the loop above would pass without having met the case.
    EXPECT_GT(grassAtOne, 0);
}

TEST(GenerationTest, DrawPropsWithoutPropsEndsAfterOneFrame) {
    GeneratorFixture<PlaneTerrainGenerator> fixture;
    World world("props", "", 2, 1, 2);
    Platform::LogCapture log;
    // No world has been generated yet, so there are no props to draw, and the task must still end
    // cleanly after its frame.
    EXPECT_EQ(fixture.RunToEnd(fixture.generator.DrawProps(world)), 1);
    // Now a world exists but its props are switched off; the result must be the same.
    fixture.generator.SetCreateProps(false);
    fixture.generator.SetDirtHeight(2);
    fixture.RunToEnd(fixture.generator.CreateWorldFromSeed(world));
    // Copies the bytes, so that the comparison at the end sees the state from before DrawProps.
    const std::vector<std::uint8_t> before(world.WorldInBytes().begin(),
                                           world.WorldInBytes().end());
    EXPECT_EQ(fixture.RunToEnd(fixture.generator.DrawProps(world)), 1);
    EXPECT_FALSE(log.Contains("Creating World Props"));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), world.WorldInBytes().begin()));
}

// The plane has trees as its one kind of prop here, hence one frame and two log lines.
TEST(GenerationTest, DrawPropsLogsAndDrawsEachKindInItsOwnFrame) {
    Platform::Random::SetSeed(5);
    GeneratorFixture<PlaneTerrainGenerator> fixture;
    fixture.generator.SetDirtHeight(2);
    World world("props", "", 4, 4, 4);
    fixture.RunToEnd(fixture.generator.CreateWorldFromSeed(world));
    const auto& trees = fixture.generator.VoxelProps()->at(VoxelProp::PropType::Tree);
    // An empty list would let the loop at the end pass without checking a tree.
    ASSERT_FALSE(trees->Position().empty());
    // Opened after generation, so that the log holds just what DrawProps writes.
    Platform::LogCapture log;
    EXPECT_EQ(fixture.RunToEnd(fixture.generator.DrawProps(world)), 1);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "Creating World Props");
    EXPECT_EQ(log.Lines()[1].text, "Creating Tree");
    for (const Vector3i& p : trees->Position()) {
        // Dirt height 2 puts the grass at y = 3. A tree's position is that ground block, and its
        // trunk starts one above.
        EXPECT_EQ(p.y, 3);
        EXPECT_EQ(world(p.x, p.y + 1, p.z).Type(), BlockType::Wood);
    }
}

TEST(GenerationTest, ComponentsAreRegisteredAndReadTheirFields) {
    Platform::ComponentRegistry registry;
    RegisterTerrainComponents(registry);
    for (const char* name :
         {"VoxelEngine.TerrainGenerator", "VoxelEngine.ARBlockTerrainGenerator",
          "VoxelEngine.FlatLandTerrainGenerator", "VoxelEngine.IsleTerrainGenerator",
          "VoxelEngine.PlaneTerrainGenerator", "VoxelEngine.SquareBlockTerrainGenerator",
          "VoxelEngine.TerrainGeneratorController"}) {
        EXPECT_TRUE(registry.Contains(name)) << name;
    }
    // Keys are the field names that VisitFields asks for; the second curve spells out its
    // tangents.
    const nlohmann::json fields = nlohmann::json::parse(R"({
        "_seed": "isle", "_dirtHeight": 7, "_waterHeight": 3, "_createProps": false,
        "_terrainCurve": {"keys": [{"time": 0, "value": 0.5}]},
        "_terrainCurveZ": {"keys": [{"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                                    {"time": 1, "value": 2,
                                     "inTangent": 2, "outTangent": 2}]}
    })");
    IsleTerrainGenerator isle;
    // The fields refer to no other objects, so an empty asset table and a lookup that finds
    // nothing are enough.
    Platform::JsonFieldReader reader(
        fields, Platform::AssetTable(), [](std::string_view) { return nullptr; }, "isle");
    isle.VisitFields(reader);
    // A field that was misspelt or of the wrong type should not slip through as a silent default.
    EXPECT_EQ(reader.Warnings(), 0);
    EXPECT_EQ(isle.Seed(), "isle");
    EXPECT_EQ(isle.DirtHeight(), 7);
    EXPECT_EQ(isle.WaterHeight(), 3);
    EXPECT_FALSE(isle.CreateProps());
    // With one key the value holds at other times too.
    EXPECT_FLOAT_EQ(isle.TerrainCurve().Evaluate(0.7f), 0.5f);
    // Both tangents equal the slope from (0, 0) to (1, 2), so the curve is a straight line and
    // gives 1 at 0.5.
    EXPECT_FLOAT_EQ(isle.TerrainCurveZ().Evaluate(0.5f), 1.0f);
}

}  // namespace
}  // namespace VoxelEngine
