/*
 * Checks the default world's block list against the block type table and the rules for furniture.
 * The fixture loads the JSON anew for each test and indexes it by type into two maps, one of
 * counts and one of borrowed record pointers; the tests then look records up there by type. Both
 * maps stay empty when the load fails, so each test first asserts that the list exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "support/ContentFile.h"
#include "voxel/BlockBaseList.h"
#include "voxel/BlockRecords.h"
#include "voxel/BlockRules.h"
#include "voxel/VoxelAssetLoader.h"

namespace VoxelEngine {
namespace {

// Accepts UVs that are the origin of a tile on a grid eight tiles wide, where a tile measures
// 0.125. 0.375 / 0.125 = 3 passes, 0.4 gives 3.2 and fails, and 1.0 fails because a tile starting
// there would lie past the edge. The tolerance absorbs float rounding.
bool OnTileGrid(const glm::vec2& uv) {
    for (float value : {uv.x, uv.y}) {
        const float tiles = value / 0.125f;
        if (value < 0 || value > 0.875f || std::abs(tiles - std::round(tiles)) > 1e-5f) {
            return false;
        }
    }
    return true;
}

// The absolute offsets must add up to one, which leaves the six cells sharing a face: {0, 1, 0}
// passes, while {1, 1, 0} gives 2 and {0, 0, 0} gives 0.
bool Adjacent(const Vector3i& offset) {
    return std::abs(offset.x) + std::abs(offset.y) + std::abs(offset.z) == 1;
}

class DefaultBlockListTest : public ::testing::Test {
protected:
    DefaultBlockListTest() {
        // Records refer to templates by name and a name that resolves to nothing fails the load,
        // so the source has to be added before the list is read.
        engine.Assets().AddSource(Testing::AnyTemplate());
        list = LoadBlockBaseList("BlockBaseList",
                                 ::Testing::ReadContentFile("worlds/default/BlockBaseList.json"),
                                 engine.Assets());
        if (list != nullptr) {
            for (const BlockBaseListItem& item : list->List()) {
                ++counts[item.Type()];
                // The list keeps ownership, so these pointers are good for as long as it lives. A
                // second record of the same type would replace the first here; the count is what
                // reveals it.
                records[item.Type()] = item.BlockBase().get();
            }
        }
    }

    Platform::Engine engine;
    std::shared_ptr<BlockBaseList> list;
    std::map<BlockType, int> counts;
    std::map<BlockType, const BlockBase*> records;
};

TEST_F(DefaultBlockListTest, EveryTypeHasExactlyOneRecordWithTilesOnTheAtlasGrid) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->List().size(), AllBlockTypes().size());
    for (BlockType type : AllBlockTypes()) {
        SCOPED_TRACE(std::string(BlockTypeName(type)));
        // Indexing the map gives 0 for an absent type, so a missing record fails here just as a
        // duplicate does, before the null pointer is dereferenced.
        ASSERT_EQ(counts[type], 1);
        const BlockBase& record = *records[type];
        for (const glm::vec2& uv : {record.TextureBottomUV(), record.TextureTopUV(),
                                    record.TextureSideUV(), record.TextureUV()}) {
            EXPECT_TRUE(OnTileGrid(uv)) << uv.x << ", " << uv.y;
        }
        EXPECT_GE(record.DestroyParticleFrame(), 0);
        EXPECT_LT(record.DestroyParticleFrame(), 32);
    }
}

TEST_F(DefaultBlockListTest, FurnitureHasItsModelAndAFootprintNextToIt) {
    ASSERT_NE(list, nullptr);
    for (BlockType type : AllBlockTypes()) {
        SCOPED_TRACE(std::string(BlockTypeName(type)));
        const BlockBase& record = *records[type];
        if (!BlockRules::Is3DModelOnly(type)) {
            EXPECT_EQ(record.Model(), nullptr);
            EXPECT_TRUE(record.ModelFill().empty());
            continue;
        }
        ASSERT_NE(record.Model(), nullptr);
        EXPECT_EQ(record.Model()->Name(), "Model_" + std::string(BlockTypeName(type)));
        // A piece of furniture covers its own cell and at most one more.
        EXPECT_LE(record.ModelFill().size(), 1u);
        for (const Vector3i& offset : record.ModelFill()) {
            EXPECT_TRUE(Adjacent(offset));
        }
        EXPECT_EQ(record.ModelPlacements().empty(), record.ModelFill().empty())
            << "two-cell models have somewhere else to go";
        for (const Vector3i& offset : record.ModelPlacements()) {
            // Placements must stay level: {1, 0, 0} passes, but {0, 1, 0} is adjacent and still
            // fails on y.
            EXPECT_TRUE(Adjacent(offset) && offset.y == 0);
        }
    }
}

TEST_F(DefaultBlockListTest, FootprintsFollowTheFurnitureKind) {
    ASSERT_NE(list, nullptr);
    struct Case {
        BlockType type;
        std::vector<Vector3i> fill;
        bool cannotAttach;
    };
    // Doors and windows take the cell above them, whichever way they face. A bed extends along its
    // own axis, so BedXEast fills x - 1 and BedZSouth z - 1. The table is the one row here that
    // lets blocks attach.
    const Case cases[] = {
        {BlockType::DoorXEast, {{0, 1, 0}}, true},
        {BlockType::MetalDoorZSouth, {{0, 1, 0}}, true},
        {BlockType::MedievalDoorXWest, {{0, 1, 0}}, true},
        {BlockType::WindowZNorth, {{0, 1, 0}}, true},
        {BlockType::MedievalWindowXWest, {{0, 1, 0}}, true},
        {BlockType::BedXEast, {{-1, 0, 0}}, true},
        {BlockType::BedZSouth, {{0, 0, -1}}, true},
        {BlockType::TableZNorth, {}, false},
        {BlockType::ChairXWest, {}, true},
        {BlockType::Vase3Z, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.type)));
        EXPECT_EQ(records[c.type]->ModelFill(), c.fill);
        EXPECT_EQ(records[c.type]->CannotAttachBlocks(), c.cannotAttach);
    }
}

}  // namespace
}  // namespace VoxelEngine
