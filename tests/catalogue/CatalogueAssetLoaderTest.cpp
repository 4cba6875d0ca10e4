#include <gtest/gtest.h>

#include <string>

#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "voxel/WorldData.h"

namespace VoxelGame {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

constexpr const char* TwoWorlds = R"({
    "AnalyticsName": "embedded",
    "_iconTexture": "CatalogueIcon",
    "_configs": [
        {"_iconTextureAsset": {"_assetGuid": "1", "_assetBundleName": "b", "_assetName": "IsleIcon"},
         "_worldData": {"_assetGuid": "2", "_assetBundleName": "b", "_assetName": "IsleWorldData"}},
        {"_worldData": {"_assetName": "PlaneWorldData"}}
    ]})";

TEST(CatalogueAssetLoaderTest, ListReadsItsConfigurationsInOrder) {
    const auto list = LoadWorldSelectionList("Worlds", TwoWorlds, Platform::AssetTable());

    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->AnalyticsName(), "embedded");
    EXPECT_EQ(list->IconTexture(), "CatalogueIcon");
    ASSERT_EQ(list->Length(), 2);
    const WorldSelectionConfig& isle = list->Configs()[0];
    EXPECT_EQ(isle.IconTextureAsset().AssetGuid(), "1");
    EXPECT_EQ(isle.IconTextureAsset().AssetName(), "IsleIcon");
    EXPECT_EQ(isle.WorldData().AssetBundleName(), "b");
    EXPECT_EQ(isle.WorldData().AssetName(), "IsleWorldData");
    EXPECT_EQ(list->Configs()[1].WorldData().AssetName(), "PlaneWorldData");
    EXPECT_EQ(list->Configs()[1].IconTextureAsset().AssetName(), "");
}

TEST(CatalogueAssetLoaderTest, ConfigurationLoadsItsAssetsOnFirstUseAndKeepsThem) {
    Platform::Engine engine;
    auto list = LoadWorldSelectionList("Worlds", TwoWorlds, engine.Assets());
    ASSERT_NE(list, nullptr);
    WorldSelectionConfig& isle = list->Configs()[0];
    EXPECT_EQ(isle.VoxelWorldData(), nullptr);

    auto worldData = std::make_shared<VoxelEngine::WorldData>("IsleWorldData");
    auto icon = std::make_shared<Platform::Texture>("IsleIcon", 1, 1,
                                                    std::vector<std::uint8_t>{1, 2, 3, 4});
    engine.Assets().Add(worldData);
    engine.Assets().Add(icon);
    EXPECT_EQ(isle.VoxelWorldData(), worldData);
    EXPECT_EQ(isle.IconTexture(), icon);

    engine.Assets().Clear();
    EXPECT_EQ(isle.VoxelWorldData(), worldData);
    isle.Dispose();
    EXPECT_EQ(isle.IconTexture(), nullptr);
    auto replacement = std::make_shared<VoxelEngine::WorldData>("Other");
    isle.SetVoxelWorldData(replacement);
    EXPECT_EQ(isle.VoxelWorldData(), replacement);
}

TEST(CatalogueAssetLoaderTest, BadListsAreLoggedAndGiveNothing) {
    struct Case {
        std::string name;
        std::string json;
        std::string logged;
    };
    const Case cases[] = {
        {"not JSON", "{", "not a JSON object"},
        {"unknown key", R"({"_worlds": []})", "1 problem(s)"},
        {"configs not a list", R"({"_configs": {}})", "1 problem(s)"},
        {"info of the wrong kind", R"({"_configs": [{"_worldData": "IsleWorldData"}]})",
         "1 problem(s)"},
        {"unknown info key", R"({"_configs": [{"_worldData": {"_name": "Isle"}}]})",
         "1 problem(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(LoadWorldSelectionList("Worlds", c.json, Platform::AssetTable()), nullptr);
        EXPECT_EQ(
            log.Count(LogLevel::Error, "[Catalogue] WorldSelectionList \"Worlds\" not loaded: "),
            1);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

}  // namespace
}  // namespace VoxelGame
