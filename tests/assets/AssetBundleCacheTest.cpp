/*
 * Checks how cached asset bundles are counted, looked up by asset name and unloaded. The cache is
 * reached through static calls, so its contents outlive a single test; the base fixture empties it
 * at the end. Tests pack small bundles into the temporary folder, put them in the cache and then
 * compare three views of the same entry: the reference count, the list of asset names and what the
 * engine can find.
 */
#include <gtest/gtest.h>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleRef.h"
#include "assets/AssetNotFoundException.h"
#include "assets/AssetTestContext.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BinaryAsset.h"

namespace ZivGames::AssetBundleSystem {
namespace {

using Testing::AssetTestContext;

std::shared_ptr<Platform::AssetBundle> Open(const std::filesystem::path& file) {
    return Platform::AssetBundle::LoadFromFile(file);
}

// The count starts at 1 without any AddReference. It is not clamped: a third removal takes 2, 1, 0
// on to -1, and ShouldUnload has to stay true there, so it cannot be a test for exactly zero.
TEST(AssetBundleRefTest, CountsFromOneAndUnloadsAtNone) {
    AssetBundleRef ref(nullptr);
    EXPECT_EQ(ref.ReferenceCount(), 1);
    EXPECT_FALSE(ref.ShouldUnload());
    EXPECT_EQ(ref.AddReference(), 2);
    EXPECT_EQ(ref.RemoveReference(), 1);
    EXPECT_EQ(ref.RemoveReference(), 0);
    EXPECT_TRUE(ref.ShouldUnload());
    EXPECT_EQ(ref.RemoveReference(), -1);
    EXPECT_TRUE(ref.ShouldUnload());
}

class AssetBundleCacheTest : public AssetTestContext {
protected:
    // Packs the files to packed/<name>, loads the result and caches it under the same name. The
    // returned pointer keeps the bundle object alive, so a test can still ask it about its state
    // after the cache has dropped it.
    std::shared_ptr<Platform::AssetBundle> Cache(const std::string& name,
                                                 const std::vector<std::string>& files) {
        auto bundle = Open(PackBundle(name, files, Folder() / "packed" / name));
        AssetBundleCache::CacheAssetBundle(name, bundle);
        return bundle;
    }
};

// Caching counts as the first reference and AddReference makes it 2, so the first unload only
// lowers the count to 1 and the names stay listed. The second reaches 0, which removes the entry,
// unloads the bundle and drops its names.
TEST_F(AssetBundleCacheTest, ReferencesKeepABundleUntilTheLastIsRemoved) {
    const auto bundle = Cache("worlds", {"Isle.bytes"});
    ASSERT_TRUE(AssetBundleCache::AddReference("worlds"));
    EXPECT_EQ(AssetBundleCache::ReferenceCount("worlds"), 2);

    AssetBundleCache::UnloadAssetBundle("worlds");
    EXPECT_TRUE(AssetBundleCache::IsAssetBundleCached("worlds"));
    EXPECT_EQ(AssetBundleCache::GetAssetBundleNameByAssetName("isle"), "worlds");

    AssetBundleCache::UnloadAssetBundle("worlds");
    EXPECT_FALSE(AssetBundleCache::IsAssetBundleCached("worlds"));
    EXPECT_EQ(AssetBundleCache::GetCachedAssetBundle("worlds"), nullptr);
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_THROW(AssetBundleCache::GetAssetBundleNameByAssetName("isle"), AssetNotFoundException);
    EXPECT_FALSE(AssetBundleCache::AddReference("worlds"));
    AssetBundleCache::UnloadAssetBundle("worlds");  // not cached: nothing happens
}

// One call goes from 1 to 0 for "first" and from 2 to 1 for "second", so emptying the cache takes
// as many calls as the highest count. The base fixture's clean-up loops for that reason.
TEST_F(AssetBundleCacheTest, UnloadAllRemovesOneReferenceFromEveryBundle) {
    Cache("first", {"a.bytes"});
    Cache("second", {"b.bytes"});
    AssetBundleCache::AddReference("second");

    AssetBundleCache::UnloadAll();
    EXPECT_EQ(AssetBundleCache::CachedAssetBundleNames(), std::vector<std::string>{"second"});
    AssetBundleCache::UnloadAll();
    EXPECT_TRUE(AssetBundleCache::CachedAssetBundleNames().empty());
    AssetBundleCache::UnloadAll();  // an empty cache: nothing to do
    EXPECT_TRUE(AssetBundleCache::CachedAssetBundleNames().empty());
}

TEST_F(AssetBundleCacheTest, AssetsAreFoundByBareFileNameInAnyCase) {
    Cache("worlds", {"Worlds/Isle/IsleWorld.bytes", "Icons/IsleIcon.png.bytes"});
    struct Case {
        std::string assetName;
        bool found;
    };
    // The folder inside the bundle is not part of the key, and a name given with a folder does not
    // match. The .bytes ending may be given or left out, but an inner ending belongs to the name:
    // IsleIcon.png.bytes is found as "IsleIcon.png".
    const Case cases[] = {
        {"IsleWorld", true},
        {"isleworld", true},
        {"ISLEWORLD", true},
        {"isleworld.bytes", true},
        {"IsleIcon.png", true},
        {"isle", false},
        {"worlds/isle/isleworld", false},
        {"assets/worlds/isle/isleworld.bytes", false},
        {"", false},
        {"../isleworld", false},
        {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assetName);
        EXPECT_EQ(AssetBundleCache::AssetBundleHasAsset("worlds", c.assetName), c.found);
        if (c.found) {
            EXPECT_EQ(AssetBundleCache::GetAssetBundleNameByAssetName(c.assetName), "worlds");
        } else {
            EXPECT_THROW(AssetBundleCache::GetAssetBundleNameByAssetName(c.assetName),
                         AssetNotFoundException);
        }
    }
    EXPECT_FALSE(AssetBundleCache::AssetBundleHasAsset("other", "IsleWorld"));
}

// "zeta" is cached before "alpha" so that the order of caching and the alphabetical order
// disagree: a lookup that walked the bundles sorted by name would answer "alpha" for the shared
// asset.
TEST_F(AssetBundleCacheTest, TheFirstCachedBundleWinsAndTheMessageNamesTheAsset) {
    Cache("zeta", {"shared/Common.bytes"});
    Cache("alpha", {"Common.bytes", "OnlyAlpha.bytes"});
    EXPECT_EQ(AssetBundleCache::GetAssetBundleNameByAssetName("common"), "zeta");
    EXPECT_EQ(AssetBundleCache::GetAssetBundleNameByAssetName("onlyalpha"), "alpha");
    try {
        AssetBundleCache::GetAssetBundleNameByAssetName("Missing");
        ADD_FAILURE() << "no exception";
    } catch (const AssetNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Asset \"Missing\" not found!");
    }
}

TEST_F(AssetBundleCacheTest, CachedBundlesAreMountedInTheEngineUntilUnloaded) {
    Cache("worlds", {"Isle.bytes"});
    // The engine's own lookup is used here, not the cache's, to show that caching also mounts the
    // bundle. The expected text is what PackBundle writes for the file.
    const auto found = engine.Assets().Find<Platform::BinaryAsset>("Isle");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->Bytes().begin(), found->Bytes().end()), "bytes of Isle.bytes");

    AssetBundleCache::UnloadAssetBundle("worlds");
    EXPECT_EQ(engine.Assets().Find<Platform::BinaryAsset>("Isle"), nullptr);
}

TEST_F(AssetBundleCacheTest, CachingANameAgainReplacesTheEntryAndItsList) {
    Cache("worlds", {"Old.bytes"});
    // Raises the count to 2, so that the 1 expected below proves a fresh entry and not a count
    // carried over.
    AssetBundleCache::AddReference("worlds");
    Cache("worlds", {"New.bytes"});
    EXPECT_EQ(AssetBundleCache::ReferenceCount("worlds"), 1);
    EXPECT_FALSE(AssetBundleCache::AssetBundleHasAsset("worlds", "Old"));
    EXPECT_TRUE(AssetBundleCache::AssetBundleHasAsset("worlds", "New"));
    EXPECT_EQ(engine.Assets().Find<Platform::BinaryAsset>("Old"), nullptr);
    EXPECT_NE(engine.Assets().Find<Platform::BinaryAsset>("New"), nullptr);
}

TEST_F(AssetBundleCacheTest, SceneBundlesAndAbsentBundlesListNoAssets) {
    ::Testing::BundleFolder scenes("scenes", true);
    scenes.Add("Start.json", "scene", R"({"objects": []})");
    AssetBundleCache::CacheAssetBundle("scenes", Open(scenes.Pack()));
    // A null bundle is accepted and leaves the name without assets.
    AssetBundleCache::AddAssetNames("missing", nullptr);
    EXPECT_TRUE(AssetBundleCache::IsAssetBundleCached("scenes"));
    EXPECT_FALSE(AssetBundleCache::AssetBundleHasAsset("scenes", "Start"));
    EXPECT_FALSE(AssetBundleCache::AssetBundleHasAsset("missing", "Start"));
    EXPECT_THROW(AssetBundleCache::GetAssetBundleNameByAssetName("Start"), AssetNotFoundException);
}

TEST_F(AssetBundleCacheTest, EveryNameCountsAsCachedWhileBundlesAreDisabled) {
    EXPECT_FALSE(AssetBundleCache::IsAssetBundleCached("anything"));
    // Creating the manager with bundles disabled switches the answer for the whole cache. A true
    // result then does not promise a bundle: the getter still returns null.
    CreateManager(/*disabled=*/true);
    EXPECT_TRUE(AssetBundleCache::IsAssetBundleCached("anything"));
    EXPECT_EQ(AssetBundleCache::GetCachedAssetBundle("anything"), nullptr);
}

}  // namespace
}  // namespace ZivGames::AssetBundleSystem
