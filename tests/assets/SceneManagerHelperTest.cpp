/*
 * Checks how a scene is opened after the bundles it depends on. LoadAssetBundleDependencies loads
 * the built-in bundles of the scene first, then hands the scene to an installed ISceneLoader or,
 * without one, to the engine. If a bundle fails, the scene is not loaded and the error reaches the
 * awaiting runner. The installed loader is shared by all helpers, and it is given a callback that
 * empties the bundle cache. Without a loader, an unload hook is installed that goes away at the
 * next scene unload.
 */
#include <gtest/gtest.h>

#include "assets/AssetBundleNetworkException.h"
#include "assets/AssetNotFoundException.h"
#include "assets/AssetTestContext.h"
#include "assets/ISceneLoader.h"
#include "assets/SceneManagerHelper.h"
#include "platform/core/Template.h"

namespace ZivGames::AssetBundleSystem {
namespace {

using Testing::AssetTestContext;

constexpr const char* Selector = "VoxelPlayerWorldSelector";
constexpr const char* SelectorBundle = "voxelplayerworldembedded_v1";

// Loads no scene and only notes each request as text, such as "VoxelPlayerWorldSelector history
// additive" when both flags are set and no callback is given. The engine's scene list therefore
// stays untouched.
class RecordingSceneLoader : public ISceneLoader {
public:
    std::vector<std::string> loads;
    std::function<void()> contextFinished;

    Platform::Task LoadSubSceneAsync(std::string sceneName, bool storeInSceneHistory,
                                     bool isAdditive, std::function<void()> onFinished) override {
        loads.push_back(sceneName + (storeInSceneHistory ? " history" : "") +
                        (isAdditive ? " additive" : "") + (onFinished ? " callback" : ""));
        co_return;
    }
    void SetOnZivGamesContextFinished(std::function<void()> callback) override {
        // Kept so that a test can fire the end of the context itself.
        contextFinished = std::move(callback);
    }
};

class SceneManagerHelperTest : public AssetTestContext {
protected:
    SceneManagerHelperTest() {
        AddScene(Selector, "SelectorRoot");
        AddScene("Other", "OtherRoot");
        CreateManager();
    }
    // The tests install a pointer to a local loader, which is gone when the test body ends.
    // Clearing it here keeps the next test from using it, and runs before the base class and its
    // engine are destroyed.
    ~SceneManagerHelperTest() override { SceneManagerHelper::InstallSceneLoader(nullptr); }

    void AddScene(const std::string& name, const std::string& rootName) {
        engine.Assets().Add(std::make_shared<Platform::SceneData>(
            name, nlohmann::json{{"objects", {{{"name", rootName}}}}}));
    }

    // Puts the bundle where the embedded loader looks for it, under the version folder. The
    // constructor does not call it, so that a test can leave the bundle out and make the
    // dependency fail.
    void PackSelectorBundle() {
        PackBundle(SelectorBundle, {"IsleWorld.bytes"},
                   Folder() / "share" / "EmbeddedAssetBundles" / "1.3.1" / SelectorBundle);
    }

    SceneManagerHelper& CreateHelper() {
        return engine.CreateObject("helper").AddComponent<SceneManagerHelper>();
    }

    // Success here means only that the task ended: an exception is kept in the runner, and the
    // caller has to check it. The flag is reset first so that an earlier run cannot satisfy the
    // assertion.
    void Open(SceneManagerHelper& helper, const std::string& scene, bool additive = false) {
        runner->finished = false;
        runner->StartTask(runner->Await(helper.LoadAssetBundleDependencies(scene, additive)));
        RunUntilFinished();
        ASSERT_TRUE(runner->finished);
    }
};

TEST_F(SceneManagerHelperTest, OnlyTheSelectorSceneHasBuiltInBundles) {
    SceneManagerHelper& helper = CreateHelper();
    EXPECT_EQ(helper.GetEmbeddedDependencies(Selector), std::vector<std::string>{SelectorBundle});
    EXPECT_TRUE(helper.GetEmbeddedDependencies("Other").empty());
    EXPECT_TRUE(helper.GetEmbeddedDependencies("").empty());
}

TEST_F(SceneManagerHelperTest, DependenciesLoadBeforeTheSceneAndTheHookWaitsForAnUnload) {
    PackSelectorBundle();
    SceneManagerHelper& helper = CreateHelper();
    Open(helper, Selector);
    EXPECT_EQ(runner->error, nullptr);
    EXPECT_TRUE(log.Contains("Dependencies count: 1"));
    EXPECT_TRUE(AssetBundleCache::IsAssetBundleCached(SelectorBundle));
    EXPECT_NE(engine.Scenes().GetSceneByName(Selector), nullptr);
    EXPECT_NE(engine.Find("SelectorRoot"), nullptr);
    ASSERT_TRUE(helper.IsUnloadHookInstalled());

    engine.RunFrames(3, 0.1f);  // the scene loaded with the hook replaced "Untitled" already
    EXPECT_FALSE(helper.IsUnloadHookInstalled());
    // Removing the hook does not unload the bundle, which the new scene still needs.
    EXPECT_TRUE(AssetBundleCache::IsAssetBundleCached(SelectorBundle));
}

TEST_F(SceneManagerHelperTest, TheHookFiresAtTheNextUnloadOnly) {
    PackSelectorBundle();
    SceneManagerHelper& helper = CreateHelper();
    Open(helper, Selector, /*additive=*/true);  // nothing is unloaded by an additive load
    engine.RunFrames(3, 0.1f);
    // Three frames without an unload leave the hook in place; replacing the scene below removes it
    // within one frame.
    ASSERT_TRUE(helper.IsUnloadHookInstalled());
    engine.Scenes().LoadScene("Other");
    engine.RunFrame(0.1f);
    EXPECT_FALSE(helper.IsUnloadHookInstalled());
}

TEST_F(SceneManagerHelperTest, ASceneWithoutDependenciesLoadsAtOnceWithoutAHook) {
    SceneManagerHelper& helper = CreateHelper();
    // Does not go through Open, which would run frames: with nothing to load, the task has to end
    // inside StartTask.
    runner->StartTask(runner->Await(helper.LoadAssetBundleDependencies("Other", false)));
    EXPECT_TRUE(runner->finished);
    EXPECT_EQ(runner->error, nullptr);
    EXPECT_NE(engine.Find("OtherRoot"), nullptr);
    EXPECT_FALSE(helper.IsUnloadHookInstalled());
    EXPECT_TRUE(log.Contains("Dependencies count: 0"));
    EXPECT_TRUE(log.Contains(
        "[ZivGames.AssetBundleSystem.SceneManagerHelper]  No Asset Bundles available for Other"));
}

TEST_F(SceneManagerHelperTest, AFailedDependencyStopsTheSceneLoad) {
    RecordingSceneLoader loader;
    SceneManagerHelper::InstallSceneLoader(&loader);
    SceneManagerHelper& helper = CreateHelper();
    // The bundle was not packed, so the dependency fails; the recorder must then have seen no
    // scene request.
    Open(helper, Selector);
    EXPECT_EQ(runner->ErrorMessage<AssetBundleNetworkException>(),
              std::string("Invalid Bundle: ") + SelectorBundle);
    EXPECT_TRUE(loader.loads.empty());
    EXPECT_FALSE(helper.IsUnloadHookInstalled());
}

TEST_F(SceneManagerHelperTest, AnUnknownSceneFailsWithoutALoader) {
    SceneManagerHelper& helper = CreateHelper();
    Open(helper, "Nowhere");
    EXPECT_EQ(runner->ErrorMessage<AssetNotFoundException>(), "Asset \"Nowhere\" not found!");
}

TEST_F(SceneManagerHelperTest, AnInstalledSceneLoaderTakesTheSceneAndTheContextCleanup) {
    PackSelectorBundle();
    RecordingSceneLoader loader;
    SceneManagerHelper::InstallSceneLoader(&loader);
    SceneManagerHelper& helper = CreateHelper();
    // Creating the helper handed over the callback. It is asserted because calling an empty
    // std::function throws.
    ASSERT_TRUE(loader.contextFinished);

    Open(helper, Selector);
    EXPECT_EQ(runner->error, nullptr);
    EXPECT_EQ(loader.loads, std::vector<std::string>{std::string(Selector) + " history"});
    EXPECT_EQ(engine.Scenes().GetSceneByName(Selector), nullptr);
    ASSERT_TRUE(AssetBundleCache::IsAssetBundleCached(SelectorBundle));

    loader.contextFinished();
    EXPECT_TRUE(AssetBundleCache::CachedAssetBundleNames().empty());
}

TEST_F(SceneManagerHelperTest, ALoaderInstalledLaterGetsTheCleanupToo) {
    SceneManagerHelper& helper = CreateHelper();
    RecordingSceneLoader loader;
    // The helper exists already, so here installing the loader has to pass the callback on.
    // Together with the test above, this covers both orders.
    SceneManagerHelper::InstallSceneLoader(&loader);
    ASSERT_TRUE(loader.contextFinished);
    PackSelectorBundle();
    Open(helper, Selector, /*additive=*/true);
    EXPECT_EQ(loader.loads, std::vector<std::string>{std::string(Selector) + " history additive"});
    loader.contextFinished();
    EXPECT_TRUE(AssetBundleCache::CachedAssetBundleNames().empty());
}

TEST_F(SceneManagerHelperTest, CleanupUnloadsOneReferenceOfEveryBundle) {
    PackSelectorBundle();
    SceneManagerHelper& helper = CreateHelper();
    Open(helper, Selector);
    // The load holds one reference and this adds a second. The first Cleanup brings the count from
    // 2 to 1 and the bundle stays cached; the second brings it to 0 and unloads it.
    AssetBundleCache::AddReference(SelectorBundle);
    helper.Cleanup();
    EXPECT_EQ(AssetBundleCache::ReferenceCount(SelectorBundle), 1);
    helper.Cleanup();
    EXPECT_TRUE(AssetBundleCache::CachedAssetBundleNames().empty());
}

}  // namespace
}  // namespace ZivGames::AssetBundleSystem
