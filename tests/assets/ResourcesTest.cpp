/*
 * Checks how assets are found and loaded by name from the bundles in AssetBundleCache, both
 * directly and through ResourceAsset. The fixture caches two bundles that share one asset name, so
 * the text of a result tells which bundle it came from. Load throws when nothing is found,
 * LoadFromAssetBundle returns null, and LoadAsync passes null to its completion callback.
 * Asynchronous loads advance with engine frames while a worker thread reads the bytes, so those
 * tests run frames until the callback has been called.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assets/AssetNotFoundException.h"
#include "assets/AssetTestContext.h"
#include "assets/InvalidAssetBundleException.h"
#include "assets/RegisterAssetDecoders.h"
#include "assets/ResourceAsset.h"
#include "assets/Resources.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BinaryAsset.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Template.h"
#include "voxel/NPCsData.h"
#include "voxel/ParticlesData.h"

namespace ZivGames::AssetBundleSystem {
namespace {

using Platform::BinaryAsset;
using Testing::AssetTestContext;

// Gives null a visible text, so a missing asset shows up as a failed comparison and not as a
// crash.
std::string Text(const std::shared_ptr<BinaryAsset>& asset) {
    return asset == nullptr ? "<null>" : std::string(asset->Bytes().begin(), asset->Bytes().end());
}

// Records what a load calls back, with the frame of each call.
struct LoadRecord {
    std::vector<std::shared_ptr<BinaryAsset>> completions;
    // The frame vectors run parallel to the value vectors: entry i of each pair belongs to the
    // same call.
    std::vector<int> completionFrames;
    std::vector<float> progress;
    std::vector<int> progressFrames;
};

class ResourcesTest : public AssetTestContext {
protected:
    // Runs once before the first test of the suite; the "data" entries of the bundles need these
    // decoders to become typed records.
    static void SetUpTestSuite() { RegisterAssetDecoders(); }

    // The order matters: "worlds" is cached before "icons", and a lookup by name alone takes the
    // first bundle that lists the asset. "Shared" therefore means the one from "worlds" unless
    // "icons" is asked for.
    ResourcesTest() {
        ::Testing::BundleFolder worlds("worlds");
        worlds.Add("Worlds/Isle/IsleWorld.bytes", "binary", "isle from worlds");
        worlds.Add("Shared.bytes", "binary", "shared from worlds");
        worlds.Add("Npcs.json", "data", R"({"_npcs": []})", "VoxelEngine.NPCsData");
        // A number stands where the record's field should be, so the entry is found but cannot be
        // decoded.
        worlds.Add("Broken.json", "data", R"({"_particles": 5})", "VoxelEngine.ParticlesData");
        Cache("worlds", worlds.Pack());
        ::Testing::BundleFolder icons("icons");
        icons.Add("Shared.bytes", "binary", "shared from icons");
        icons.Add("IsleIcon.bytes", "binary", "isle icon");
        Cache("icons", icons.Pack());
    }

    static void Cache(const std::string& name, const std::filesystem::path& file) {
        AssetBundleCache::CacheAssetBundle(name, Platform::AssetBundle::LoadFromFile(file));
    }

    // The callbacks hold the record by reference, so it must live until the task has ended.
    void StartAsync(const std::string& assetName, LoadRecord& record) {
        runner->StartTask(Resources::LoadAsync<BinaryAsset>(
            assetName,
            [this, &record](std::shared_ptr<BinaryAsset> asset) {
                record.completions.push_back(std::move(asset));
                record.completionFrames.push_back(engine.Time().frameCount);
            },
            [this, &record](float progress) {
                record.progress.push_back(progress);
                record.progressFrames.push_back(engine.Time().frameCount);
            }));
    }

    // The asset's bytes are read on a worker thread: frames go on until it is back.
    void RunUntilCompleted(const LoadRecord& record) {
        // The sleep gives the worker thread real time, as simulated frames alone could pass before
        // it has read anything. After the limit the loop gives up, and the caller's checks fail.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (record.completions.empty() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(ResourcesTest, LoadFindsTheBundleByTheBareNameInAnyCase) {
    EXPECT_EQ(Text(Resources::Load<BinaryAsset>("IsleWorld")), "isle from worlds");
    EXPECT_EQ(Text(Resources::Load<BinaryAsset>("isleworld")), "isle from worlds");
    EXPECT_EQ(Text(Resources::Load<BinaryAsset>("Shared")), "shared from worlds");
    EXPECT_NE(Resources::Load<Platform::Asset>("IsleIcon"), nullptr);
    EXPECT_EQ(Resources::Load<Platform::Template>("IsleWorld"), nullptr);  // another kind
    EXPECT_THROW(Resources::Load<BinaryAsset>("Missing"), AssetNotFoundException);
    // The name is matched as it stands and not resolved as a path, so this form finds nothing.
    EXPECT_THROW(Resources::Load<BinaryAsset>("../worlds/isleworld"), AssetNotFoundException);
}

TEST_F(ResourcesTest, LoadFromANamedBundleFallsBackToTheLookup) {
    struct Case {
        std::string bundle;
        std::string expected;
    };
    // Only the "icons" row proves that the bundle name is used, since the lookup by name would
    // pick "worlds" anyway. A bundle that is not cached and an empty name both lead to that
    // lookup.
    const Case cases[] = {
        {"icons", "shared from icons"},
        {"worlds", "shared from worlds"},
        {"absent", "shared from worlds"},
        {"", "shared from worlds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        EXPECT_EQ(Text(Resources::Load<BinaryAsset>("shared", c.bundle)), c.expected);
    }
    EXPECT_THROW(Resources::Load<BinaryAsset>("Missing", "icons"), AssetNotFoundException);
}

TEST_F(ResourcesTest, LoadFromAssetBundleLogsWhatIsNotThere) {
    // An empty bundle name gives null without a log line, while a named bundle that is not cached
    // or lacks the asset gives null and one error. Unlike Load, this call does not fall back to
    // other bundles: "IsleWorld" is in "worlds", yet asking "icons" for it fails.
    EXPECT_EQ(Resources::LoadFromAssetBundle<BinaryAsset>("IsleWorld", ""), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    struct Case {
        std::string asset;
        std::string bundle;
    };
    const Case cases[] = {{"IsleWorld", "absent"}, {"IsleWorld", "icons"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        log.Clear();
        EXPECT_EQ(Resources::LoadFromAssetBundle<BinaryAsset>(c.asset, c.bundle), nullptr);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error, "[Resources] Asset \"" + c.asset +
                                                           "\" should be available in \"" +
                                                           c.bundle + "\" bundle."),
                  1);
    }
}

TEST_F(ResourcesTest, RecordsDecodeThroughTheRegisteredLoaders) {
    EXPECT_NE(Resources::Load<VoxelEngine::NPCsData>("Npcs"), nullptr);
    // Caught by hand because the message is checked too: it has to name both the record type and
    // the asset.
    try {
        Resources::Load<VoxelEngine::ParticlesData>("Broken");
        ADD_FAILURE() << "no exception";
    } catch (const InvalidAssetBundleException& e) {
        EXPECT_NE(std::string(e.what()).find("VoxelEngine.ParticlesData \"Broken\""),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ResourcesTest, LoadAsyncCompletesOnceAndReportsProgressEachFrameUntilThen) {
    LoadRecord record;
    const int startFrame = engine.Time().frameCount;
    StartAsync("ISLEWORLD", record);
    RunUntilCompleted(record);
    // Extra frames after the completion, in which a second callback would show up.
    engine.RunFrames(3, 0.1f);
    ASSERT_EQ(record.completions.size(), 1u);
    EXPECT_EQ(Text(record.completions[0]), "isle from worlds");
    for (std::size_t i = 0; i < record.progressFrames.size(); ++i) {
        EXPECT_EQ(record.progressFrames[i], startFrame + static_cast<int>(i));
        EXPECT_GE(record.progress[i], 0.0f);
        EXPECT_LE(record.progress[i], 1.0f);
    }
    // Progress comes once per frame from the start, and the completion follows in the next frame.
    // With three reports in frames 0, 1 and 2, the asset arrives in frame 3.
    EXPECT_EQ(record.completionFrames[0], startFrame + static_cast<int>(record.progress.size()));
}

TEST_F(ResourcesTest, LoadAsyncOfAnAbsentAssetCompletesAtOnceWithNothing) {
    struct Case {
        std::string asset;
        std::string logged;
    };
    const Case cases[] = {
        {"Missing", "[Resources] No Asset Bundle found for \"Missing\"."},
        // Listed under its full file name, which the bundle itself does not know.
        {"isleworld.bytes",
         "[Resources] Asset \"isleworld.bytes\" should be available in \"worlds\" bundle."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        log.Clear();
        LoadRecord record;
        StartAsync(c.asset, record);
        // The expected value is a list with one null element, not an empty list: the callback was
        // called, with nothing. No frame has run yet, so this happened inside StartTask.
        EXPECT_EQ(record.completions, std::vector<std::shared_ptr<BinaryAsset>>{nullptr});
        EXPECT_TRUE(record.progress.empty());
        EXPECT_EQ(log.Count(Platform::LogLevel::Error, c.logged), 1);
        engine.RunFrames(2, 0.1f);
        EXPECT_EQ(record.completions.size(), 1u);
    }
}

TEST_F(ResourcesTest, ResourceAssetLoadsThroughItsInfo) {
    const ResourceAsset none;
    // It has a bundle and an asset name, but without a GUID it still counts as empty.
    const ResourceAsset noGuid(ResourceInfo("", "icons", "IsleIcon"));
    const ResourceAsset icon(ResourceInfo("f00d", "icons", "Shared"));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(noGuid.IsEmpty());
    EXPECT_FALSE(icon.IsEmpty());
    EXPECT_EQ(none.Asset<BinaryAsset>(), nullptr);
    // The direct load honours the bundle name in the info, while AsyncAsset on the same info finds
    // the asset in "worlds".
    EXPECT_EQ(Text(icon.Asset<BinaryAsset>()), "shared from icons");
}

TEST_F(ResourcesTest, AsyncAssetIgnoresTheBundleNameAndCompletesOnce) {
    const ResourceAsset shared(ResourceInfo("f00d", "icons", "Shared"));
    const ResourceAsset none;
    std::vector<std::string> completions;
    const auto record = [&completions](std::shared_ptr<BinaryAsset> asset) {
        completions.push_back(Text(asset));
    };
    runner->StartTask(shared.AsyncAsset<BinaryAsset>(record));
    // Started second but completed first: an empty asset calls back with null at once, while the
    // other has to wait for its bytes. The expected order below relies on this.
    runner->StartTask(none.AsyncAsset<BinaryAsset>(record));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (completions.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        engine.RunFrame(0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine.RunFrames(2, 0.1f);
    // The lookup by name finds the first bundle that lists it.
    EXPECT_EQ(completions, (std::vector<std::string>{"<null>", "shared from worlds"}));
}

TEST_F(ResourcesTest, ResourceAssetReadsItsInfoFromData) {
    const nlohmann::json data = {
        {"asset",
         {{"_info",
           {{"_assetGuid", "0a1b"}, {"_assetBundleName", "worlds"}, {"_assetName", "Isle"}}}}},
        {"empty", nlohmann::json::object()}};
    Platform::JsonFieldReader reader(
        data, engine.Assets(), [](std::string_view) { return nullptr; }, "test");
    ResourceAsset asset;
    ResourceAsset empty;
    reader.Field("asset", asset);
    reader.Field("empty", empty);
    ASSERT_TRUE(asset.Info().has_value());
    EXPECT_EQ(asset.Info()->AssetGuid(), "0a1b");
    EXPECT_EQ(asset.Info()->AssetBundleName(), "worlds");
    EXPECT_EQ(asset.Info()->AssetName(), "Isle");
    // A missing "_info" leaves the info unset and is not counted as a warning.
    EXPECT_FALSE(empty.Info().has_value());
    EXPECT_EQ(reader.Warnings(), 0);
}

}  // namespace
}  // namespace ZivGames::AssetBundleSystem
