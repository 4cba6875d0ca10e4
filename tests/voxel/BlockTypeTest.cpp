/*
 * Pins the numbers and names of the block types and the parsing of names back to types. IsAssigned
 * serves as the reference for AllBlockTypes, which in turn drives the round trip through
 * BlockTypeName and ParseBlockType. Fixed samples guard against a renumbering that would keep
 * those functions consistent with each other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "voxel/BlockType.h"

namespace VoxelEngine {
namespace {

TEST(BlockTypeTest, NumbersMapToTheirNames) {
    struct Case {
        int value;
        std::string_view name;
    };
    // Many samples sit at the edge of a run of numbers, such as 80, 85, 100, 148 and 249, where an
    // inserted or removed type shows up as a shift.
    const Case cases[] = {
        {0, "Dirt"},
        {2, "Stone"},
        {11, "HardStone"},
        {16, "Bush"},
        {80, "HalfTopBrick"},
        {83, "HalfBottomGrayBrick"},
        {85, "MixedGrayBrickAndBrick"},
        {100, "Red"},
        {109, "Gray"},
        {110, "ModelFill"},
        {111, "DoorXEast"},
        {116, "MedievalDoorXWest"},
        {134, "BedZSouth"},
        {135, "Vase1X"},
        {140, "Vase3Z"},
        {141, "MetalDoorXEast"},
        {146, "MedievalWindowXWest"},
        {148, "MedievalWindowZSouth"},
        {249, "Lamp"},
        {252, "Air"},
        {253, "Height"},
        {255, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(IsAssigned(static_cast<std::uint8_t>(c.value)));
        EXPECT_EQ(BlockTypeName(static_cast<BlockType>(c.value)), c.name);
    }
}

TEST(BlockTypeTest, UnassignedNumbersHaveNoName) {
    // Mostly the edges of the gaps: 17 and 79, 86 and 99, 149 and 248.
    for (int value : {17, 50, 79, 86, 99, 149, 200, 248}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(IsAssigned(static_cast<std::uint8_t>(value)));
        EXPECT_EQ(BlockTypeName(static_cast<BlockType>(value)), "");
    }
}

TEST(BlockTypeTest, AllBlockTypesListsExactlyTheAssignedNumbersInOrder) {
    std::vector<BlockType> assigned;
    // The counter is an int because a byte could never exceed 255 and the loop would not end.
    for (int value = 0; value <= 255; ++value) {
        if (IsAssigned(static_cast<std::uint8_t>(value))) {
            assigned.push_back(static_cast<BlockType>(value));
        }
    }
    // The runs 0-16, 80-85, 100-148 and 249-255 give 17 + 6 + 49 + 7 = 79.
    EXPECT_EQ(assigned.size(), 79u);
    EXPECT_EQ(std::vector<BlockType>(AllBlockTypes().begin(), AllBlockTypes().end()), assigned);
}

TEST(BlockTypeTest, EveryNameParsesBackToItsType) {
    for (BlockType type : AllBlockTypes()) {
        SCOPED_TRACE(static_cast<int>(type));
        // Two types sharing a name would fail here, since parsing can return only one of them.
        EXPECT_EQ(ParseBlockType(BlockTypeName(type)), type);
    }
}

TEST(BlockTypeTest, ParsingIgnoresLetterCase) {
    struct Case {
        std::string_view text;
        BlockType type;
    };
    const Case cases[] = {
        {"stone", BlockType::Stone},
        {"STONE", BlockType::Stone},
        {"halfTOPbrick", BlockType::HalfTopBrick},
        {"medievalwindowzsouth", BlockType::MedievalWindowZSouth},
        {"vase2x", BlockType::Vase2X},
        {"worldbound", BlockType::WorldBound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(ParseBlockType(c.text), c.type);
    }
}

TEST(BlockTypeTest, ParsingRejectsNamesThatAreNotExact) {
    // The empty text matters because unassigned numbers have an empty name, which must not parse
    // to a type. Prefixes, surrounding spaces and numbers are refused too.
    for (std::string_view text : {"", "Ston", "Stones", " Stone", "Stone ", "Half", "HalfTop", "2",
                                  "Vase1", "Door", "BlockType::Stone"}) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(ParseBlockType(text), std::nullopt);
    }
}

}  // namespace
}  // namespace VoxelEngine
