/*
 * Runs the two network bundle loaders against a local nginx and checks what they leave in memory
 * and on disk. RemoteAssetBundleDownloader writes the bundle to a path given by the caller, while
 * CachedAssetBundleLoader stores it in the download cache under its hash. Both register the loaded
 * bundle in AssetBundleCache by name and finish at once if the name is already there, so a test
 * that wants the disk or the server used again must unload the bundle first. The last test covers
 * the wait for the cache folder and needs no server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assets/AssetBundleUtils.h"
#include "assets/AssetTestContext.h"
#include "assets/CachedAssetBundleLoader.h"
#include "assets/InvalidAssetBundleException.h"
#include "assets/RemoteAssetBundleDownloader.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleDownloadCache.h"
#include "platform/io/NginxServer.h"

namespace ZivGames::AssetBundleSystem {
namespace {

using Testing::AssetTestContext;

// Digits of both cases are mixed on purpose: the loader has to accept them, and the stored file is
// expected under the lower-case form.
constexpr const char* Hash = "0123456789abcdef0123456789ABCDEF";
constexpr const char* OtherHash = "fedcba9876543210fedcba9876543210";

// Loaders make progress without engine frames, so sleeping is enough. A failed ASSERT leaves only
// this helper, and the calling test goes on to its own checks.
void WaitDone(AssetBundleLoader& loader) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!loader.IsDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(loader.IsDone());
}

// An nginx serving the remote layout "<root>/Android/1.3.1/<bundle>".
class NetworkAssetBundleLoaderTest : public AssetTestContext {
protected:
    // Without nginx each test of this fixture is skipped. The no_proxy variable is set before any
    // request, so that a proxy configured in the environment is not used for the local server.
    void SetUp() override {
        if (!::Testing::NginxServer::IsInstalled()) {
            GTEST_SKIP() << "nginx is not installed";
        }
        ::setenv("no_proxy", "*", 1);
        server = std::make_unique<::Testing::NginxServer>();
        ASSERT_TRUE(server->IsRunning());
        served = PackBundle("worlds", {"Isle.bytes"}, server->Root() / "Android/1.3.1/worlds");
        url = server->Url("Android/1.3.1/");
    }

    std::filesystem::path StoredFile(const std::string& hash) const {
        std::string lower = hash;
        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which a plain char can have.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return Platform::BundleDownloadCache::Folder() / lower;
    }

    std::unique_ptr<::Testing::NginxServer> server;
    std::filesystem::path served;
    std::string url;
};

TEST_F(NetworkAssetBundleLoaderTest, RemoteDownloaderCachesAndKeepsTheBundle) {
    const auto persisted = LocalFolder() / "worlds_v3";
    RemoteAssetBundleDownloader loader("worlds", url, persisted);
    loader.Start();
    WaitDone(loader);
    EXPECT_EQ(loader.GetError(), "");
    EXPECT_FLOAT_EQ(loader.GetProgress(), 1.0f);
    const auto bundle = loader.GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(AssetBundleCache::GetCachedAssetBundle("worlds"), bundle);
    EXPECT_EQ(AssetBundleCache::GetAssetBundleNameByAssetName("Isle"), "worlds");
    EXPECT_EQ(::Testing::ReadBytes(persisted), ::Testing::ReadBytes(served));
    loader.Cleanup();
    // Cleanup after a finished load must not take the bundle away from the loader.
    EXPECT_EQ(loader.GetAssetBundle(), bundle);
}

TEST_F(NetworkAssetBundleLoaderTest, RemoteDownloaderFailuresLeaveNoBundleBehind) {
    server->WriteFile("Android/1.3.1/garbage", "not a bundle");
    struct Case {
        std::string name;
        std::string error;
    };
    // The second download succeeds, so its error is empty although the bytes are no bundle; that
    // failure shows only as a null bundle and a log line. An empty GetError alone therefore does
    // not prove that there is a bundle.
    const Case cases[] = {{"absent", "HTTP status 404"}, {"garbage", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto persisted = LocalFolder() / (c.name + "_v1");
        RemoteAssetBundleDownloader loader(c.name, url, persisted);
        loader.Start();
        WaitDone(loader);
        EXPECT_EQ(loader.GetError(), c.error);
        EXPECT_EQ(loader.GetAssetBundle(), nullptr);
        EXPECT_FALSE(AssetBundleCache::IsAssetBundleCached(c.name));
        EXPECT_FALSE(std::filesystem::exists(persisted));
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "garbage is not a bundle"), 1);
}

TEST_F(NetworkAssetBundleLoaderTest, LoadersOfACachedBundleSendNothing) {
    const auto bundle = Platform::AssetBundle::LoadFromFile(served);
    AssetBundleCache::CacheAssetBundle("worlds", bundle);
    // With the file gone, a request would end in a 404, so the empty errors below show that
    // neither loader asked the server.
    std::filesystem::remove(served);
    RemoteAssetBundleDownloader remote("worlds", url, LocalFolder() / "worlds_v1");
    CachedAssetBundleLoader cached("worlds", Hash, url);
    for (AssetBundleLoader* loader : std::vector<AssetBundleLoader*>{&remote, &cached}) {
        loader->Start();
        EXPECT_TRUE(loader->IsDone());
        EXPECT_FLOAT_EQ(loader->GetProgress(), 1.0f);
        EXPECT_EQ(loader->GetError(), "");
        EXPECT_EQ(loader->GetAssetBundle(), bundle);
    }
    EXPECT_FALSE(std::filesystem::exists(LocalFolder() / "worlds_v1"));
    EXPECT_FALSE(std::filesystem::exists(StoredFile(Hash)));
}

TEST_F(NetworkAssetBundleLoaderTest, NamesThatWouldLeaveTheFolderAreRefused) {
    for (const std::string& name : std::vector<std::string>{"../worlds", "a/b", "", ".."}) {
        SCOPED_TRACE(name);
        // A bad name is refused by the constructor, before Start; a bad hash, in contrast, is
        // reported through GetError.
        EXPECT_THROW(RemoteAssetBundleDownloader(name, url, LocalFolder() / "x"),
                     InvalidAssetBundleException);
        EXPECT_THROW(CachedAssetBundleLoader(name, Hash, url), InvalidAssetBundleException);
    }
}

TEST_F(NetworkAssetBundleLoaderTest, CachedLoaderDownloadsEachHashOnce) {
    {
        CachedAssetBundleLoader first("worlds", Hash, url);
        first.Start();
        WaitDone(first);
        EXPECT_EQ(first.GetError(), "");
        ASSERT_NE(first.GetAssetBundle(), nullptr);
        EXPECT_TRUE(AssetBundleCache::IsAssetBundleCached("worlds"));
        EXPECT_EQ(::Testing::ReadBytes(StoredFile(Hash)), ::Testing::ReadBytes(served));
        first.Cleanup();
    }
    // Drops the copy in memory; otherwise the next loader would finish from AssetBundleCache and
    // never read the stored file.
    AssetBundleCache::UnloadAssetBundle("worlds");
    std::filesystem::remove(served);  // the stored copy is all that is left

    CachedAssetBundleLoader again("worlds", Hash, url);
    again.Start();
    WaitDone(again);
    EXPECT_EQ(again.GetError(), "");
    EXPECT_NE(again.GetAssetBundle(), nullptr);
    AssetBundleCache::UnloadAssetBundle("worlds");

    // A new hash makes the copy stored under the old one useless, so the loader goes back to the
    // server, where the file no longer exists. The failed download must not leave a file under the
    // new hash.
    CachedAssetBundleLoader newer("worlds", OtherHash, url);
    newer.Start();
    WaitDone(newer);
    EXPECT_EQ(newer.GetError(), "HTTP status 404");
    EXPECT_EQ(newer.GetAssetBundle(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(StoredFile(OtherHash)));
}

TEST_F(NetworkAssetBundleLoaderTest, ADamagedStoredCopyIsFetchedAgain) {
    // No loader has run yet, and ofstream does not create folders. The temporary stream closes at
    // the end of its statement, so the bytes are on disk before the loader starts.
    std::filesystem::create_directories(Platform::BundleDownloadCache::Folder());
    std::ofstream(StoredFile(Hash)) << "damaged";
    CachedAssetBundleLoader loader("worlds", Hash, url);
    loader.Start();
    WaitDone(loader);
    EXPECT_EQ(loader.GetError(), "");
    EXPECT_NE(loader.GetAssetBundle(), nullptr);
    EXPECT_EQ(::Testing::ReadBytes(StoredFile(Hash)), ::Testing::ReadBytes(served));
}

TEST_F(NetworkAssetBundleLoaderTest, CachedLoaderRefusesHashesThatAreNot32HexDigits) {
    for (const std::string& hash :
         std::vector<std::string>{"", "0123", "../../../../etc/passwd", std::string(32, 'g')}) {
        SCOPED_TRACE(hash);
        CachedAssetBundleLoader loader("worlds", hash, url);
        loader.Start();
        EXPECT_TRUE(loader.IsDone());
        EXPECT_NE(loader.GetError().find("32 hex digits"), std::string::npos) << loader.GetError();
        EXPECT_EQ(loader.GetAssetBundle(), nullptr);
    }
    EXPECT_FALSE(AssetBundleCache::IsAssetBundleCached("worlds"));
}

class BundleCacheReadyTest : public AssetTestContext {};

TEST_F(BundleCacheReadyTest, WaitForBundleCacheEndsWhenReadyOrAfterTheTimeout) {
    runner->StartTask(AssetBundleUtils::WaitForBundleCache(1.0f));
    EXPECT_EQ(engine.Tasks().RunningCount(), 0);  // the cache folder is known: ready at once
    EXPECT_TRUE(std::filesystem::is_directory(Platform::BundleDownloadCache::Folder()));

    Platform::AppPaths::SetCurrent(Platform::AppPaths(Folder() / "data", Folder() / "config", {}));
    EXPECT_FALSE(Platform::BundleDownloadCache::Ready());
    // Frames of 0.1 s reach 0.1, 0.2 and 0.3, all below 0.35, and the fourth passes it at 0.4. A
    // limit between two multiples keeps float rounding from changing the count; the bound of 10
    // stops a wait that never ends.
    runner->StartTask(AssetBundleUtils::WaitForBundleCache(0.35f));
    int frames = 0;
    while (engine.Tasks().RunningCount() > 0 && frames < 10) {
        engine.RunFrame(0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
}

}  // namespace
}  // namespace ZivGames::AssetBundleSystem
