/*
 * Checks a single asset request against a packed bundle, and the reading of bundle metadata from
 * JSON. A request is polled with MoveNext until that returns false, and only then does Asset hold
 * a result. The metadata records are filled by passing a JsonFieldReader to their VisitFields,
 * between BeginRecord and EndRecord.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assets/AssetBundleInformation.h"
#include "assets/AssetBundlesConfiguration.h"
#include "assets/AssetLoadRequest.h"
#include "assets/AssetTestContext.h"
#include "assets/InvalidAssetBundleException.h"
#include "assets/ProgressionDependencies.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BinaryAsset.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Template.h"

namespace ZivGames::AssetBundleSystem {
namespace {

using Testing::AssetTestContext;

class LoadRequestTest : public AssetTestContext {};

TEST_F(LoadRequestTest, AssetLoadRequestNeedsABundle) {
    try {
        AssetLoadRequest<Platform::BinaryAsset> request(nullptr, "IsleWorld");
        ADD_FAILURE() << "no exception";
    } catch (const InvalidAssetBundleException& e) {
        EXPECT_STREQ(e.what(), "Invalid AssetBundle \"IsleWorld\" is null");
    }
}

TEST_F(LoadRequestTest, AssetLoadRequestHoldsTheAssetOnceDoneWhenItIsAT) {
    const auto bundle = Platform::AssetBundle::LoadFromFile(
        PackBundle("worlds", {"IsleWorld.bytes"}, Folder() / "worlds"));
    AssetLoadRequest<Platform::BinaryAsset> asBytes(bundle, "IsleWorld");
    AssetLoadRequest<Platform::Template> asTemplate(bundle, "IsleWorld");
    // The request is polled in real time, as no engine frames run here. The limit keeps a request
    // that never ends from hanging the test: the loop stops and the assertion after it fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((asBytes.MoveNext() || asTemplate.MoveNext()) &&
           std::chrono::steady_clock::now() < deadline) {
        EXPECT_EQ(asBytes.Asset(), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(asBytes.MoveNext());
    ASSERT_NE(asBytes.Asset(), nullptr);
    EXPECT_EQ(asBytes.Asset()->Name(), "IsleWorld");
    // IsleWorld is a binary asset, so asking for it as a Template ends with null instead of an
    // exception.
    EXPECT_EQ(asTemplate.Asset(), nullptr);
}

// The field names are the content's: a renamed field would silently read nothing.
TEST_F(LoadRequestTest, BundleMetadataRecordsReadTheirFieldsByName) {
    // nlohmann turns a braced list into an object only if each element is a pair starting with a
    // string. The two names in "_assetNames" therefore stay an array, and the extra braces around
    // the record make "Data" a list of one.
    const nlohmann::json data = {
        {"configuration",
         {{"Data",
           {{{"_assetBundleName", "voxelplayerworldembedded_v1"},
             {"_assetNames", {"IsleWorldData", "IsleIcon"}},
             {"_assetBundleResourcesDependencies", {"shared"}},
             {"_dependingActivities", {"VoxelPlayerWorldSelector"}}}}}}},
        {"progression",
         {{"sceneName", "TarrowindPlayer"}, {"assetBundleNames", {"worlds", "icons"}}}}};
    Platform::JsonFieldReader reader(
        data, engine.Assets(), [](std::string_view) { return nullptr; }, "test");
    AssetBundlesConfiguration configuration("Configuration");
    ProgressionDependencies progression("Progression");
    // EndRecord has to match each successful BeginRecord, so that "progression" is looked up at
    // the top level again. If a record is not found, its block is skipped and the value checks
    // below fail.
    if (reader.BeginRecord("configuration")) {
        configuration.VisitFields(reader);
        reader.EndRecord();
    }
    if (reader.BeginRecord("progression")) {
        progression.VisitFields(reader);
        reader.EndRecord();
    }
    EXPECT_EQ(reader.Warnings(), 0);
    ASSERT_EQ(configuration.Data().size(), 1u);
    const AssetBundleInformation& information = configuration.Data()[0];
    EXPECT_EQ(information.AssetBundleName(), "voxelplayerworldembedded_v1");
    EXPECT_EQ(information.AssetNames(), (std::vector<std::string>{"IsleWorldData", "IsleIcon"}));
    EXPECT_EQ(information.AssetBundleResourcesDependencies(), std::vector<std::string>{"shared"});
    EXPECT_EQ(information.DependingActivities(),
              std::vector<std::string>{"VoxelPlayerWorldSelector"});
    EXPECT_EQ(progression.sceneName, "TarrowindPlayer");
    EXPECT_EQ(progression.assetBundleNames, (std::vector<std::string>{"worlds", "icons"}));
}

}  // namespace
}  // namespace ZivGames::AssetBundleSystem
