/*
 * Feeds JSON text to the block selection loader and checks both outcomes. Well-formed text gives a
 * data object with its items in file order, while text with a problem gives a null pointer and one
 * logged error that names the asset. An empty asset table is enough for all of these inputs.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/AssetTable.h"
#include "platform/core/Log.h"
#include "ui/BlockSelectionData.h"
#include "ui/UiAssetLoader.h"

namespace VoxelGame {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using VoxelEngine::BlockType;

TEST(UiAssetLoaderTest, BlockSelectionKeepsTheItemsInOrderWithTypesByNameInAnyCase) {
    const auto data = LoadBlockSelectionData("Blocks", R"({"_listOfItems": [
        {"_type": "Stone", "_icon": "Icon_Stone"},
        {"_type": "doorxeast", "_icon": "Icon_DoorXEast"},
        {"_type": "HalfBottomBrick"}]})",
                                             Platform::AssetTable());

    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Name(), "Blocks");
    ASSERT_EQ(data->ListOfItems().size(), 3u);
    EXPECT_EQ(data->ListOfItems()[0].Type(), BlockType::Stone);
    EXPECT_EQ(data->ListOfItems()[0].Icon(), "Icon_Stone");
    EXPECT_EQ(data->ListOfItems()[1].Type(), BlockType::DoorXEast);
    EXPECT_EQ(data->ListOfItems()[2].Type(), BlockType::HalfBottomBrick);
    EXPECT_EQ(data->ListOfItems()[2].Icon(), "");
}

TEST(UiAssetLoaderTest, BadBlockSelectionsAreLoggedAndGiveNothing) {
    struct Case {
        std::string name;
        std::string json;
        std::string logged;
    };
    // Each entry breaks one rule: the root must be an object, a type must be a known name given as
    // text, and unknown keys are refused at both levels.
    const Case cases[] = {
        {"not JSON", "{", "not a JSON object"},
        {"a list", "[]", "not a JSON object"},
        {"unknown type", R"({"_listOfItems": [{"_type": "Stonee"}]})",
         "_listOfItems[0]._type \"Stonee\" names no block type"},
        {"type as a number", R"({"_listOfItems": [{"_type": 2}]})", "1 problem(s)"},
        {"unknown item key", R"({"_listOfItems": [{"_type": "Dirt", "icon": "x"}]})",
         "1 problem(s)"},
        {"unknown key", R"({"_items": []})", "1 problem(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(LoadBlockSelectionData("Blocks", c.json, Platform::AssetTable()), nullptr);
        // The count must be exactly 1, so a rejected text is reported once under the asset's name;
        // c.logged then checks the reason.
        EXPECT_EQ(log.Count(LogLevel::Error, "[Ui] BlockSelectionData \"Blocks\" not loaded: "), 1);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

}  // namespace
}  // namespace VoxelGame
