/*
 * Checks which block and light each terrain generator puts at each height of a single column, and
 * how noise and curves become a surface height. The column tests build a small world, call
 * CreateColumn from the bottom up for one x and z, and compare the result with a list that starts
 * at y = 0. Cells above the end of a list must be lit air. Where caves can occur, the expected
 * list is computed from the same noise seed as the generator's, so both must use Seed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "terrain/ARBlockTerrainGenerator.h"
#include "terrain/FlatLandTerrainGenerator.h"
#include "terrain/GeneratorFixture.h"
#include "terrain/IsleTerrainGenerator.h"
#include "terrain/PlaneTerrainGenerator.h"
#include "terrain/SimplexNoise3D.h"
#include "terrain/SquareBlockTerrainGenerator.h"

namespace VoxelEngine {
namespace {

using Testing::ExpectColumn;
using Testing::Expected;
using Testing::GeneratorFixture;

// Solid blocks and cave air carry light 51, while the Height marker at the surface carries 255,
// like the open air above it.
constexpr Expected HardStone = {BlockType::HardStone, 51};
constexpr Expected Dirt = {BlockType::Dirt, 51};
constexpr Expected Grass = {BlockType::Grass, 51};
constexpr Expected Stone = {BlockType::Stone, 51};
constexpr Expected Lava = {BlockType::Lava, 51};
constexpr Expected Sand = {BlockType::Sand, 51};
constexpr Expected Height = {BlockType::Height, 255};
constexpr Expected CaveAir = {BlockType::Air, 51};

// The x and z differ, so a rule that swapped the two would read another noise value in the cave
// bands.
constexpr int ColumnX = 3;
constexpr int ColumnZ = 5;
const char* const Seed = "Tarrowind";

// Calls the generator's column rule for y = 0 .. 31 of one column of a world one chunk wide.
template <class Generator>
void FillColumn(Generator& generator, World& world, int surfaceHeight) {
    // Goes upward from 0, so the cells below are already written when a cell's rule runs.
    for (int y = 0; y < world.WorldVisibleSizeY(); ++y) {
        generator.CreateColumn(world, ColumnX, y, ColumnZ, surfaceHeight);
    }
}

// Stone where the cell is solid, cave air where its density is 0, for y = bottom .. top.
std::vector<Expected> CaveBand(int top, int bottom = 2) {
    // Must be built from the seed given to the generator under test, or the caves would lie
    // elsewhere.
    const SimplexNoise3D noise(Seed);
    std::vector<Expected> band;
    for (int y = bottom; y <= top; ++y) {
        band.push_back(noise.GetDensity({ColumnX, y, ColumnZ}) > 0 ? Stone : CaveAir);
    }
    // Entry 0 stands for y = bottom, so the caller has to put exactly `bottom` entries in front of
    // it. With the default of 2 these are Lava and Stone.
    return band;
}

// Puts the parts end to end; the position in the result is the height, so the length of each part
// matters.
std::vector<Expected> Join(std::vector<std::vector<Expected>> parts) {
    std::vector<Expected> joined;
    for (const auto& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// The Height marker sits at y = surface with grass right below it, and dirt fills the space down
// to the hard stone at 0.
TEST(ColumnRuleTest, FlatLand) {
    struct Case {
        int surface;
        std::vector<Expected> column;
    };
    // With surface 5, dirt is at 1 to 3, grass at 4 and the marker at 5. A surface of 0 or less
    // leaves just the bottom stone. Surface 31 still fits its marker into the 32 layers, but 40
    // lies above them, so the column is dirt up to the top.
    const std::vector<Case> cases = {
        {5, {HardStone, Dirt, Dirt, Dirt, Grass, Height}},
        {2, {HardStone, Grass, Height}},
        {0, {HardStone}},
        {-4, {HardStone}},
        {31, Join({{HardStone}, std::vector<Expected>(29, Dirt), {Grass, Height}})},
        {40, Join({{HardStone}, std::vector<Expected>(31, Dirt)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "surface " << c.surface);
        GeneratorFixture<FlatLandTerrainGenerator> fixture;
        // One chunk wide and four high; a chunk has 8 cells a side, which gives 32 layers.
        World world("rules", "", 1, 4, 1);
        FillColumn(fixture.generator, world, c.surface);
        ExpectColumn(world, ColumnX, ColumnZ, c.column);
    }
}

// Above lava and stone comes a band that caves may cut, then two dirt layers, the top block and
// the marker.
TEST(ColumnRuleTest, SquareBlock) {
    struct Case {
        int surface;
        int dirtHeight;
        std::vector<Expected> column;
    };
    // For surface 12 the caves end at y = 8, dirt is at 9 and 10, the top block at 11 and the
    // marker at 12. That top block is grass while its y is at least the dirt height: 11 keeps
    // grass, 12 turns it into dirt. With surface 4 there is no room for a cave band, and with
    // surface 1 lava and stone take the place of the marker.
    const std::vector<Case> cases = {
        {12, 0, Join({{Lava, Stone}, CaveBand(8), {Dirt, Dirt, Grass, Height}})},
        {12, 11, Join({{Lava, Stone}, CaveBand(8), {Dirt, Dirt, Grass, Height}})},
        {12, 12, Join({{Lava, Stone}, CaveBand(8), {Dirt, Dirt, Dirt, Height}})},
        {31, 0, Join({{Lava, Stone}, CaveBand(27), {Dirt, Dirt, Grass, Height}})},
        {4, 0, {Lava, Stone, Dirt, Grass, Height}},
        {1, 0, {Lava, Stone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "surface " << c.surface << ", dirt " << c.dirtHeight);
        GeneratorFixture<SquareBlockTerrainGenerator> fixture;
        // The seed and dirt height have to be set before FillColumn, because CreateColumn depends
        // on them.
        fixture.generator.SetSeed(Seed);
        fixture.generator.SetDirtHeight(c.dirtHeight);
        World world("rules", "", 1, 4, 1);
        FillColumn(fixture.generator, world, c.surface);
        ExpectColumn(world, ColumnX, ColumnZ, c.column);
    }
}

// A surface at or below the water height gives the fixed low column of hard stone, sand, water and
// marker; a higher one follows the lava and stone layout.
TEST(ColumnRuleTest, Isle) {
    const Expected Water = {BlockType::Water, 255};
    struct Case {
        int surface;
        int waterHeight;
        int dirtHeight;
        std::vector<Expected> column;
    };
    // In the row with surface and water 9, the low layers take y = 0 to 3, so the cave band is
    // just 4 and 5, followed by dirt at 6 and 7, grass at 8 and the marker at 9. In the row with
    // water 11 the top block of surface 12 is itself at y = 11, which makes it sand.
    const std::vector<Case> cases = {
        // Low columns: sand under lit water, whatever the surface.
        {3, 5, 0, {HardStone, Sand, Water, Height}},
        {5, 5, 0, {HardStone, Sand, Water, Height, Grass, Height}},
        {-2, 0, 0, {HardStone, Sand, Water, Height}},
        {9, 9, 0,
         Join({{HardStone, Sand, Water, Height}, CaveBand(5, 4), {Dirt, Dirt, Grass, Height}})},
        {12, 2, 0, Join({{Lava, Stone}, CaveBand(8), {Dirt, Dirt, Grass, Height}})},
        // Below the dirt height the top is dirt, or sand right above the water.
        {12, 2, 20, Join({{Lava, Stone}, CaveBand(8), {Dirt, Dirt, Dirt, Height}})},
        {12, 11, 20, Join({{Lava, Stone}, CaveBand(8), {Dirt, Dirt, Sand, Height}})},
        {40, 2, 0, Join({{Lava, Stone}, CaveBand(31)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "surface " << c.surface << ", water " << c.waterHeight
                                        << ", dirt " << c.dirtHeight);
        GeneratorFixture<IsleTerrainGenerator> fixture;
        fixture.generator.SetSeed(Seed);
        fixture.generator.SetWaterHeight(c.waterHeight);
        fixture.generator.SetDirtHeight(c.dirtHeight);
        World world("rules", "", 1, 4, 1);
        FillColumn(fixture.generator, world, c.surface);
        ExpectColumn(world, ColumnX, ColumnZ, c.column);
    }
}

// The dirt height alone shapes this column: grass lies one above it and the marker two above it.
TEST(ColumnRuleTest, PlaneIgnoresTheSurfaceHeight) {
    struct Case {
        int dirtHeight;
        std::vector<Expected> column;
    };
    // Dirt height 3 puts dirt at 2 and 3, grass at 4 and the marker at 5. With 0 the grass would
    // fall on y = 1, but the stone there wins and the marker follows at 2.
    const std::vector<Case> cases = {
        {3, {Lava, Stone, Dirt, Dirt, Grass, Height}},
        {1, {Lava, Stone, Grass, Height}},
        {0, {Lava, Stone, Height}},
        {6, {Lava, Stone, Dirt, Dirt, Dirt, Dirt, Dirt, Grass, Height}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dirt " << c.dirtHeight);
        // Surfaces inside, below and above the world must all give the same column.
        for (int surface : {4, -7, 50}) {
            GeneratorFixture<PlaneTerrainGenerator> fixture;
            fixture.generator.SetDirtHeight(c.dirtHeight);
            World world("rules", "", 1, 4, 1);
            FillColumn(fixture.generator, world, surface);
            ExpectColumn(world, ColumnX, ColumnZ, c.column);
        }
    }
}

TEST(ColumnRuleTest, ARBlockLayers) {
    GeneratorFixture<ARBlockTerrainGenerator> fixture;
    World world("rules", "", 1, 4, 1);
    for (int y = 0; y < world.WorldVisibleSizeY(); ++y) {
        // This generator's column rule is called without a surface height.
        fixture.generator.CreateColumn(world, ColumnX, y, ColumnZ);
    }
    ExpectColumn(world, ColumnX, ColumnZ, {HardStone, Grass, Height});
}

TEST(SurfaceHeightTest, RoundsHalvesToEvenAndAppliesEachGeneratorsRule) {
    struct Case {
        float noise;
        float curveX;
        float curveZ;
        int flatLand;
        int isle;
        int squareBlock;
    };
    // H × 50 + 10 is an exact half for every noise value here.
    const Case cases[] = {
        {0.25f, 1, 1, 45, 45, 22},    {0.23f, 1, 1, 43, 43, 22},    {0.01f, 1, 1, 21, 21, 10},
        {0.03f, 1, 1, 23, 23, 12},    {0.41f, 1, 1, 61, 61, 30},    {0.43f, 1, 1, 63, 63, 31},
        {0.75f, 1, 1, 95, 95, 31},    {-0.25f, 1, 1, -5, -5, -2},   {0.0f, 0.125f, 1, 2, 2, 10},
        {0.0f, 0.175f, 1, 4, 4, 10},  {0.0f, 0.05f, 1, 2, 1, 10},   {0.0f, 0.0f, 1, 0, 0, 10},
        {-0.2f, 0.5f, 0.5f, 0, 0, 0}, {0.0f, 0.5f, 0.1f, 2, 1, 10},
    };
    // The first row has 0.25 × 50 + 10 = 22.5, which rounds to the even 22 for the square blocks;
    // the other two expect twice the unrounded sum, 45. With noise 0 and curve 0.125 that is 20 ×
    // 0.125 = 2.5, rounded to 2. Where the result is 1, as with curve 0.05, the flat land expects
    // 2 and the isle keeps 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.noise << " " << c.curveX << " " << c.curveZ);
        EXPECT_EQ(FlatLandTerrainGenerator::SurfaceHeight(c.noise, c.curveX, c.curveZ), c.flatLand);
        EXPECT_EQ(IsleTerrainGenerator::SurfaceHeight(c.noise, c.curveX, c.curveZ), c.isle);
        GeneratorFixture<SquareBlockTerrainGenerator> fixture;
        // Takes the world height instead of curves and stops at its top layer: noise 0.43 gives
        // 31.5, which rounds to 32 and is cut to 31.
        EXPECT_EQ(fixture.generator.SurfaceHeight(c.noise, 32), c.squareBlock);
    }
}

}  // namespace
}  // namespace VoxelEngine
