/*
 * Checks BlockLighting against a second, simpler implementation on random worlds. The bytes drawn
 * from a seed are loaded into two LightingWorlds; each random update then runs on one through
 * PlainLighting and on the other through BlockLighting, height map first and flood second, because
 * the flood spreads the light that the height map leaves. After each update the source positions,
 * block types, light values and chunk events must agree, and no visited mark may remain. Both
 * worlds carry over from one update to the next, so later updates start from already edited light.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "render/BlockLighting.h"
#include "render/LightingWorld.h"
#include "voxel/BlockRules.h"
#include "voxel/WorldFileFormat.h"

namespace VoxelEngine {
namespace {

using BT = BlockType;

// The light update written plainly, step by step and block by block through the world
// accessor, with none of BlockLighting's shortcuts; both must leave the same blocks, bytes and
// dirty marks in the same order.
class PlainLighting {
public:
    void Update(World& world, const Vector3i& p, int spread) {
        UpdateHeightMap(world, p, spread);
        FloodArea(world, p, spread);
    }

    std::vector<Vector3i> sources;

private:
    static bool Through(BT t) { return BlockRules::IsTranslucent(t) || !BlockRules::IsSolid(t); }
    // WorldBound counts as open so that a solid block in the top layer, whose upper neighbour is
    // the sentinel, still covers its column. Otherwise a cave below it would be lit as if by the
    // sky.
    static bool Open(BT t) { return t == BT::Air || t == BT::Height || t == BT::WorldBound; }
    static bool Foliage(BT t) { return t >= BT::Foliage && t <= BT::RedFoliage; }
    static bool Passable(BT t) {
        const int v = static_cast<int>(t);
        return Foliage(t) || t == BT::Glass || (v >= 110 && v <= 248) || t == BT::Water ||
               t == BT::Air || t == BT::Height;
    }
    // A sentinel has no chunk and stands for many positions at once, so a write to it is dropped.
    static void Light(Block& b, int light) {
        if (b.GetChunk() != nullptr) {
            b.SetLight(light);
        }
    }
    static void Type(Block& b, BT type) {
        if (b.GetChunk() != nullptr) {
            b.SetType(type);
        }
    }

    // Scans each column from the top down. The square of spread s is reset on the way; the ring
    // one block wider is lit and marked again but keeps its old light where it is covered. With
    // p.x = 8 and s = 3, x runs over 4..12 and the reset over 5..11.
    void UpdateHeightMap(World& world, const Vector3i& p, int s) {
        sources.clear();
        std::vector<Block*> lamps;
        const int h = world.WorldVisibleSizeY();
        for (int wx = p.x - s - 1; wx <= p.x + s + 1; ++wx) {
            for (int wz = p.z - s - 1; wz <= p.z + s + 1; ++wz) {
                const bool inner = std::abs(wx - p.x) <= s && std::abs(wz - p.z) <= s;
                bool covered = false;
                for (int wy = h - 1; wy >= 0; --wy) {
                    Block& block = world(wx, wy, wz);
                    if (inner) {
                        Light(block, 0);
                    }
                    if (Through(block.Type())) {
                        if (!covered) {
                            Light(block, 255);
                        }
                        // A marker met on the way down is removed; if it stood in the right place,
                        // the solid block under it puts it back in the next step.
                        if (block.Type() == BT::Height) {
                            Type(block, BT::Air);
                        }
                        continue;
                    }
                    if (BlockRules::IsLightBlock(block.Type())) {
                        lamps.push_back(&block);
                        sources.push_back(block.Position());
                    }
                    Block& above = world(wx, wy + 1, wz);
                    // Only a block with an open cell above it covers the column. Stone right under
                    // water does not, so a cave below a lake still gets sky light.
                    if (Open(above.Type())) {
                        if (!covered) {
                            Type(above, BT::Height);
                            Light(above, 255);
                        }
                        covered = true;
                        // This sits outside the test for cover, so lava on the floor of a closed
                        // cave glows too.
                        if (block.Type() == BT::Lava) {
                            Light(block, 255);
                            Light(above, 255);
                        }
                    }
                }
            }
        }
        // The lamps wait until the scan is over: a cube lit earlier would be reset by the columns
        // still to come.
        for (Block* lamp : lamps) {
            SetBlockLight(world, *lamp);
        }
    }

    // Lights the water and open cells in a cube of five blocks a side, whatever stands between
    // them and the source. The dirty marks are set even where the light is already 255. The source
    // itself must belong to a chunk.
    static void SetBlockLight(World& world, Block& block) {
        Light(block, 255);
        block.GetChunk()->SetDirty();
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dz = -2; dz <= 2; ++dz) {
                    Block& near = world(block.Wx() + dx, block.Wy() + dy, block.Wz() + dz);
                    if (near.Type() == BT::Water || Open(near.Type())) {
                        Light(near, 255);
                        if (near.GetChunk() != nullptr) {
                            near.GetChunk()->SetDirty();
                        }
                    }
                }
            }
        }
    }

    static void FloodArea(World& world, const Vector3i& p, int s) {
        for (int wx = p.x - s - 1; wx <= p.x + s + 1; ++wx) {
            for (int wz = p.z - s - 1; wz <= p.z + s + 1; ++wz) {
                for (int wy = world.WorldVisibleSizeY() - 1; wy >= 0; --wy) {
                    Block& block = world(wx, wy, wz);
                    Flood(world, wx, wy, wz, block.Light(), &block);
                }
            }
        }
    }

    // Depth-first spread that loses 51 a step. A start cell, given as first, hands its light on
    // unchanged; any other cell is entered only if light - 51 beats what it has. From 255 the
    // steps give 204, 153 and 102; the next would be 51, which is below 52, so a path ends after
    // three cells.
    static void Flood(World& world, int x, int y, int z, int light, Block* first) {
        Block& block = first != nullptr ? *first : world(x, y, z);
        if (block.visited || !Passable(block.Type())) {
            return;
        }
        // Read before SetLight below, so the cell underneath is handed the old light, not the new
        // one.
        const int down = block.Light() >> (Foliage(block.Type()) ? 1 : 0);
        if (first == nullptr) {
            const int newLight = light - 51;
            if (newLight < 52 || newLight <= down) {
                return;
            }
            // Marks the current path so the recursion cannot turn back into it. The mark is
            // cleared on leaving, so another path may still bring more light. A start cell is not
            // marked and can be entered again.
            block.visited = true;
            block.SetLight(newLight);
            light = newLight;
        }
        Flood(world, x, y + 1, z, light, nullptr);
        Flood(world, x, y - 1, z, down, nullptr);
        Flood(world, x, y, z + 1, light, nullptr);
        Flood(world, x, y, z - 1, light, nullptr);
        Flood(world, x + 1, y, z, light, nullptr);
        Flood(world, x - 1, y, z, light, nullptr);
        block.visited = false;
    }
};

// Hills of dirt and stone with caves, lakes, trees, glass, models, lamps and lava, as world
// bytes for a box of the given size; the light bytes are random, as after many edits.
std::vector<std::uint8_t> RandomWorldBytes(const WorldFileHeader& box, std::mt19937& random) {
    const auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    std::uniform_int_distribution<int> light(Block::MinLight, Block::MaxLight);
    const BT scattered[] = {BT::Foliage,   BT::RedFoliage, BT::Glass, BT::ModelFill,
                            BT::DoorXEast, BT::Lamp,       BT::Light, BT::Lava,
                            BT::Water,     BT::Height,     BT::Bush,  BT::WindowXEast};
    std::uniform_int_distribution<int> pick(0, std::size(scattered) - 1);
    // For a sizeY of 9 the surface lies at 3..6; below 6 the range would be empty.
    std::uniform_int_distribution<int> surface(3, box.sizeY - 3);
    std::vector<std::uint8_t> bytes(box.BlockDataBytes());
    for (int x = 0; x < box.sizeX; ++x) {
        for (int z = 0; z < box.sizeZ; ++z) {
            const int top = surface(random);
            for (int y = 0; y < box.sizeY; ++y) {
                BT type = y < top ? (y < top - 2 ? BT::Stone : BT::Dirt) : BT::Air;
                if (y == top) {
                    type = chance(70) ? BT::Height : BT::Air;
                } else if (y < top && chance(20)) {
                    type = chance(70) ? BT::Air : BT::Water;
                }
                if (chance(8)) {
                    type = scattered[pick(random)];
                }
                // x runs fastest, then y, then z, with two bytes a cell: in a box of 16 a side,
                // (1, 2, 3) is cell 801, its type at byte 1602 and its light at 1603.
                const std::size_t i = x + box.sizeX * (y + static_cast<std::size_t>(box.sizeY) * z);
                bytes[2 * i] = static_cast<std::uint8_t>(type);
                bytes[2 * i + 1] = static_cast<std::uint8_t>(light(random));
            }
        }
    }
    return bytes;
}

// Random updates, some reaching past the world's sides, on two copies of a random world.
void ExpectSameUpdates(const WorldFileHeader& box, unsigned seed) {
    std::mt19937 random(seed);
    const std::vector<std::uint8_t> bytes = RandomWorldBytes(box, random);
    LightingWorld plain;
    LightingWorld fast;
    plain.Load(box, bytes);
    fast.Load(box, bytes);
    // Recording starts after the load, so the lists hold what the updates cause. They are not
    // cleared in between: each comparison covers all updates so far.
    std::vector<std::string>& plainEvents = plain.RecordChunkEvents();
    std::vector<std::string>& fastEvents = fast.RecordChunkEvents();
    PlainLighting reference;
    std::uniform_int_distribution<int> coordinate(-3, 22);
    std::uniform_int_distribution<int> spread(0, 7);
    for (int update = 0; update < 6; ++update) {
        const Vector3i p{coordinate(random), coordinate(random), coordinate(random)};
        const int s = spread(random);
        SCOPED_TRACE(testing::Message() << "update at " << p.ToString() << " spread " << s);
        reference.Update(plain.Get(), p, s);
        BlockLighting::UpdateHeightMap(fast.Get(), p, s);
        BlockLighting::LightningFloodArea(fast.Get(), p, s);

        // The two worlds own different Block objects, so the sources are compared by position.
        std::vector<Vector3i> sources;
        for (const Block* block : BlockLighting::LightBlocks()) {
            sources.push_back(block->Position());
        }
        EXPECT_EQ(sources, reference.sources);
        // A mismatch ends the run for this seed, because further updates would start from two
        // different worlds.
        ASSERT_EQ(fast.Mismatches([&](int x, int y, int z) {
            return Cell{plain(x, y, z).Type(), plain(x, y, z).Light()};
        }),
                  "");
        ASSERT_EQ(fastEvents, plainEvents);
        EXPECT_EQ(fast.VisitedCount(), 0);
    }
}

TEST(BlockLightingReferenceTest, UpdatesMatchThePlainStepByStepUpdate) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ExpectSameUpdates({16, 16, 16}, seed);
    }
}

// A loaded world may declare another size than its grid: past the box the world-bound
// sentinel, inside the box but past the grid the unknown one.
TEST(BlockLightingReferenceTest, UpdatesMatchWhereTheWorldBoxAndTheGridDiffer) {
    const WorldFileHeader boxes[] = {{20, 12, 14}, {13, 21, 19}, {16, 9, 16}};
    for (const WorldFileHeader& box : boxes) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << "box " << box.sizeX << " " << box.sizeY << " "
                                            << box.sizeZ << ", seed " << seed);
            ExpectSameUpdates(box, seed);
        }
    }
}

}  // namespace
}  // namespace VoxelEngine
