/*
 * Checks how world configurations are read from JSON text and how their world data is reached.
 * Each test gives LoadWorldSelectionList a name, a JSON text and an asset table, then inspects
 * what comes back. A good text gives a list even when its assets are not available, because world
 * data is looked up only when it is asked for. A bad text gives null and one logged error.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/AssetNotFoundException.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "voxel/WorldData.h"

namespace VoxelGame {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// The second entry has no icon, and its world data has a name but no guid, so one text covers
// complete and partial references.
constexpr const char* TwoWorlds = R"({
    "AnalyticsName": "embedded",
    "_iconTexture": "CatalogueIcon",
    "_configs": [
        {"_iconTextureAsset": {"_info": {"_assetGuid": "1", "_assetBundleName": "b",
                                         "_assetName": "IsleIcon"}},
         "_worldData": {"_info": {"_assetGuid": "2", "_assetBundleName": "b",
                                  "_assetName": "IsleWorldData"}}},
        {"_worldData": {"_info": {"_assetName": "PlaneWorldData"}}}
    ]})";

TEST(CatalogueAssetLoaderTest, ListReadsItsConfigurationsInOrder) {
    const auto list = LoadWorldSelectionList("Worlds", TwoWorlds, Platform::AssetTable());

    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->AnalyticsName(), "embedded");
    EXPECT_EQ(list->IconTexture(), "CatalogueIcon");
    ASSERT_EQ(list->Length(), 2);
    const WorldSelectionConfig& isle = list->Configs()[0];
    ASSERT_TRUE(isle.IconTextureAsset().Info());
    EXPECT_EQ(isle.IconTextureAsset().Info()->AssetGuid(), "1");
    EXPECT_EQ(isle.IconTextureAsset().Info()->AssetName(), "IsleIcon");
    ASSERT_TRUE(isle.WorldData().Info());
    EXPECT_EQ(isle.WorldData().Info()->AssetBundleName(), "b");
    EXPECT_EQ(isle.WorldData().Info()->AssetName(), "IsleWorldData");
    const WorldSelectionConfig& plane = list->Configs()[1];
    EXPECT_EQ(plane.WorldData().Info()->AssetName(), "PlaneWorldData");
    // Info can be present while the reference still counts as empty: the name was read, but there
    // is no guid.
    EXPECT_TRUE(plane.WorldData().IsEmpty()) << "no asset id";
    // A key left out gives a reference without info; it does not make the load fail.
    EXPECT_FALSE(plane.IconTextureAsset().Info());
}

TEST(CatalogueAssetLoaderTest, WorldDataSetByHandIsKeptWithoutALookup) {
    Platform::Engine engine;
    auto list = LoadWorldSelectionList("Worlds", TwoWorlds, engine.Assets());
    ASSERT_NE(list, nullptr);
    // Taken by non-const reference, so the world data set below is stored in the list's own entry.
    WorldSelectionConfig& isle = list->Configs()[0];
    EXPECT_THROW(isle.VoxelWorldData(), ZivGames::AssetBundleSystem::AssetNotFoundException)
        << "no bundle is cached";

    auto worldData = std::make_shared<VoxelEngine::WorldData>("Other");
    // From here on the getter returns this object, so the lookup that threw above no longer
    // matters.
    isle.SetVoxelWorldData(worldData);
    EXPECT_EQ(isle.VoxelWorldData(), worldData);
}

TEST(CatalogueAssetLoaderTest, BadListsAreLoggedAndGiveNothing) {
    struct Case {
        std::string name;
        std::string json;
        std::string logged;
    };
    // Each row but the first is valid JSON with a single problem, so the logged count is 1. Text
    // that does not parse is reported in words, without a count.
    const Case cases[] = {
        {"not JSON", "{", "not a JSON object"},
        {"unknown key", R"({"_worlds": []})", "1 problem(s)"},
        {"configs not a list", R"({"_configs": {}})", "1 problem(s)"},
        {"info of the wrong kind", R"({"_configs": [{"_worldData": "IsleWorldData"}]})",
         "1 problem(s)"},
        {"info outside its record", R"({"_configs": [{"_worldData": {"_assetName": "Isle"}}]})",
         "1 problem(s)"},
        {"unknown info key", R"({"_configs": [{"_worldData": {"_info": {"_name": "Isle"}}}]})",
         "1 problem(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps errors of earlier rows out of the count below.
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
