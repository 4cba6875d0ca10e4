/*
 * Checks how the manager derives its folders and addresses and how it loads a bundle file into the
 * cache, with success, refusal and failure. A load is a coroutine: the fixture hands it to the
 * runner, which awaits it and keeps what it threw, while callbacks count progress and completion.
 * Tests then compare those records with the cache, the log and the recorded crash reporter calls.
 * Paths and bundle files live in the temporary folder set up by the base fixture, and the set-up
 * file must be written before a manager is created.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleManager.h"
#include "assets/AssetBundleNetworkException.h"
#include "assets/AssetBundleSetupResolverFactory.h"
#include "assets/AssetBundleSetupResolverProduction.h"
#include "assets/AssetTestContext.h"
#include "assets/InvalidAssetBundleException.h"
#include "platform/assets/AssetBundle.h"

namespace ZivGames::AssetBundleSystem {
namespace {

using Testing::AssetTestContext;

// Differs from the host in the set-up file the base fixture writes, so the remote path shows that
// the rewritten file was read.
constexpr const char* DevelopmentHost = "http://dev.example/tarrowind";

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class AssetBundleManagerTest : public AssetTestContext {
protected:
    // Runs after the base constructor and replaces the set-up file written there. The version
    // stays 1.3.1, the one the production resolver gives, so EmbeddedFolder is right for both
    // kinds of build.
    AssetBundleManagerTest() {
        WriteText(Folder() / "share" / "AssetBundleSetupConfiguration.json",
                  std::string(R"({"host": ")") + DevelopmentHost + R"(", "version": "1.3.1"})");
    }

    // A debug build takes its host from the set-up file, other builds from the production default,
    // so the expected value has to follow the build under test.
    static std::string ExpectedHost() {
        return AssetBundleSetupResolverFactory::IsDebugBuild()
                   ? DevelopmentHost
                   : std::string(AssetBundleSetupResolverProduction::DefaultHost);
    }

    std::filesystem::path EmbeddedFolder() const {
        return Folder() / "share" / "EmbeddedAssetBundles" / "1.3.1";
    }

    // Awaits the load from the runner.
    void StartLoad(AssetBundleManager& manager, const std::string& name, bool embedded = false) {
        // Starts the load without running a frame, so a test can see what finishes at once. The
        // callbacks write to the fixture, and the runner's `error` and `finished` are left as they
        // were.
        runner->StartTask(runner->Await(manager.LoadLocalAssetBundle(
            name, embedded, [this](float progress) { progressReports.push_back(progress); },
            [this] { ++finishedCalls; })));
    }
    // Awaits the load and runs frames until it ends.
    void Load(AssetBundleManager& manager, const std::string& name, bool embedded = false) {
        StartLoad(manager, name, embedded);
        // Stops after 20 frames at most. It runs none if `finished` is still true from an earlier
        // load, so a test that loads repeatedly has to clear the flag before each call.
        RunUntilFinished();
        ASSERT_TRUE(runner->finished);
    }

    std::vector<float> progressReports;
    int finishedCalls = 0;
};

// The three base paths end in a slash, so a bundle name can be appended directly. The local folder
// is expected to exist although the test never makes it: creating the manager does.
TEST_F(AssetBundleManagerTest, BasePathsFollowTheFoldersTheVersionAndTheServer) {
    AssetBundleManager& manager = CreateManager();
    const std::string embedded = EmbeddedFolder().string() + "/";
    EXPECT_EQ(manager.AssetBundleVersion(), "1.3.1");
    EXPECT_EQ(manager.LocalAssetBundleBasePath(), LocalFolder().string() + "/");
    EXPECT_EQ(manager.EmbeddedAssetBundleBasePath(), embedded);
    EXPECT_EQ(manager.RemoteAssetBundleBasePath(), ExpectedHost() + "/Android/1.3.1/");
    EXPECT_TRUE(std::filesystem::is_directory(LocalFolder()));
    EXPECT_TRUE(log.Contains("[ZivGames.AssetBundleSystem.AssetBundleManager] AssetBundleURL: " +
                             ExpectedHost() + "/Android/1.3.1/"));
    EXPECT_FALSE(manager.IsDisabledBundles());
    EXPECT_FALSE(manager.IsEmbeddedBundles());
}

TEST_F(AssetBundleManagerTest, EmbeddedBundlesMakeTheLocalPathTheEmbeddedOne) {
    AssetBundleManager& manager = CreateManager(/*disabled=*/false, /*embedded=*/true);
    EXPECT_TRUE(manager.IsEmbeddedBundles());
    EXPECT_EQ(manager.LocalAssetBundleBasePath(), manager.EmbeddedAssetBundleBasePath());
    // With the embedded folder standing in for the local one, creating the manager leaves the
    // local folder unmade.
    EXPECT_FALSE(std::filesystem::exists(LocalFolder()));
}

TEST_F(AssetBundleManagerTest, ALoadedBundleIsCachedAndFinishesOnce) {
    AssetBundleManager& manager = CreateManager();
    PackBundle("worlds", {"Isle.bytes"}, LocalFolder() / "worlds");
    Load(manager, "worlds");
    EXPECT_EQ(runner->error, nullptr);
    EXPECT_TRUE(AssetBundleCache::IsAssetBundleCached("worlds"));
    EXPECT_EQ(AssetBundleCache::GetAssetBundleNameByAssetName("isle"), "worlds");
    EXPECT_EQ(finishedCalls, 1);
    // A local file gives a single report of 1.0, with no steps in between.
    EXPECT_EQ(progressReports, std::vector<float>{1.0f});
    EXPECT_EQ(crashCalls.calls,
              std::vector<std::string>{"setString BundlePath " + LocalFolder().string() + "/"});
}

// The manager itself is not in embedded mode here; the argument of the single load selects the
// folder. The file is packed after the manager was made, since it is looked for at the time of the
// load.
TEST_F(AssetBundleManagerTest, EmbeddedLoadsReadThePackagedFolder) {
    AssetBundleManager& manager = CreateManager();
    PackBundle("voxelplayerworldembedded_v1", {"Isle.bytes"},
               EmbeddedFolder() / "voxelplayerworldembedded_v1");
    Load(manager, "voxelplayerworldembedded_v1", /*embedded=*/true);
    EXPECT_EQ(runner->error, nullptr);
    EXPECT_TRUE(AssetBundleCache::IsAssetBundleCached("voxelplayerworldembedded_v1"));
}

// Both load at once, in the same frame, and touch nothing but onFinished.
TEST_F(AssetBundleManagerTest, ABundleCachedBeforeOnlyFinishes) {
    AssetBundleManager& manager = CreateManager();
    const auto file = PackBundle("worlds", {"Isle.bytes"}, LocalFolder() / "worlds");
    AssetBundleCache::CacheAssetBundle("worlds", Platform::AssetBundle::LoadFromFile(file));
    StartLoad(manager, "worlds");
    EXPECT_TRUE(runner->finished);
    EXPECT_EQ(runner->error, nullptr);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_TRUE(progressReports.empty());
    EXPECT_TRUE(crashCalls.calls.empty());
    // Asking for a bundle that is already cached adds no reference, so one unload still removes
    // it.
    EXPECT_EQ(AssetBundleCache::ReferenceCount("worlds"), 1);
}

TEST_F(AssetBundleManagerTest, DisabledBundlesOnlyFinish) {
    AssetBundleManager& manager = CreateManager(/*disabled=*/true);
    // A loadable file is put in place on purpose: the empty cache at the end then shows that the
    // load was skipped, not that it found nothing.
    PackBundle("worlds", {"Isle.bytes"}, LocalFolder() / "worlds");
    StartLoad(manager, "worlds");
    EXPECT_TRUE(runner->finished);
    EXPECT_EQ(runner->error, nullptr);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_TRUE(progressReports.empty());
    EXPECT_TRUE(crashCalls.calls.empty());
    EXPECT_TRUE(AssetBundleCache::CachedAssetBundleNames().empty());
}

// A missing file is a network exception, unlike a damaged one, which is an invalid bundle. In both
// cases onFinished is not called, so a caller learns of the failure from the exception alone.
TEST_F(AssetBundleManagerTest, AMissingFileEndsTheTaskWithAnInvalidBundleError) {
    AssetBundleManager& manager = CreateManager();
    Load(manager, "absent");
    EXPECT_EQ(runner->ErrorMessage<AssetBundleNetworkException>(), "Invalid Bundle: absent");
    EXPECT_EQ(finishedCalls, 0);
    EXPECT_FALSE(AssetBundleCache::IsAssetBundleCached("absent"));
}

TEST_F(AssetBundleManagerTest, DamagedFilesFailWithTheReasonAndAreNotCached) {
    AssetBundleManager& manager = CreateManager();
    const auto good = PackBundle("good", {"Isle.bytes", "Plane.bytes"}, Folder() / "good");
    const std::vector<std::uint8_t> bytes = ::Testing::ReadBytes(good);
    struct Case {
        std::string name;
        std::string contents;
    };
    const Case cases[] = {
        {"truncated", std::string(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"random", "these bytes are not a zip archive at all"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(LocalFolder() / c.name, c.contents);
        runner->finished = false;
        finishedCalls = 0;
        Load(manager, c.name);
        const std::string message = runner->ErrorMessage<InvalidAssetBundleException>();
        // `error` is not cleared between cases, but the message must name the current one, so an
        // error left from the case before would not pass.
        EXPECT_NE(message.find("Invalid AssetBundle \"" + c.name + "\""), std::string::npos)
            << message;
        EXPECT_NE(message.find((LocalFolder() / c.name).string()), std::string::npos) << message;
        EXPECT_EQ(finishedCalls, 0);
        EXPECT_FALSE(AssetBundleCache::IsAssetBundleCached(c.name));
    }
}

TEST_F(AssetBundleManagerTest, NamesThatWouldLeaveTheFolderAreRefused) {
    AssetBundleManager& manager = CreateManager();
    // Right beside the bundle folder: "../outside" would reach it.
    PackBundle("outside", {"Isle.bytes"}, Folder() / "data" / "outside");
    const std::string outside = (Folder() / "data" / "outside").string();
    // Covers parent steps, an absolute path, a subfolder, the folder itself, the empty name and a
    // backslash as separator. A bundle name has to be a plain file name.
    const std::vector<std::string> names = {"../outside", outside, "sub/outside", "..",
                                            ".",          "",      "..\\outside"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        runner->finished = false;
        // Cleared because the check below accepts any message, so an old error would hide a load
        // that wrongly succeeded.
        runner->error = nullptr;
        Load(manager, name);
        EXPECT_NE(runner->ErrorMessage<InvalidAssetBundleException>(), "");
        EXPECT_EQ(finishedCalls, 0);
    }
    EXPECT_TRUE(AssetBundleCache::CachedAssetBundleNames().empty());
    // No BundlePath was recorded either, so the name is refused before the load reports its path.
    EXPECT_TRUE(crashCalls.calls.empty());
}

TEST_F(AssetBundleManagerTest, AnErrorOfATaskNobodyAwaitsIsLogged) {
    AssetBundleManager& manager = CreateManager();
    // Goes to the runner without Await, so nothing catches the exception. It has to end up in the
    // log, exactly once, and the callbacks may be left out.
    runner->StartTask(manager.LoadLocalAssetBundle("absent", false));
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "Invalid Bundle: absent"), 1);
}

TEST_F(AssetBundleManagerTest, APackageBundleThatFailsIsReportedAndStillFinishes) {
    Platform::AppPaths paths = Platform::AppPaths::Current();
    // An address inside an Android package, not a folder on disk. It is set before the manager is
    // created, and the base fixture restores the earlier paths.
    paths.SetPackagedData("jar:file:///data/app/tarrowind.apk!/assets");
    Platform::AppPaths::SetCurrent(paths);
    AssetBundleManager& manager = CreateManager();
    Load(manager, "voxelplayerworldembedded_v1", /*embedded=*/true);
    // Here a failure does not throw: it is logged, sent to the crash reporter and followed by
    // onFinished, so a caller waiting for that callback goes on without the bundle.
    EXPECT_EQ(runner->error, nullptr);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_TRUE(log.Contains("Failed to load: voxelplayerworldembedded_v1"));
    // The path recorded here includes the bundle name, whereas a normal local load records the
    // base folder alone. The order of the two calls is checked too.
    EXPECT_EQ(
        crashCalls.calls,
        (std::vector<std::string>{"setString BundlePath " + manager.EmbeddedAssetBundleBasePath() +
                                      "voxelplayerworldembedded_v1",
                                  "log BundleLoadSuccess false"}));
}

// One file is cached under two names, each with a single reference. Unloading by name must leave
// the other entry alone, and one UnloadAllAssetBundles is then enough to empty the cache.
TEST_F(AssetBundleManagerTest, UnloadingGoesThroughTheCache) {
    AssetBundleManager& manager = CreateManager();
    const auto file = PackBundle("worlds", {"Isle.bytes"}, LocalFolder() / "worlds");
    AssetBundleCache::CacheAssetBundle("worlds", Platform::AssetBundle::LoadFromFile(file));
    AssetBundleCache::CacheAssetBundle("other", Platform::AssetBundle::LoadFromFile(file));
    manager.UnloadBundle("worlds");
    EXPECT_EQ(AssetBundleCache::CachedAssetBundleNames(), std::vector<std::string>{"other"});
    manager.UnloadAllAssetBundles();
    EXPECT_TRUE(AssetBundleCache::CachedAssetBundleNames().empty());
}

}  // namespace
}  // namespace ZivGames::AssetBundleSystem
