/*
 * Tests the BlockTypes catalogue, a component that finds the BlockBase record for a block type,
 * and GetModelDirection, which picks the furniture variant for a player's position and view.
 * Creating the component fills the catalogue from the world data that a static source supplies, so
 * a test that relies on this sets the source first. Other tests create it without world data and
 * pass a list to CreateBlockBaseList themselves. Lookups are compared by pointer, so each test
 * keeps its records in shared pointers.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockRecords.h"
#include "voxel/BlockTypes.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {
namespace {

using Testing::MakeBlockBase;
using Testing::MakeList;

constexpr float Frame = 0.02f;
// Matched against the captured log, so it has to agree with the message the catalogue writes.
constexpr const char* Unavailable = "[BlockTypes] blockBaseList unavailable";

class BlockTypesTest : public ::testing::Test {
protected:
    // The source is static and outlives the fixture; left in place, it would hand this test's
    // world data to the next one.
    ~BlockTypesTest() override { BlockTypes::SetWorldDataSource({}); }

    // World data whose block list is the asset "Blocks".
    void SelectWorld(const std::string& fields = R"({"_blockBaseListAsset": "Blocks"})") {
        std::shared_ptr<const WorldData> data = LoadWorldData("World", fields, engine.Assets());
        ASSERT_NE(data, nullptr);
        // The lambda owns a share of the data, which therefore lives as long as the source is set,
        // beyond the end of this helper.
        BlockTypes::SetWorldDataSource([data] { return data; });
    }

    // The engine owns the object, so the reference is good only until that object is destroyed.
    // Call SelectWorld first if the catalogue should be filled on creation.
    BlockTypes& CreateCatalogue() {
        return engine.CreateObject("Catalogue").AddComponent<BlockTypes>();
    }

    Platform::Engine engine;
};

TEST_F(BlockTypesTest, AirUnknownAndNumbersOutsideTheEnumerationGiveTheAirRecord) {
    auto air = std::make_shared<BlockBase>("Air");
    // Unknown gets a record of its own to show that it is passed over: looking up Unknown must
    // still give the air record.
    auto unknown = std::make_shared<BlockBase>("Unknown");
    auto stone = std::make_shared<BlockBase>("Stone");
    BlockTypes& catalogue = CreateCatalogue();
    catalogue.CreateBlockBaseList(*MakeList(
        {{BlockType::Air, air}, {BlockType::Unknown, unknown}, {BlockType::Stone, stone}}));

    EXPECT_EQ(catalogue.GetBlockType(BlockType::Stone), stone.get());
    // The byte overload has to agree with the enum overload; 2 is the number of Stone.
    EXPECT_EQ(catalogue.GetBlockType(std::uint8_t{2}), stone.get());
    // 252 is Air itself and 255 is Unknown; the remaining numbers have no named type.
    for (int value : {252, 255, 200, 17, 79, 86, 99, 149, 248}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(catalogue.GetBlockType(static_cast<std::uint8_t>(value)), air.get());
        EXPECT_EQ(catalogue.GetBlockType(static_cast<BlockType>(value)), air.get());
    }
    // A named type without a record gives null, not the air record, so a caller cannot count on a
    // result for every valid type.
    EXPECT_EQ(catalogue.GetBlockType(BlockType::Dirt), nullptr) << "no record for Dirt";
}

TEST_F(BlockTypesTest, ALaterItemReplacesAndAnItemOutsideTheEnumerationIsHeldApart) {
    auto first = std::make_shared<BlockBase>("First");
    auto second = std::make_shared<BlockBase>("Second");
    auto stray = MakeBlockBase("Stray", {{"_modelFill", {{{"x", 0}, {"y", 1}, {"z", 0}}}}});
    auto air = std::make_shared<BlockBase>("Air");
    BlockTypes& catalogue = CreateCatalogue();
    // Grass is listed twice to show that the last item wins. 200 has no named type, so its record
    // can't be looked up, but its bounds must be computed like the others.
    catalogue.CreateBlockBaseList(*MakeList({{BlockType::Grass, first},
                                             {static_cast<BlockType>(200), stray},
                                             {BlockType::Grass, second},
                                             {BlockType::Air, air}}));

    EXPECT_EQ(catalogue.GetBlockType(BlockType::Grass), second.get());
    EXPECT_EQ(catalogue.GetBlockType(std::uint8_t{200}), air.get());
    EXPECT_EQ(stray->Bounds().Size(), glm::vec3(1, 1, 1)) << "held apart, its bounds still made";
    EXPECT_EQ(stray->Bounds().center, glm::vec3(0, 1, 0));
}

// The two records use different origins. A fill cell is centred on its coordinates, so (0, 1, 0)
// spans 0.5 to 1.5 in y, while a record without fill cells spans 0 to 1 on each axis and has its
// centre at 0.5.
TEST_F(BlockTypesTest, BuildingTheCatalogueStoresEachRecordsBounds) {
    auto door = MakeBlockBase("Door", {{"_modelFill", {{{"x", 0}, {"y", 1}, {"z", 0}}}}});
    auto cube = std::make_shared<BlockBase>("Cube");
    BlockTypes& catalogue = CreateCatalogue();
    catalogue.CreateBlockBaseList(
        *MakeList({{BlockType::DoorXEast, door}, {BlockType::Dirt, cube}}));

    EXPECT_EQ(door->Bounds().center, glm::vec3(0, 1, 0));
    EXPECT_EQ(door->Bounds().Size(), glm::vec3(1));
    EXPECT_EQ(cube->Bounds().center, glm::vec3(0.5f));
    EXPECT_EQ(cube->Bounds().Size(), glm::vec3(1));
}

TEST_F(BlockTypesTest, CreationSetsTheInstanceAndFillsTheCatalogueFromTheSelectedWorld) {
    auto stone = std::make_shared<BlockBase>("Stone");
    // MakeList names the list "Blocks" by default, the name that SelectWorld's default fields
    // refer to.
    engine.Assets().Add(MakeList({{BlockType::Stone, stone}}));
    SelectWorld();
    // Capturing starts before the catalogue is created because the error, if there is one, is
    // logged during creation.
    Platform::LogCapture log;
    BlockTypes& catalogue = CreateCatalogue();

    EXPECT_EQ(BlockTypes::Instance(), &catalogue);
    EXPECT_EQ(catalogue.GetBlockType(BlockType::Stone), stone.get());
    EXPECT_FALSE(log.Contains(Unavailable));

    engine.Destroy(catalogue.Object());
    // The instance is checked after a frame has run, so the test does not require Destroy to clear
    // it at once. The catalogue reference must not be used from here on.
    engine.RunFrame(Frame);
    EXPECT_EQ(BlockTypes::Instance(), nullptr);
}

TEST_F(BlockTypesTest, AMissingBlockListLogsTheErrorAndLeavesTheCatalogueEmpty) {
    struct Case {
        std::string name;
        bool selectWorld;
        std::string worldFields;
    };
    // Three stages at which the list can be absent: no world data, data that names no list, and a
    // name that no asset answers to.
    const Case cases[] = {
        {"no world selected", false, ""},
        {"no block list reference", true, "{}"},
        {"reference to a missing asset", true, R"({"_blockBaseListAsset": "Blocks"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the source of the previous case, which would otherwise still be in force.
        BlockTypes::SetWorldDataSource({});
        if (c.selectWorld) {
            SelectWorld(c.worldFields);
        }
        Platform::LogCapture log;
        BlockTypes& catalogue = CreateCatalogue();
        // Exactly one error per creation. The checks use the returned reference because catalogues
        // from earlier cases are still in the engine.
        EXPECT_EQ(log.Count(Platform::LogLevel::Error, Unavailable), 1);
        // Air is null as well: the air record comes from the list, so an empty catalogue has no
        // fallback to give.
        EXPECT_EQ(catalogue.GetBlockType(BlockType::Air), nullptr);
        EXPECT_EQ(catalogue.GetBlockType(BlockType::Stone), nullptr);
    }
}

// The model range starts at 110, ModelFill, one below the first furniture type.
TEST(BlockTypesConstants, RangesOfTheCatalogue) {
    EXPECT_EQ(BlockTypes::FirstHalfBlock, 80);
    EXPECT_EQ(BlockTypes::LastHalfBlock, 85);
    EXPECT_EQ(BlockTypes::FirstModelBlock, 110);
    EXPECT_EQ(BlockTypes::FirstSpecialBlock, 249);
}

// The larger of |forward.x| and |forward.z| picks the axis, and a tie goes to x. The side then
// depends on position, not on the sign of forward: x above the block's x gives east, otherwise
// west; z below the block's z gives north, otherwise south. Vases have only an axis, so the side
// is dropped.
TEST(BlockTypesModelDirection, FurnitureFacesThePlayer) {
    struct Case {
        std::string name;
        BlockType requested;
        glm::vec3 position;
        glm::vec3 forward;
        BlockType expected;
    };
    const glm::vec3 alongX{1, 0, 0};
    const glm::vec3 alongZ{0, 0, 1};
    const glm::vec3 player{12.3f, 5, 9.0f};
    const Case cases[] = {
        {"looking along +x, east of the block", BlockType::DoorZNorth, player, alongX,
         BlockType::DoorXEast},
        {"looking along +z, north of the block", BlockType::DoorZNorth, player, alongZ,
         BlockType::DoorZNorth},
        {"vase looking along x", BlockType::Vase2Z, player, alongX, BlockType::Vase2X},
        {"vase looking along -z", BlockType::Vase3X, player, -alongZ, BlockType::Vase3Z},
        {"vase already on x", BlockType::Vase1X, player, alongX, BlockType::Vase1X},
        {"west: x not greater than the corner",
         BlockType::TableXEast,
         {10.0f, 5, 9},
         -alongX,
         BlockType::TableXWest},
        {"south: z not smaller than the corner",
         BlockType::BedXWest,
         {3, 5, 10.0f},
         alongZ,
         BlockType::BedZSouth},
        {"a tie between x and z goes to x",
         BlockType::ChairZSouth,
         player,
         {1, 0, 1},
         BlockType::ChairXEast},
        {"mostly z with a little x",
         BlockType::WindowXEast,
         player,
         {0.6f, 0, -0.8f},
         BlockType::WindowZNorth},
        {"medieval door keeps its family",
         BlockType::MedievalDoorXEast,
         {9, 5, 11},
         alongZ,
         BlockType::MedievalDoorZSouth},
        {"metal door", BlockType::MetalDoorZSouth, player, alongX, BlockType::MetalDoorXEast},
        {"medieval window",
         BlockType::MedievalWindowXEast,
         {9, 5, 9},
         -alongX,
         BlockType::MedievalWindowXWest},
        {"last furniture value", BlockType::MedievalWindowZSouth, player, alongZ,
         BlockType::MedievalWindowZNorth},
        {"a cube block is unchanged", BlockType::Stone, player, alongX, BlockType::Stone},
        {"model fill is unchanged", BlockType::ModelFill, player, alongX, BlockType::ModelFill},
        {"a number past the furniture is unchanged", static_cast<BlockType>(149), player, alongX,
         static_cast<BlockType>(149)},
    };
    // The player at x = 12.3, z = 9 is thus east and north of this corner. The rows with a
    // coordinate of exactly 10 test the boundary, which falls to west and south.
    const Vector3i block{10, 5, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlockTypes::GetModelDirection(c.requested, block, c.position, c.forward),
                  c.expected);
    }
}

// This overload must derive the view from the rotation. A turn of 90 degrees about y carries +z to
// +x; position and block stay the same, so only the view can change the result.
TEST(BlockTypesModelDirection, ReadsThePlayersTransform) {
    Platform::Engine engine;
    Platform::Transform& player = engine.CreateObject("Player").GetTransform();
    player.SetPosition({12.3f, 5, 9.0f});
    player.SetRotation(Platform::EulerRotation({0, 90, 0}));  // looking along +x
    EXPECT_EQ(BlockTypes::GetModelDirection(BlockType::DoorZNorth, {10, 5, 10}, player),
              BlockType::DoorXEast);
    player.SetRotation(Platform::EulerRotation({0, 0, 0}));  // along +z
    EXPECT_EQ(BlockTypes::GetModelDirection(BlockType::DoorZNorth, {10, 5, 10}, player),
              BlockType::DoorZNorth);
}

}  // namespace
}  // namespace VoxelEngine
