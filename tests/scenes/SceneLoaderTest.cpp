/*
 * Runs scene changes on small named scenes and checks what they leave behind: the active scene,
 * the history, the load counts taken from the log and the crash reporter's entries. A request only
 * starts a change; the tests then step frames until loader and transition are both at rest. While
 * a change runs, a flag in the loader turns further requests away, and several tests hinge on when
 * that flag is cleared relative to the callbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "assets/AssetBundleCache.h"
#include "scenes/SceneFlowFixture.h"

namespace ZivGames::SceneManagement {
namespace {

using namespace Testing;
using State = TransitionController::State;

class SceneLoaderTest : public SceneFlowFixture {
protected:
    // The crash reporter's breadcrumbs.
    std::vector<std::string> CrashLogs() const {
        std::vector<std::string> logs;
        // Other calls to the crash reporter are left out, so the tests can compare the entries as
        // an exact ordered list.
        std::ranges::copy_if(crashCalls.calls, std::back_inserter(logs),
                             [](const std::string& call) { return call.starts_with("log "); });
        return logs;
    }
};

TEST_F(SceneLoaderTest, FromTheStartSceneToAWorldAndBackTheHistoryFollows) {
    loader->LoadScene(Catalogue);
    EXPECT_EQ(ActiveScene(), StartScene) << "the fade comes first";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ActiveScene(), Catalogue);
    EXPECT_TRUE(AssetBundleSystem::AssetBundleCache::IsAssetBundleCached(CatalogueBundle));
    // The start scene is missing because the fixture loads it through the engine, not the loader,
    // so the catalogue is the bottom of the history.
    EXPECT_EQ(loader->SceneHistory(), History{Catalogue});

    loader->LoadSubScene(WorldScene, true, false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ActiveScene(), WorldScene);
    EXPECT_EQ(engine.Find("VoxelPlayerWorldSelectorRoot"), nullptr) << "a single load";
    EXPECT_EQ(loader->SceneHistory(), (History{Catalogue, WorldScene}));

    int calls = 0;
    loader->GotoPreviousScene([&] { ++calls; });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ActiveScene(), Catalogue);
    EXPECT_EQ(loader->SceneHistory(), History{Catalogue});
    EXPECT_EQ(calls, 2) << "once inside the change, once after it";
    EXPECT_EQ(CrashLogs(), (std::vector<std::string>{"log Loaded scene VoxelPlayerWorldSelector",
                                                     "log Loaded scene TarrowindPlayer",
                                                     "log Loaded scene VoxelPlayerWorldSelector"}));
}

TEST_F(SceneLoaderTest, AChangeRequestedWhileOneRunsIsDroppedWithoutCallback) {
    OpenCatalogue();
    bool secondFinished = false;
    loader->LoadSubScene(WorldScene, true, false);
    loader->LoadSubScene(WorldScene, true, false);  // a double tap on a world cell
    // Three frames are 0.094 s, still inside the 0.15 s fade-in, so the third request also meets a
    // running change.
    engine.RunFrames(3, Frame);
    ASSERT_TRUE(loader->IsInSceneTransition());
    loader->StartTask(
        loader->LoadSubSceneAsync(StartScene, true, false, [&] { secondFinished = true; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(LoadsOf(WorldScene), 1);
    EXPECT_EQ(LoadsOf(StartScene), 0);
    // A dropped load never reports back, so a caller must not wait for its callback.
    EXPECT_FALSE(secondFinished);
    EXPECT_EQ(ActiveScene(), WorldScene);
    EXPECT_EQ(loader->SceneHistory(), (History{Catalogue, WorldScene}));

    loader->LoadSubScene(StartScene, false, false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ActiveScene(), StartScene) << "the flag was cleared at the end";
}

TEST_F(SceneLoaderTest, TheFinishedCallbackRunsAfterTheFadeOutWhileTheChangeStillRuns) {
    OpenCatalogue();
    std::vector<std::string> seen;
    // Each call records three facts in one string. The single expected entry says that the new
    // scene is active, the change flag is still set and the canvas is already hidden; a scene
    // request made in this callback would therefore be dropped.
    loader->StartTask(loader->LoadSubSceneAsync(WorldScene, true, false, [&] {
        seen.push_back(ActiveScene() + (loader->IsInSceneTransition() ? " in change" : "") +
                       (canvas->Object().ActiveSelf() ? " covered" : ""));
    }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(seen, std::vector<std::string>{"TarrowindPlayer in change"});
}

TEST_F(SceneLoaderTest, GoingBackFromTheOnlySceneFinishesTheContextWithoutAFade) {
    OpenCatalogue();
    // This object is not part of the scene's data, so it disappears only if the scene is really
    // loaded again.
    engine.CreateObject("left in the catalogue");
    int calls = 0;
    bool covered = false;
    loader->GotoPreviousScene([&] {
        ++calls;
        covered = covered || canvas->Object().ActiveSelf();
    });
    // A change with a fade would already be in FadeIn here, right after the request.
    EXPECT_EQ(transition->CurrentState(), State::Idle);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(covered);
    EXPECT_EQ(LoadsOf(Catalogue), 1) << "the reload is no transition-driven change";
    EXPECT_EQ(ActiveScene(), Catalogue);
    EXPECT_EQ(engine.Find("left in the catalogue"), nullptr) << "the catalogue was reloaded";
    EXPECT_TRUE(AssetBundleSystem::AssetBundleCache::CachedAssetBundleNames().empty())
        << "the context-finished callback emptied the bundle cache";
    EXPECT_EQ(loader->SceneHistory(), History{Catalogue});
}

TEST_F(SceneLoaderTest, TheSceneOnTopIsNotStoredTwice) {
    OpenCatalogue();
    loader->LoadSubScene(Catalogue, true, false);
    ASSERT_TRUE(Settle());
    // Both loads happen; only the second history entry is left out, and pushing by hand below
    // follows the same rule.
    EXPECT_EQ(LoadsOf(Catalogue), 2);
    EXPECT_EQ(loader->SceneHistory(), History{Catalogue});
    loader->PushSceneHistory(WorldScene);
    loader->PushSceneHistory(WorldScene);
    EXPECT_EQ(loader->SceneHistory(), (History{Catalogue, WorldScene}));
    loader->ClearHistory();
    EXPECT_TRUE(loader->SceneHistory().empty());
}

TEST_F(SceneLoaderTest, ABackRequestWhoseCallbackChangesTheSceneEndsInThatScene) {
    OpenCatalogue();
    loader->LoadSubScene(WorldScene, true, false);
    ASSERT_TRUE(Settle());
    std::vector<bool> duringChange;
    // The callback runs twice. In the first call the change flag is still set, so its request is
    // dropped; in the second the flag is clear and the world loads again. The count of two below
    // is the opening load plus this one.
    loader->GotoPreviousScene([&] {
        duringChange.push_back(loader->IsInSceneTransition());
        loader->LoadSubScene(WorldScene, true, false);  // as the progress reset reloads its world
    });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(duringChange, (std::vector<bool>{true, false}));
    EXPECT_EQ(ActiveScene(), WorldScene);
    EXPECT_EQ(LoadsOf(WorldScene), 2) << "the request from the first call was ignored";
    EXPECT_EQ(loader->SceneHistory(), (History{Catalogue, WorldScene}));
}

TEST_F(SceneLoaderTest, ABackRequestDuringAChangeLeavesTheHistoryAndCallsBackOnce) {
    OpenCatalogue();
    loader->LoadSubScene(WorldScene, true, false);
    engine.RunFrame(Frame);
    int calls = 0;
    loader->GotoPreviousScene([&] { ++calls; });
    // The callback runs at once, before another frame, although nothing goes back; a dropped load,
    // in contrast, stays silent.
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ActiveScene(), WorldScene);
    EXPECT_EQ(loader->SceneHistory(), (History{Catalogue, WorldScene}));
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsNamedAndTheNextChangeStillGoesThrough) {
    OpenCatalogue();
    loader->LoadSubScene("Nowhere", false, false);
    // A failed load must still fade out and clear the change flag, or the loader would refuse the
    // requests that follow.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(
        log.Count(Platform::LogLevel::Error, "[SceneLoader] Scene Nowhere could not be loaded"), 1);
    EXPECT_EQ(ActiveScene(), Catalogue);
    EXPECT_FALSE(canvas->Object().ActiveSelf()) << "the picture was taken away";
    loader->LoadSubScene(WorldScene, true, false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ActiveScene(), WorldScene);
}

TEST_F(SceneLoaderTest, PausingAndResumingTellTheCrashReporterTheCurrentScene) {
    // The start scene is active here, yet no entry is written: the reported name comes from the
    // history, not from the active scene.
    engine.SetAppPaused(true);
    EXPECT_TRUE(CrashLogs().empty()) << "nothing in the history yet";
    engine.SetAppPaused(false);
    OpenCatalogue();
    crashCalls.calls.clear();
    engine.SetAppPaused(true);
    engine.SetAppPaused(false);
    EXPECT_EQ(CrashLogs(),
              (std::vector<std::string>{"log Pause scene VoxelPlayerWorldSelector",
                                        "log Unpause scene VoxelPlayerWorldSelector"}));
}

TEST_F(SceneLoaderTest, TheLoaderSurvivesSceneChangesAndIsTheHelpersLoader) {
    OpenCatalogue();
    loader->LoadSubScene(WorldScene, true, false);
    ASSERT_TRUE(Settle());
    // The single load removes the old scene's objects, so the loader lives on only because it is
    // kept outside them.
    EXPECT_EQ(SceneLoader::Instance(), loader);
    EXPECT_NE(engine.Find("SceneLoader"), nullptr);
    EXPECT_EQ(SceneLoader::GetMainScene(), Catalogue);
}

class StandaloneSceneLoaderTest : public SceneFlowFixture {
protected:
    // The loader gets its scene in the fixture's constructor, before the first frame starts it.
    StandaloneSceneLoaderTest() : SceneFlowFixture(true) {}
};

TEST_F(StandaloneSceneLoaderTest, ItOpensItsSceneWithTheScenesBundlesUnderTheTransition) {
    EXPECT_EQ(SceneLoader::Instance(), loader);
    // The loader's start, in this first frame, requests the scene; the fade-in has begun but the
    // new scene is not loaded yet.
    engine.RunFrame(Frame);
    EXPECT_EQ(transition->CurrentState(), State::FadeIn);
    EXPECT_EQ(ActiveScene(), StartScene);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ActiveScene(), Catalogue);
    EXPECT_TRUE(AssetBundleSystem::AssetBundleCache::IsAssetBundleCached(CatalogueBundle));
    EXPECT_EQ(loader->SceneHistory(), History{Catalogue});
    EXPECT_EQ(engine.Find("SceneLoader")->GetScene().name, "DontDestroyOnLoad");
}

}  // namespace
}  // namespace ZivGames::SceneManagement
