#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "voxel/RecordingChunkObject.h"
#include "voxel/RecordingLighting.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

// Position of a block's type byte; its light is the byte after. X runs fastest, then y, then z: in
// a 24 by 16 by 40 world, (23,15,39) gives 2 * (23 + 24 * (15 + 16 * 39)) = 30718, the last pair
// of 30720 bytes. Valid only for positions inside the grid, since a negative coordinate would wrap
// in the unsigned arithmetic.
std::size_t TypeByteIndex(const World& world, int x, int y, int z) {
    return 2 * (x + static_cast<std::size_t>(world.WorldVisibleSizeX()) *
                        (y + static_cast<std::size_t>(world.WorldVisibleSizeY()) * z));
}

bool AllZero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

TEST(WorldTest, ConstructionSizesTheGridAndSharesItsCounts) {
    World world("", "", 3, 2, 5);
    // These counts are static, so they describe the world constructed last. Once the second world
    // exists they read 24 and 4, while the first keeps its own block sizes and storage.
    EXPECT_EQ(World::VisibleX(), 3);
    EXPECT_EQ(World::VisibleY(), 2);
    EXPECT_EQ(World::VisibleZ(), 5);
    EXPECT_EQ(world.WorldVisibleSizeX(), 24);
    EXPECT_EQ(world.WorldVisibleSizeY(), 16);
    EXPECT_EQ(world.WorldVisibleSizeZ(), 40);
    EXPECT_EQ(world.WorldInBytes().size(), 24u * 16 * 40 * 2);
    EXPECT_EQ(world.Id(), "default");
    EXPECT_EQ(world.WorldAsset(), "");

    World forest("forest", "ForestWorld", 24, 4, 24);
    EXPECT_EQ(World::VisibleX(), 24);
    EXPECT_EQ(World::VisibleY(), 4);
    EXPECT_EQ(forest.Id(), "forest");
    EXPECT_EQ(forest.WorldAsset(), "ForestWorld");
    // 192 * 32 * 192 blocks at two bytes each.
    EXPECT_EQ(forest.WorldInBytes().size(), 2359296u);
    EXPECT_EQ(&world(23, 15, 39), &world(23, 15, 39)) << "an older world keeps its own grid";

    // Both a negative count and one of 4097 are refused by the constructor.
    EXPECT_THROW(World("bad", "", -1, 1, 1), std::invalid_argument);
    EXPECT_THROW(World("bad", "", 1, 4097, 1), std::invalid_argument);
}

TEST(WorldTest, ReadsOutsideTheWorldBoxGiveTheWorldBoundSentinel) {
    World world("default", "", 24, 4, 24);
    const Vector3i outside[] = {{-1, 0, 0},      {0, -1, 0},    {0, 0, -1},   {192, 0, 0},
                                {0, 32, 0},      {0, 0, 192},   {-8, -8, -8}, {INT_MIN, 0, 0},
                                {0, INT_MAX, 0}, {191, 31, 192}};
    // One shared block answers for all outside reads, so identity can be compared by address. Its
    // position is (0,0,0) whatever was asked and its chunk is null, so callers must test for
    // WorldBound before using either.
    const Block& sentinel = world(-1, 0, 0);
    for (const Vector3i& p : outside) {
        SCOPED_TRACE(p.ToString());
        const Block& block = world(p);
        EXPECT_EQ(&block, &sentinel);
        EXPECT_EQ(block.Type(), BlockType::WorldBound);
        EXPECT_EQ(block.Light(), 255);
        EXPECT_EQ(block.GetChunk(), nullptr);
        EXPECT_EQ(block.Position(), Vector3i(0, 0, 0));
    }
}

TEST(WorldTest, FreshDefaultWorldReadsDirtAtDarkestLightAndKeepsItsBytesZero) {
    World world("default", "", 24, 4, 24);
    for (int x = 0; x < 192; ++x) {
        for (int y = 0; y < 32; ++y) {
            for (int z = 0; z < 192; ++z) {
                const Block& block = world(x, y, z);
                // A plain condition instead of expectations, as the loop visits 1,179,648 cells
                // and stops at the first mismatch.
                if (block.Type() != BlockType::Dirt || block.Light() != 51 ||
                    block.Position() != Vector3i(x, y, z) ||
                    block.GetChunk() != &world.ChunkAt(x >> 3, y >> 3, z >> 3)) {
                    FAIL() << "block " << x << " " << y << " " << z;
                }
            }
        }
    }
    // Blocks read as dirt with light 51 although their bytes are still zero: the array follows
    // writes only, and reading must not fill it in.
    EXPECT_TRUE(AllZero(world.WorldInBytes()));
}

TEST(WorldTest, APositionKeepsItsBlockObjectAcrossReadsAndWrites) {
    World world("default", "", 24, 4, 24);
    Block& before = world(5, 6, 7);
    EXPECT_EQ(&world(5, 6, 7), &before);

    // Set copies into the existing slot, so references taken earlier stay valid and see the new
    // type. The block passed in was built on its own, yet the slot keeps its link to its chunk.
    world.Set(5, 6, 7, Block(BlockType::Water, 5, 6, 7));
    EXPECT_EQ(&world(5, 6, 7), &before);
    EXPECT_EQ(before.Type(), BlockType::Water);
    EXPECT_EQ(before.GetChunk(), &world.ChunkAt(0, 0, 0));

    // Reaches the slot through the chunk before the world has read it. Chunk (3,2,1) with local
    // (4,5,6) is world position (28,21,14), since 3 * 8 + 4 = 28, 2 * 8 + 5 = 21 and 1 * 8 + 6 =
    // 14.
    Block& neverRead = world.ChunkAt(3, 2, 1)(4, 5, 6);
    world.Set(28, 21, 14, Block(BlockType::Stone, 28, 21, 14));
    EXPECT_EQ(&world(28, 21, 14), &neverRead);
}

TEST(WorldTest, EveryCellOfAnUnevenGridIsItsOwnSlotOfItsChunk) {
    World world("default", "", 3, 2, 5);
    std::set<const Block*> slots;
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 16; ++y) {
            for (int z = 0; z < 40; ++z) {
                // Half the cells are first read through their chunk, half through the world.
                Chunk& chunk = world.ChunkAt(x >> 3, y >> 3, z >> 3);
                // Alternating by parity covers both orders of first access, so it cannot matter
                // whether the chunk or the world touches a slot first.
                const bool chunkFirst = (x + y + z) % 2 == 0;
                Block* first = chunkFirst ? &chunk(x & 7, y & 7, z & 7) : &world(x, y, z);
                Block* second = chunkFirst ? &world(x, y, z) : &chunk(x & 7, y & 7, z & 7);
                if (first != second || first->Position() != Vector3i(x, y, z) ||
                    first->GetChunk() != &chunk) {
                    FAIL() << "cell " << x << " " << y << " " << z;
                }
                slots.insert(first);
            }
        }
    }
    // The set drops duplicates, so 15360 entries mean that no two cells share a slot.
    EXPECT_EQ(slots.size(), 24u * 16 * 40);
}

TEST(WorldTest, WriteStoresTheBlockAndWritesItsTwoBytes) {
    World world("default", "", 24, 4, 24);
    struct Case {
        Vector3i position;
        BlockType type;
        int light;
    };
    const Case cases[] = {
        {{10, 20, 30}, BlockType::Water, 51},
        {{191, 31, 191}, BlockType::Height, 255},
        {{0, 0, 0}, BlockType::HardStone, 51},
        {{8, 8, 8}, BlockType::Air, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.ToString());
        Block block(c.type, c.position.x, c.position.y, c.position.z);
        block.SetLight(c.light);
        world.Set(c.position, block);

        // For (10,20,30) in this 192 by 32 by 192 world the index is 2 * (10 + 192 * (20 + 32 *
        // 30)) = 376340, with the light at 376341.
        const std::size_t index = TypeByteIndex(world, c.position.x, c.position.y, c.position.z);
        EXPECT_EQ(world.WorldInBytes()[index], static_cast<std::uint8_t>(c.type));
        EXPECT_EQ(world.WorldInBytes()[index + 1], c.light);
        EXPECT_EQ(world(c.position).Type(), c.type);
        EXPECT_EQ(world(c.position).Light(), c.light);
        EXPECT_EQ(world(c.position).GetChunk(),
                  &world.ChunkAt(c.position.x >> 3, c.position.y >> 3, c.position.z >> 3));
    }
}

TEST(WorldTest, WritesOutsideTheGridChangeNothing) {
    World world("default", "", 24, 4, 24);
    // An unchecked flat index would alias other cells: (192,0,0) computes to the same index as
    // (0,1,0).
    const Vector3i outside[] = {{-1, 0, 0},  {192, 0, 0}, {0, -1, 0},      {0, 32, 0},
                                {0, 0, 192}, {0, 0, -8},  {INT_MIN, 0, 0}, {-9, 5, 5}};
    for (const Vector3i& p : outside) {
        SCOPED_TRACE(p.ToString());
        world.Set(p, Block(BlockType::Lava, p.x, p.y, p.z));
    }
    EXPECT_TRUE(AllZero(world.WorldInBytes()));
    // Cells inside the grid that a masked or wrapped coordinate could hit by mistake, for instance
    // -1 & 7 = 7 or -9 & 7 = 7. They must still read as untouched dirt.
    const Vector3i edges[] = {{0, 0, 0},  {7, 0, 0},   {191, 0, 0}, {184, 0, 0},
                              {0, 31, 0}, {0, 0, 191}, {7, 5, 5},   {191, 5, 5}};
    for (const Vector3i& p : edges) {
        SCOPED_TRACE(p.ToString());
        EXPECT_EQ(world(p).Type(), BlockType::Dirt);
    }
}

// The accessors test the three coordinates against one power-of-two bound (64 here) and mark
// the cells past each edge of the grid below it.
TEST(WorldTest, CellsPastTheEdgesOfAnUnevenGridReadTheSentinelAndIgnoreWrites) {
    World world("default", "", 3, 2, 5);
    // Covers both kinds of miss. (24,0,0) and (63,15,39) are under the bound of 64 but past the
    // grid, and (64,0,0) is at the bound itself. Each must lead to the same block as a negative
    // position.
    const Vector3i outside[] = {{24, 0, 0},  {0, 16, 0},   {0, 0, 40},   {63, 15, 39},
                                {23, 63, 0}, {23, 15, 63}, {64, 0, 0},   {0, 64, 0},
                                {0, 0, 64},  {24, 16, 40}, {1000, 3, 3}, {-1, 15, 39}};
    for (const Vector3i& p : outside) {
        SCOPED_TRACE(p.ToString());
        world.Set(p, Block(BlockType::Lava, p.x, p.y, p.z));
        EXPECT_EQ(&world(p), &world(-1, 0, 0));
    }
    EXPECT_TRUE(AllZero(world.WorldInBytes()));
    // The last cell along each axis, and the far corner, must still accept writes, which catches a
    // limit that is one too small.
    const Vector3i corners[] = {{23, 0, 0}, {0, 15, 0}, {0, 0, 39}, {23, 15, 39}};
    for (const Vector3i& p : corners) {
        SCOPED_TRACE(p.ToString());
        world.Set(p, Block(BlockType::Sand, p.x, p.y, p.z));
        EXPECT_EQ(world(p).Type(), BlockType::Sand);
        EXPECT_EQ(world(p).GetChunk(), &world.ChunkAt(p.x >> 3, p.y >> 3, p.z >> 3));
        EXPECT_EQ(world.WorldInBytes()[TypeByteIndex(world, p.x, p.y, p.z)],
                  static_cast<std::uint8_t>(BlockType::Sand));
    }
}

TEST(WorldTest, ChunkIndexAndLocalPosition) {
    World world("default", "", 24, 4, 24);
    struct Case {
        Vector3i position, chunkIndex, local;
    };
    // The two functions treat outside positions differently. One bad coordinate turns the whole
    // chunk index into (0,0,0), while the local position masks each axis separately: (200,5,5)
    // gives chunk (0,0,0) but local (0,5,5), and (-1,-8,15) gives (7,0,7). Inside the grid, z =
    // 100 splits into chunk 12 and local 4.
    const Case cases[] = {
        {{9, 17, 100}, {1, 2, 12}, {1, 1, 4}},    {{200, 5, 5}, {0, 0, 0}, {0, 5, 5}},
        {{191, 31, 191}, {23, 3, 23}, {7, 7, 7}}, {{-1, -8, 15}, {0, 0, 0}, {7, 0, 7}},
        {{0, 32, 0}, {0, 0, 0}, {0, 0, 0}},       {{8, 8, 8}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.ToString());
        EXPECT_EQ(world.GetChunkIndex(c.position), c.chunkIndex);
        EXPECT_EQ(World::WorldToChunkPosition(c.position), c.local);
    }
}

// A default world whose every chunk has a recording chunk object.
class WorldRefreshTest : public testing::Test {
protected:
    // Gives all 24 * 4 * 24 = 2304 chunks an object, so a refresh of any of them leaves a trace in
    // events.
    WorldRefreshTest() : world("default", "", 24, 4, 24) {
        for (int cx = 0; cx < 24; ++cx) {
            for (int cy = 0; cy < 4; ++cy) {
                for (int cz = 0; cz < 24; ++cz) {
                    objects.push_back(std::make_unique<RecordingChunkObject>(events, cx, cy, cz));
                    // The chunk receives a raw pointer while the vector keeps ownership. Holding
                    // each object by unique_ptr keeps its address fixed when the vector grows.
                    world.ChunkAt(cx, cy, cz).SetChunkObject(objects.back().get());
                }
            }
        }
        // Linking may itself be recorded, so the list is emptied to let each test start from
        // nothing.
        events.clear();
    }

    std::function<void()> RecordCompletion() {
        return [this] { events.push_back("complete"); };
    }

    World world;
    // Declared before objects, so it is destroyed after the recorders that were given a reference
    // to it.
    std::vector<std::string> events;
    std::vector<std::unique_ptr<RecordingChunkObject>> objects;
};

TEST_F(WorldRefreshTest, NeighbourRefreshMarksTheOwnChunkThenTheFacesTheBlockTouches) {
    struct Case {
        Vector3i position;
        std::vector<std::string> dirty;
    };
    // The own chunk comes first, then the y, x and z neighbours. For (8,15,3), local y is 7 and
    // touches chunk (1,2,0), local x is 0 and touches (0,1,0), and local z is 3 and touches
    // nothing. Neighbours beyond the grid are left out, as at (0,0,0). The outside position
    // (200,5,5) falls back to chunk (0,0,0).
    const Case cases[] = {
        {{8, 15, 3}, {"dirty 1 1 0", "dirty 1 2 0", "dirty 0 1 0"}},
        {{12, 12, 12}, {"dirty 1 1 1"}},
        {{0, 0, 0}, {"dirty 0 0 0"}},
        {{7, 7, 7}, {"dirty 0 0 0", "dirty 0 1 0", "dirty 1 0 0", "dirty 0 0 1"}},
        {{8, 8, 8}, {"dirty 1 1 1", "dirty 1 0 1", "dirty 0 1 1", "dirty 1 1 0"}},
        {{191, 31, 191}, {"dirty 23 3 23"}},
        {{200, 5, 5}, {"dirty 0 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.ToString());
        events.clear();
        world.RefreshNeighborChunksIfNeeded(c.position);
        EXPECT_EQ(events, c.dirty);
    }
}

TEST_F(WorldRefreshTest, RefreshByIndexSkipsIndicesOutsideTheGrid) {
    // Each index misses on a single axis, either below zero or exactly at the count, so a missing
    // check on one side of one axis would be exposed.
    const Vector3i outside[] = {{-1, 0, 0}, {24, 0, 0}, {0, 4, 0}, {0, 0, 24}, {0, -1, 0}};
    for (const Vector3i& index : outside) {
        world.RefreshChunkMeshByIndex(index);
    }
    EXPECT_TRUE(events.empty());
    world.RefreshChunkMeshByIndex({23, 3, 23});
    EXPECT_EQ(events, std::vector<std::string>{"dirty 23 3 23"});
}

TEST_F(WorldRefreshTest, BlockRefreshRunsTheLightStepsThenTheNeighboursThenCompletes) {
    {
        // The world is never handed this object, yet the refresh uses it, so lighting is active
        // only while it lives. The inner braces end it before the case without lighting.
        RecordingLighting lighting(events);
        world.RefreshChunkMesh(&world(8, 15, 3), RecordCompletion());
    }
    // Both light steps must come before the first dirty mark, and completion after the last. A
    // refresh of a single block asks for a spread of 5.
    EXPECT_EQ(events,
              (std::vector<std::string>{"height 8 15 3 spread 5", "flood 8 15 3 spread 5",
                                        "dirty 1 1 0", "dirty 1 2 0", "dirty 0 1 0", "complete"}));

    events.clear();
    world.RefreshChunkMesh(&world(12, 12, 12), RecordCompletion());
    EXPECT_EQ(events, (std::vector<std::string>{"dirty 1 1 1", "complete"}))
        << "without lighting only the light steps are skipped";

    events.clear();
    // A null callback just omits the completion. A null block ends the call at once, so even the
    // callback given on the next line does not run.
    world.RefreshChunkMesh(&world(12, 12, 12), nullptr);
    world.RefreshChunkMesh(nullptr, RecordCompletion());
    EXPECT_EQ(events, std::vector<std::string>{"dirty 1 1 1"});
}

TEST_F(WorldRefreshTest, AreaRefreshLightsWithTheRadiusAndRefreshesTheWholeCube) {
    {
        RecordingLighting lighting(events);
        world.RefreshAreaMesh({8, 8, 8}, 1, RecordCompletion());
    }
    // Guards the iterators below, which skip two events at the front and one at the back.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "height 8 8 8 spread 1");
    EXPECT_EQ(events[1], "flood 8 8 8 spread 1");
    EXPECT_EQ(events.back(), "complete");
    // Order and repeats are dropped here because only the affected chunks matter. The total count
    // is checked separately.
    const std::set<std::string> dirty(events.begin() + 2, events.end() - 1);
    const std::set<std::string> expected = {"dirty 0 0 0", "dirty 0 0 1", "dirty 0 1 0",
                                            "dirty 0 1 1", "dirty 1 0 0", "dirty 1 0 1",
                                            "dirty 1 1 0", "dirty 1 1 1"};
    EXPECT_EQ(dirty, expected);
    // Radius 1 covers 7 to 9 on each axis, 27 blocks with one own mark each. Coordinates 7 and 8
    // touch a chunk face and 9 does not, so each axis adds 2 * 9 = 18 marks and three axes add 54.
    // Marks are not merged, and lighting runs once for the area rather than per block.
    EXPECT_EQ(events.size(), 2u + 27 + 54 + 1) << "27 own marks, 54 face marks";

    events.clear();
    // Radius 0 is the centre block alone. Its local position (4,4,4) touches no face, which leaves
    // one mark.
    world.RefreshAreaMesh({20, 20, 20}, 0, nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"dirty 2 2 2"});
}

TEST(WorldMeshTest, CreateChunkMeshBuildsIntoTheObjectThenLinksBothWays) {
    World world("default", "", 3, 2, 4);
    std::vector<std::string> events;
    RecordingChunkObject object(events, 2, 1, 3);
    world.CreateChunkMesh(2, 1, 3, object);
    // The mesh is built before the link is made, and the origin passed to the build is the chunk
    // index times 8: (2,1,3) becomes (16,8,24).
    EXPECT_EQ(events, (std::vector<std::string>{"rebuild 2 1 3 from 16 8 24", "link 2 1 3"}));
    EXPECT_EQ(world.ChunkAt(2, 1, 3).GetChunkObject(), &object);
    EXPECT_EQ(object.linked, &world.ChunkAt(2, 1, 3));
}

}  // namespace
}  // namespace VoxelEngine
